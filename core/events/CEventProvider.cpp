/*
 * Keeps the subscriptions in a listener list and runs them on Notify while enabled. The callback
 * helper ties one subscription to a scope, so its provider must outlive it.
 */
#include "core/events/CEventProvider.h"

namespace Orvel::Core {

// Must be non-null and stay valid while subscribed: Notify calls it unchecked.
void CEventProvider::AddListener(ICommand* listener) {
  mListeners.Add(listener);
}

void CEventProvider::RemoveListener(ICommand*& listener, bool deleteIt) {
  if (listener == nullptr) return;
  if (deleteIt) {
    // A command about to be deleted must not stay subscribed through a duplicate.
    mListeners.RemoveAll(listener);
    delete listener;
    listener = nullptr;
  } else {
    mListeners.RemoveFirst(listener);
  }
}

void CEventProvider::RemoveAllListener(ICommand* listener) {
  mListeners.RemoveAll(listener);
}

void CEventProvider::Notify() {
  // Tested once before the walk, so a listener that disables the provider does not stop the
  // current round.
  if (!mEnabled) {
    ++mMissed;
    return;
  }
  mListeners.Walk([](ICommand* listener) { listener->Execute(); });
}

void CEventProvider::SetEnabled(bool enabled) {
  if (enabled == mEnabled) return;
  mEnabled = enabled;
  if (enabled) mMissed = 0;
}

}  // namespace Orvel::Core

namespace Orvel::CoreUtilities {

CCallbackHelper::CCallbackHelper(Orvel::Core::IEventProvider* provider, Orvel::Core::ICommand* listener)
    : mProvider(provider), mListener(listener) {
  if (mProvider != nullptr) mProvider->AddListener(mListener);
}

CCallbackHelper::~CCallbackHelper() {
  if (mProvider != nullptr) mProvider->RemoveAllListener(mListener);
}

}  // namespace Orvel::CoreUtilities
