#pragma once
// Makes objects standing for named ones: what a plug-in's engine asks of whoever holds its named objects.
namespace Orvel::Runtime {

class INamedObjectsFactory {
 public:
  // A new object standing for the named one, seen as the interface the id names, or null. The caller owns it.
  virtual void* Create(const char* name, const char* interfaceId) = 0;
  virtual ~INamedObjectsFactory() = default;
};

}  // namespace Orvel::Runtime
