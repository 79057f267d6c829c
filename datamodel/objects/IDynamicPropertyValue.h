#pragma once
#include "core/serialization/ISerializable.h"

namespace Orvel::DataModel::Objects {

// A custom property value of any kind a filter or hosted plug-in defines; saved with its class identifier and
// recreated through the object factory registry.
class IDynamicPropertyValue : public virtual Serialization::ITypeSerializable {
 public:
  static constexpr const char* InterfaceId = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";

  // The object under the given identifier, or null when it does not answer to it.
  virtual const void* GetInterface(const char* interfaceId) const = 0;
  virtual void* GetInterface(const char* interfaceId) = 0;

  // A new copy owned by the caller.
  virtual IDynamicPropertyValue* Clone() const = 0;
  // Whether the other value is of the same kind and holds the same content.
  virtual bool IsEqual(const IDynamicPropertyValue& other) const = 0;
};

}  // namespace Orvel::DataModel::Objects
