#pragma once
// A thread-safe event whose Notify, when deferred, only raises a mark (lock-free, wait-free): the
// notifications are delivered later, coalesced into one, by whoever drains it (DeliverPending) on its own
// thread. A real-time thread can so report changes without ever taking a listener's lock.
#include <atomic>

#include "core/events/CMTEventProvider.h"
#include "core/events/CPendingMark.h"

namespace Orvel::System {

class CDeferredEventProvider : public CMTEventProvider {
 public:
  // Not deferred, it behaves as its base: listeners run on the notifying thread.
  explicit CDeferredEventProvider(bool deferred = true) : mDeferred(deferred) {}
  ~CDeferredEventProvider() override = default;

  // Switched before the provider is shared.
  void SetDeferred(bool deferred) { mDeferred.store(deferred, std::memory_order_relaxed); }
  // Deferred notifications raise these bits of mark too, after their own (set before the provider is shared).
  void SetPendingMark(Core::CPendingMark* mark, Core::CPendingMark::Bits bits) { mMark.Set(mark, bits); }
  void Notify() override;
  // Runs the listeners once when a notification is pending; true when it did.
  bool DeliverPending();
  bool IsPending() const { return mPending.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> mDeferred;
  std::atomic<bool> mPending{false};
  Core::CPendingMarkLink mMark;
};

}  // namespace Orvel::System
