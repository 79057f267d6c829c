#include "core/events/CDeferredEventProvider.h"

namespace Orvel::System {

void CDeferredEventProvider::Notify() {
  if (mDeferred.load(std::memory_order_relaxed)) {
    mPending.store(true, std::memory_order_release);
    mMark.Raise();
  } else {
    CMTEventProvider::Notify();
  }
}

[[gnu::hot]] bool CDeferredEventProvider::DeliverPending() {
  // Most are not pending: a plain read spares the idle deliveries a locked exchange each.
  if (!mPending.load(std::memory_order_acquire) || !mPending.exchange(false, std::memory_order_acq_rel)) return false;
  CMTEventProvider::Notify();
  return true;
}

}  // namespace Orvel::System
