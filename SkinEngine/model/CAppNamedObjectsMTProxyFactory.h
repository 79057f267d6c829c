#pragma once
// Thread-safe proxies of a skin model's named string objects, for code on another thread.
#include "core/runtime/INamedObjectsFactory.h"

namespace Orvel::System {
class IThreadInvoker;
}

namespace Orvel::AppEngine {

class ISkinModel;

// Built on the stack around the one call that hands it to the proxies' user. Only the writable and the read-only
// string ids are served; the proxy reads on proxyInvoker's thread and writes on the model's.
class CAppNamedObjectsMTProxyFactory : public virtual Runtime::INamedObjectsFactory {
 public:
  // Both borrowed; proxyInvoker may be null.
  CAppNamedObjectsMTProxyFactory(ISkinModel& model, System::IThreadInvoker* proxyInvoker)
      : mModel(model), mProxyInvoker(proxyInvoker) {}

  void* Create(const char* name, const char* interfaceId) override;

 private:
  ISkinModel& mModel;
  System::IThreadInvoker* mProxyInvoker;
};

}  // namespace Orvel::AppEngine
