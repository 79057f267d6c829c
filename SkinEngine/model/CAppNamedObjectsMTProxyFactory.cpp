/*
 * Finds a named object in the model, asks it for the requested string interface and wraps that in
 * a newly allocated proxy built with both thread invokers. An unknown name, an interface the
 * object lacks or an id other than the two string ids gives null.
 */
#include "SkinEngine/model/CAppNamedObjectsMTProxyFactory.h"

#include <cstring>

#include "SkinEngine/model/ISkinModel.h"
#include "datamodel/proxies/TCaptureValueMTProxy.h"

namespace Orvel::AppEngine {

void* CAppNamedObjectsMTProxyFactory::Create(const char* name, const char* interfaceId) {
  // A proxy writes through the model's invoker; without one there is nothing to proxy with.
  if (interfaceId == nullptr || mModel.GetThreadInvoker() == nullptr) return nullptr;
  const Runtime::IDynamicObject* object = mModel.GetObjects().Find(name);
  if (object == nullptr) return nullptr;
  const void* iface = object->GetInterface(interfaceId);
  if (iface == nullptr) return nullptr;
  if (std::strcmp(interfaceId, InterfaceId::kString) == 0) {
    auto& source = *static_cast<SkinObject::String*>(const_cast<void*>(iface));
    auto* proxy = new DataModel::CStringMTProxy(source, mProxyInvoker, mModel.GetThreadInvoker());
    // Cast to the interface first: void* keeps no type, so the address must be the one the caller
    // will cast back to.
    return static_cast<void*>(static_cast<SkinObject::String*>(proxy));
  }
  if (std::strcmp(interfaceId, InterfaceId::kConstString) == 0) {
    const auto& source = *static_cast<const SkinObject::ConstString*>(iface);
    auto* proxy = new DataModel::CConstStringMTProxy(source, mProxyInvoker, mModel.GetThreadInvoker());
    return static_cast<void*>(static_cast<SkinObject::ConstString*>(proxy));
  }
  return nullptr;
}

}  // namespace Orvel::AppEngine
