#pragma once
#include <memory>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/objects/CNullableText.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/IConstCurveInfo.h"

namespace Orvel::DataModel::Objects {

// Describes a surface. A change of any axis is announced as a change of the whole info. Without an explicit
// default surface the default is a constant at the z axis default. Texts given as null stay null.
class CSurfaceInfo : public virtual IConstSurfaceInfo {
 public:
  explicit CSurfaceInfo(const char* name = "", const char* description = "");
  // The axes are copied; the default surface, when given, is cloned (the caller keeps its own).
  CSurfaceInfo(const char* name, const char* description, const IConstParamInfo& xInfo, const IConstParamInfo& yInfo,
               const IConstParamInfo& zInfo, const Math::IBinaryFunction* defaultSurface = nullptr);
  // Copies axes and texts, and a clone of the other's default surface as explicit default.
  CSurfaceInfo(const IConstSurfaceInfo& other);  // NOLINT(google-explicit-constructor): infos copy like values
  CSurfaceInfo(const CSurfaceInfo& other);
  CSurfaceInfo& operator=(const CSurfaceInfo& other);
  ~CSurfaceInfo() override;

  const char* GetName() const override { return mName.Get(); }
  const char* GetDescription() const override { return mDescription.Get(); }
  Core::IEventProvider& GetChangedEvent() const override { return mChangedEvent; }
  const IConstParamInfo& GetXInfo() const override { return mXInfo; }
  const IConstParamInfo& GetYInfo() const override { return mYInfo; }
  const IConstParamInfo& GetZInfo() const override { return mZInfo; }
  // The axes, for the owner that fills them in place (changes are announced as the info's own).
  CParamInfo& GetXInfo() { return mXInfo; }
  CParamInfo& GetYInfo() { return mYInfo; }
  CParamInfo& GetZInfo() { return mZInfo; }
  const Math::IBinaryFunction& GetDefaultSurface() const override;

  void SetName(const char* name);
  void SetDescription(const char* description);
  void SetXInfo(const IConstParamInfo& info) { mXInfo.CopyFrom(info); }
  void SetYInfo(const IConstParamInfo& info) { mYInfo.CopyFrom(info); }
  void SetZInfo(const IConstParamInfo& info) { mZInfo.CopyFrom(info); }
  // Axes, texts and the other's default surface (as explicit default), announced by one notification.
  void CopyFrom(const IConstSurfaceInfo& other);

 private:
  void OnAxisInfoChanged();
  void ConnectAxes();
  void DisconnectAxes();

  CParamInfo mXInfo;
  CParamInfo mYInfo;
  CParamInfo mZInfo;
  CNullableText mName;
  CNullableText mDescription;
  mutable Core::CEventProvider mChangedEvent;
  Core::TCommand<CSurfaceInfo> mAxisListener;
  std::unique_ptr<Math::IBinaryFunction> mExplicitDefault;
  mutable std::unique_ptr<Math::IBinaryFunction> mCachedDefault;
};

}  // namespace Orvel::DataModel::Objects
