#pragma once
// The thread-safe event provider: every operation runs under the provider's recursive lock, held
// for the whole walk, so listeners run with it held on the notifying thread. A listener may use
// the same provider again; it must not wait for another thread that needs this provider.
#include <atomic>

#include "core/events/CEventProvider.h"
#include "core/threads/CCriticalSection.h"

namespace Orvel::System {

class CMTEventProvider : public Orvel::Core::CEventProvider {
 public:
  CMTEventProvider() = default;
  ~CMTEventProvider() override = default;

  void AddListener(Orvel::Core::ICommand* listener) override;
  void RemoveListener(Orvel::Core::ICommand*& listener, bool deleteIt) override;
  void RemoveAllListener(Orvel::Core::ICommand* listener) override;
  void Notify() override;
  void SetEnabled(bool enabled);

  CCriticalSection& GetLock() { return mLock; }

  // Whether anyone is subscribed, without the lock: any thread may ask, the audio thread included.
  bool HasListeners() const { return mListenerCount.load(std::memory_order_acquire) > 0; }
  // A counter raised after every change of the listener count (null: none), so a watcher of many providers reads
  // one word to learn that none changed. It must outlive the provider or be cleared first.
  void SetListenersWatch(std::atomic<unsigned>* watch);

 private:
  void StoreListenerCount();

  CCriticalSection mLock;
  std::atomic<int> mListenerCount{0};
  std::atomic<unsigned>* mWatch = nullptr;
};

}  // namespace Orvel::System
