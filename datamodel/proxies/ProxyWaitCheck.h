#pragma once
// A thread proxy's thread waits for its source thread (construction, destruction, writes, gestures) while the
// source thread only posts. A source thread that waited for the proxy thread at the same time would hang both.
// This check catches that pair, whichever wait starts first, and reports it through a handler.
#include <cstdint>

#include "core/loop/IThreadInvoker.h"

namespace Orvel::DataModel::ProxyWaitCheck {

// Called with a message when a wait would deadlock. By default the message goes to stderr and, in debug builds,
// the process aborts, so the fault is found where it happens instead of as a hang.
using Handler = void (*)(const char* message);
// Installs a handler (null: the default) and returns the one it replaces.
Handler SetHandler(Handler handler);

// A number for the calling thread, unique for the process's lifetime; never 0.
uint32_t CurrentThread();

// While alive, the calling thread (a proxy's) waits for the given thread (its source's; 0 when not known yet,
// or the calling thread itself, checks nothing).
class CProxyWaitScope {
 public:
  explicit CProxyWaitScope(uint32_t sourceThread);
  ~CProxyWaitScope();
  CProxyWaitScope(const CProxyWaitScope&) = delete;
  CProxyWaitScope& operator=(const CProxyWaitScope&) = delete;

 private:
  int mSlot;
};

}  // namespace Orvel::DataModel::ProxyWaitCheck

namespace Orvel::DataModel {

// The proxy side's invoker as source-side code should be given it: it forwards every call, and reports a
// synchronous call made from a thread that a proxy is waiting for (or a proxy that starts waiting for a thread
// inside such a call). Owns nothing.
class CCheckedProxySideInvoker : public virtual System::IThreadInvoker {
 public:
  explicit CCheckedProxySideInvoker(System::IThreadInvoker& invoker) : mInvoker(invoker) {}

  bool InvokeSync(Core::ICommand* command, bool owned) override;
  bool InvokeAsync(Core::ICommand* command, bool owned) override { return mInvoker.InvokeAsync(command, owned); }

 private:
  System::IThreadInvoker& mInvoker;
};

}  // namespace Orvel::DataModel
