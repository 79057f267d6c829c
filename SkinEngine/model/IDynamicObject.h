#pragma once
// A model object seen through the interfaces it offers, each asked for by its interface-id text.

namespace Orvel::Runtime {

class IDynamicObject {
 public:
  // The interface the id names (the caller converts the pointer to that interface), or null.
  virtual const void* GetInterface(const char* interfaceId) const = 0;
  virtual void* GetInterface(const char* interfaceId) = 0;
  virtual ~IDynamicObject() = default;
};

}  // namespace Orvel::Runtime
