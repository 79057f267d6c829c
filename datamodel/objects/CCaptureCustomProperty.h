#pragma once
#include "datamodel/capture/TCaptureHeldObject.h"
#include "datamodel/objects/CStringInfo.h"

namespace Orvel::DataModel::Objects {

using IConstCaptureCustomProperty = TIConstCaptureObject<const IDynamicPropertyValue&, IConstCustomPropertyInfo>;
using ICaptureCustomProperty = TICaptureObject<const IDynamicPropertyValue&, IConstCustomPropertyInfo>;

// A read-only custom property. Without a value it holds its own empty value.
class CConstCaptureCustomProperty
    : public TConstCaptureHeldObject<IDynamicPropertyValue, IConstCustomPropertyInfo, CCustomPropertyInfo> {
 public:
  // ownership 1 hands the value over, 0 borrows it (it must outlive the object).
  CConstCaptureCustomProperty(const IDynamicPropertyValue* value, int ownership);
};

// A writable custom property: every SetValue keeps a clone of the given value and notifies once, equal or not.
class CCaptureCustomProperty
    : public TCaptureHeldObject<CConstCaptureCustomProperty, IDynamicPropertyValue, IConstCustomPropertyInfo> {};

}  // namespace Orvel::DataModel::Objects
