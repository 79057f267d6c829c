#include "core/events/CMTEventProvider.h"

namespace Orvel::System {

using Orvel::Core::CAutoLock;
using Orvel::Core::CEventProvider;
using Orvel::Core::ICommand;

void CMTEventProvider::AddListener(ICommand* listener) {
  CAutoLock lock(mLock);
  CEventProvider::AddListener(listener);
  mListenerCount.store(GetListenerCount(), std::memory_order_release);
}

void CMTEventProvider::RemoveListener(ICommand*& listener, bool deleteIt) {
  CAutoLock lock(mLock);
  CEventProvider::RemoveListener(listener, deleteIt);
  mListenerCount.store(GetListenerCount(), std::memory_order_release);
}

void CMTEventProvider::RemoveAllListener(ICommand* listener) {
  CAutoLock lock(mLock);
  CEventProvider::RemoveAllListener(listener);
  mListenerCount.store(GetListenerCount(), std::memory_order_release);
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
