#include "datamodel/proxies/ProxyWaitCheck.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Orvel::DataModel::ProxyWaitCheck {

namespace {

// One slot per wait in progress: the waiting thread in the high half, the awaited thread in the low half
// (kProxyThread for a wait for the proxy side). 0 is a free slot. Waits are few and short; when every slot is
// taken a wait goes unchecked.
constexpr uint32_t kProxyThread = 0xFFFFFFFFu;
constexpr int kSlots = 64;
std::array<std::atomic<uint64_t>, kSlots> gWaits{};
std::atomic<uint32_t> gNextThread{1};
std::atomic<Handler> gHandler{nullptr};

void DefaultHandler(const char* message) {
  std::fprintf(stderr, "%s\n", message);
#ifndef NDEBUG
  std::abort();
#endif
}

void Report(const char* message) {
  Handler handler = gHandler.load();
  (handler != nullptr ? handler : DefaultHandler)(message);
}

uint64_t Entry(uint32_t waiter, uint32_t awaited) {
  return (static_cast<uint64_t>(waiter) << 32) | awaited;
}

int Register(uint64_t entry) {
  for (int slot = 0; slot < kSlots; ++slot) {
    uint64_t expected = 0;
    if (gWaits[slot].compare_exchange_strong(expected, entry)) return slot;
  }
  return -1;
}

void Unregister(int slot) {
  if (slot >= 0) gWaits[slot].store(0);
}

// Registration comes before the search on both sides, so of two waits that start together at least one sees
// the other.
template <class Match>
bool Find(Match match) {
  for (const auto& wait : gWaits) {
    const uint64_t entry = wait.load();
    if (entry != 0 && match(static_cast<uint32_t>(entry >> 32), static_cast<uint32_t>(entry))) return true;
  }
  return false;
}

// The calling thread waits for the proxy side for the lifetime of the scope.
class CSourceWaitScope {
 public:
  CSourceWaitScope() {
    const uint32_t self = CurrentThread();
    mSlot = Register(Entry(self, kProxyThread));
    if (Find([self](uint32_t waiter, uint32_t awaited) { return awaited == self && waiter != self; })) {
      Report("Thread proxy: a thread waits for the proxy side while a proxy waits for that thread");
    }
  }
  ~CSourceWaitScope() { Unregister(mSlot); }
  CSourceWaitScope(const CSourceWaitScope&) = delete;
  CSourceWaitScope& operator=(const CSourceWaitScope&) = delete;

 private:
  int mSlot;
};

}  // namespace

Handler SetHandler(Handler handler) {
  return gHandler.exchange(handler);
}

uint32_t CurrentThread() {
  thread_local const uint32_t self = gNextThread.fetch_add(1);
  return self;
}

CProxyWaitScope::CProxyWaitScope(uint32_t sourceThread) : mSlot(-1) {
  const uint32_t self = CurrentThread();
  if (sourceThread == 0 || sourceThread == self) return;
  mSlot = Register(Entry(self, sourceThread));
  if (Find([sourceThread](uint32_t waiter, uint32_t awaited) {
        return waiter == sourceThread && awaited == kProxyThread;
      })) {
    Report("Thread proxy: a proxy waits for a thread that waits for the proxy side");
  }
}

CProxyWaitScope::~CProxyWaitScope() {
  Unregister(mSlot);
}

}  // namespace Orvel::DataModel::ProxyWaitCheck

namespace Orvel::DataModel {

bool CCheckedProxySideInvoker::InvokeSync(Core::ICommand* command, bool owned) {
  ProxyWaitCheck::CSourceWaitScope wait;
  return mInvoker.InvokeSync(command, owned);
}

}  // namespace Orvel::DataModel
