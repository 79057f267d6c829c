#pragma once
#include "core/runtime/IConstObjectInfo.h"
#include "datamodel/objects/IParamPositionMapper.h"
#include "datamodel/objects/IParamValueToText.h"

namespace Orvel::DataModel::Objects {

// Read-only description of a parameter: type (see EParamType), name, unit, comment (GetDescription), range,
// default, text conversion and position mapping.
class IConstParamInfo : public virtual IConstObjectInfo {
 public:
  virtual int GetType() const = 0;
  virtual const char* GetUnit() const = 0;
  virtual const IParamValueToText* GetValueToText() const = 0;
  virtual const IParamPositionMapper* GetPositionMapper() const = 0;
  virtual double GetMin() const = 0;
  virtual double GetDefault() const = 0;
  virtual double GetMax() const = 0;
};

// Writable description of a parameter. Type, range and default setters notify only on a change (NaN is
// ignored); text and converter setters always notify.
class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo {
 public:
  virtual void SetType(int type) = 0;
  virtual void SetUnit(const char* unit) = 0;
  virtual void SetMin(double min) = 0;
  virtual void SetDefault(double value) = 0;
  virtual void SetMax(double max) = 0;
  // The converter is adopted when owned is true; an owned converter it replaces is destroyed.
  virtual void SetValueToText(IParamValueToText* converter, bool owned) = 0;
  // Deep copy (converter and mapper are cloned), announced by one notification.
  virtual void CopyFrom(const IConstParamInfo& source) = 0;
};

}  // namespace Orvel::DataModel::Objects
