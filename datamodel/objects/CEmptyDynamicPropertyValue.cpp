/*
 * Implements the value that holds nothing: the class identifier is its whole identity, and
 * equality asks the other value for that identifier instead of comparing content.
 */
#include "datamodel/objects/CEmptyDynamicPropertyValue.h"

#include <cstring>

#include "core/runtime/TObjectFactory.h"

namespace Orvel::DataModel::Objects {
namespace {

// Saved empty values are recreated through the registry by class and interface identifier.
const Runtime::TObjectFactoryRegistration<CEmptyDynamicPropertyValue, IDynamicPropertyValue> gRegistration;

bool IsClassId(const char* id) {
  return id != nullptr && std::strcmp(id, CEmptyDynamicPropertyValue::ClassId) == 0;
}

}  // namespace

const void* CEmptyDynamicPropertyValue::GetInterface(const char* interfaceId) const {
  // The cast to the interface precedes the conversion to void*, so a caller must cast the result
  // back to IDynamicPropertyValue, not to this class.
  return IsClassId(interfaceId) ? static_cast<const IDynamicPropertyValue*>(this) : nullptr;
}

void* CEmptyDynamicPropertyValue::GetInterface(const char* interfaceId) {
  return IsClassId(interfaceId) ? static_cast<IDynamicPropertyValue*>(this) : nullptr;
}

bool CEmptyDynamicPropertyValue::IsEqual(const IDynamicPropertyValue& other) const {
  return other.GetInterface(ClassId) != nullptr;
}

}  // namespace Orvel::DataModel::Objects
