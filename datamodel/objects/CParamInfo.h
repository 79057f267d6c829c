#pragma once
#include <atomic>

#include "core/containers/TMadeOnFirstUse.h"
#include "core/events/CEventProvider.h"
#include "datamodel/objects/CLinearPositionMapper.h"
#include "datamodel/objects/CNullableText.h"
#include "datamodel/objects/IConstParamInfo.h"
#include "datamodel/objects/ParamRounding.h"

namespace Orvel::DataModel::Objects {

// The description of one parameter. Texts given as null stay null (their getters then return null); the
// default-made info has empty texts, type real, range 0 to 0 and default 0.
class CParamInfo : public virtual IParamInfo {
 public:
  CParamInfo();
  // converter and mapper are adopted; a null converter gives the type's default format ("%.0f" for booleans,
  // integers and triggers, "%.2f" otherwise), a null mapper the linear mapping over [min, max].
  CParamInfo(int type, const char* name, const char* unit, const char* comment, IParamValueToText* converter,
             double min, double max, double defaultValue, IParamPositionMapper* mapper = nullptr);
  // Deep copies: converter and mapper are clones owned by the copy; listeners are not copied.
  CParamInfo(const CParamInfo& other);
  explicit CParamInfo(const IConstParamInfo& other);
  CParamInfo& operator=(const CParamInfo& other);
  CParamInfo& operator=(const IConstParamInfo& other);
  ~CParamInfo() override;

  // IConstObjectInfo
  const char* GetName() const override;
  const char* GetDescription() const override;
  Core::IEventProvider& GetChangedEvent() const override;

  // IConstParamInfo
  int GetType() const override { return mType; }
  const char* GetUnit() const override;
  const IParamValueToText* GetValueToText() const override { return mConverter; }
  const IParamPositionMapper* GetPositionMapper() const override { return mMapper; }
  double GetMin() const override { return mMin; }
  double GetDefault() const override { return mDefault; }
  double GetMax() const override { return mMax; }

  // IObjectInfo / IParamInfo
  void SetName(const char* name) override;
  void SetDescription(const char* comment) override;
  void SetType(int type) override;
  void SetUnit(const char* unit) override;
  void SetMin(double min) override;
  void SetDefault(double value) override;
  void SetMax(double max) override;
  void SetValueToText(IParamValueToText* converter, bool owned) override;
  void CopyFrom(const IConstParamInfo& source) override;

  // The mapper is adopted when owned is true; an owned mapper it replaces is destroyed. Passing the info's own
  // linear mapper (GetLinearMapper) returns to the default mapping.
  void SetPositionMapper(IParamPositionMapper* mapper, bool owned);
  IParamPositionMapper* GetLinearMapper() { return &mLinearMapper; }
  // The converter for owners that adjust it in place (null when none is held).
  IParamValueToText* GetValueToText() { return mConverter; }

 private:
  void CopyFields(const IConstParamInfo& source);
  // Holds the source's mapper: a clone, or the embedded mapper when the source's maps exactly as it does.
  void TakeMapperOf(const IParamPositionMapper* source);
  // Owned when given, else the embedded linear mapper.
  void AdoptMapper(IParamPositionMapper* mapper);
  // Before the embedded mapper changes: a copied mapping it stands for becomes a clone of its own.
  void KeepCopiedMapping();
  void ReleaseConverter(const IParamValueToText* keep);
  void ReleaseMapper(const IParamPositionMapper* keep);
  void Notify() {
    if (Core::CEventProvider* event = mChangedEvent.IfMade()) event->Notify();
  }

  int mType;
  CNullableText mName;
  CNullableText mUnit;
  CNullableText mComment;
  double mMin;
  double mMax;
  double mDefault;
  CLinearPositionMapper mLinearMapper;
  IParamValueToText* mConverter = nullptr;
  bool mOwnsConverter = false;
  IParamPositionMapper* mMapper = nullptr;
  bool mOwnsMapper = false;
  // mMapper is the embedded mapper standing for a copied one: it must not follow later changes of the range.
  bool mMapperIsCopy = false;
  // Most descriptions never get a listener.
  Containers::TMadeOnFirstUse<Core::CEventProvider> mChangedEvent;
};

}  // namespace Orvel::DataModel::Objects
