/*
 * Keeps the last control change in relaxed atomics and raises its events, changed before received.
 * A setter touches one field, while a copy moves all three under a single round of notifications.
 */
#include "plugin/midi/CMIDICCMessage.h"

namespace Orvel::Audio::Plugin {

void CMIDICCMessage::Set(std::atomic<int>& field, int value) {
  if (field.exchange(value, std::memory_order_relaxed) != value) mChangedEvent.Notify();
  mReceivedEvent.Notify();
}

void CMIDICCMessage::CopyFrom(const IConstMIDICCMessage& source, bool forceNotify) {
  const int value = source.GetValue();
  const int channel = source.GetChannel();
  const int number = source.GetNumber();
  if (forceNotify || value != GetValue() || channel != GetChannel() || number != GetNumber()) {
    // All three fields are stored before notifying, so a listener run from here finds the complete
    // message.
    SetQuietly(channel, number, value);
    mChangedEvent.Notify();
  }
  mReceivedEvent.Notify();
}

void CMIDICCMessage::SetQuietly(int channel, int number, int value) {
  mChannel.store(channel, std::memory_order_relaxed);
  mNumber.store(number, std::memory_order_relaxed);
  mValue.store(value, std::memory_order_relaxed);
}

[[gnu::hot]] bool CMIDICCMessage::DeliverPendingEvents() {
  // Both calls finish before their results are combined; a short-circuiting || would leave
  // received undelivered after a change.
  const bool changed = mChangedEvent.DeliverPending();
  const bool received = mReceivedEvent.DeliverPending();
  return changed || received;
}

}  // namespace Orvel::Audio::Plugin
