#pragma once
#include <memory>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/objects/CNullableText.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/IConstCurveInfo.h"

namespace Orvel::DataModel::Objects {

// Describes a curve. A change of either axis is announced as a change of the whole info. Without an explicit
// default curve the default is a constant at the y axis default. Texts given as null stay null.
class CCurveInfo : public virtual IConstCurveInfo {
 public:
  explicit CCurveInfo(const char* name = "", const char* description = "");
  // The axes are copied; the default curve, when given, is cloned (the caller keeps its own).
  CCurveInfo(const char* name, const char* description, const IConstParamInfo& xInfo, const IConstParamInfo& yInfo,
             const Math::IFunction* defaultCurve = nullptr);
  // Copies axes and texts, and a clone of the other's default curve as explicit default.
  CCurveInfo(const IConstCurveInfo& other);  // NOLINT(google-explicit-constructor): infos copy like values
  CCurveInfo(const CCurveInfo& other);
  CCurveInfo& operator=(const CCurveInfo& other);
  ~CCurveInfo() override;

  const char* GetName() const override { return mName.Get(); }
  const char* GetDescription() const override { return mDescription.Get(); }
  Core::IEventProvider& GetChangedEvent() const override { return mChangedEvent; }
  const IConstParamInfo& GetXInfo() const override { return mXInfo; }
  const IConstParamInfo& GetYInfo() const override { return mYInfo; }
  // The axes, for the owner that fills them in place (changes are announced as the info's own).
  CParamInfo& GetXInfo() { return mXInfo; }
  CParamInfo& GetYInfo() { return mYInfo; }
  const Math::IFunction& GetDefaultCurve() const override;

  void SetName(const char* name);
  void SetDescription(const char* description);
  void SetXInfo(const IConstParamInfo& info) { mXInfo.CopyFrom(info); }
  void SetYInfo(const IConstParamInfo& info) { mYInfo.CopyFrom(info); }
  // Axes, texts and the other's default curve (as explicit default), announced by one notification.
  void CopyFrom(const IConstCurveInfo& other);

 private:
  void OnAxisInfoChanged();
  void ConnectAxes();
  void DisconnectAxes();

  CParamInfo mXInfo;
  CParamInfo mYInfo;
  CNullableText mName;
  CNullableText mDescription;
  mutable Core::CEventProvider mChangedEvent;
  Core::TCommand<CCurveInfo> mAxisListener;
  std::unique_ptr<Math::IFunction> mExplicitDefault;
  mutable std::unique_ptr<Math::IFunction> mCachedDefault;
};

}  // namespace Orvel::DataModel::Objects
