/*
 * Runs each base operation under the provider's lock. Subscription changes also publish the
 * listener count before unlocking, so HasListeners can read it without waiting for a walk.
 */
#include "core/events/CMTEventProvider.h"

namespace Orvel::System {

using Orvel::Core::CAutoLock;
using Orvel::Core::CEventProvider;
using Orvel::Core::ICommand;

void CMTEventProvider::AddListener(ICommand* listener) {
  CAutoLock lock(mLock);
  CEventProvider::AddListener(listener);
  StoreListenerCount();
}

void CMTEventProvider::RemoveListener(ICommand*& listener, bool deleteIt) {
  CAutoLock lock(mLock);
  CEventProvider::RemoveListener(listener, deleteIt);
  StoreListenerCount();
}

void CMTEventProvider::RemoveAllListener(ICommand* listener) {
  CAutoLock lock(mLock);
  CEventProvider::RemoveAllListener(listener);
  StoreListenerCount();
}

void CMTEventProvider::SetListenersWatch(std::atomic<unsigned>* watch) {
  // Once this returns, no other thread is still raising the previous counter.
  CAutoLock lock(mLock);
  mWatch = watch;
}

// Call with mLock held: counting walks the list, and mWatch is a plain pointer.
void CMTEventProvider::StoreListenerCount() {
  mListenerCount.store(GetListenerCount(), std::memory_order_release);
  // After the count: a watcher that sees the raise also sees the count.
  if (mWatch != nullptr) mWatch->fetch_add(1, std::memory_order_release);
}

void CMTEventProvider::Notify() {
  CAutoLock lock(mLock);
  CEventProvider::Notify();
}

void CMTEventProvider::SetEnabled(bool enabled) {
  CAutoLock lock(mLock);
  CEventProvider::SetEnabled(enabled);
}

}  // namespace Orvel::System
