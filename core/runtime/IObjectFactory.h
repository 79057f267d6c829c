#pragma once

namespace Orvel::Runtime {

// Creates objects from a class identifier and the identifier of the interface they are wanted as
// (both braced GUID texts, compared byte for byte).
class IObjectFactory {
 public:
  // A new object returned as a pointer to the interface, or null.
  virtual void* CreateObject(const char* classId, const char* interfaceId) const = 0;
  virtual void* CreateObject(const char* classId) const = 0;
  virtual ~IObjectFactory() = default;
};

}  // namespace Orvel::Runtime
