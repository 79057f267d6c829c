/*
 * Constructs the read-only custom property; a null value is replaced by a new empty one, owned
 * whatever ownership says.
 */
#include "datamodel/objects/CCaptureCustomProperty.h"

#include "datamodel/objects/CEmptyDynamicPropertyValue.h"

namespace Orvel::DataModel::Objects {

CConstCaptureCustomProperty::CConstCaptureCustomProperty(const IDynamicPropertyValue* value, int ownership)
    : TConstCaptureHeldObject(value ? value : new CEmptyDynamicPropertyValue(), value ? ownership : 1) {}

}  // namespace Orvel::DataModel::Objects
