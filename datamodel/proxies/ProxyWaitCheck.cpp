/*
 * Hands out thread numbers from one shared atomic counter.
 */
#include "datamodel/proxies/ProxyWaitCheck.h"

#include <atomic>

namespace Orvel::DataModel::ProxyWaitCheck {

namespace {
std::atomic<uint32_t> gNextThread{1};
}  // namespace

uint32_t CurrentThread() {
  // Initialised on a thread's first call, then reused.
  thread_local const uint32_t self = gNextThread.fetch_add(1);
  return self;
}

}  // namespace Orvel::DataModel::ProxyWaitCheck
