/*
 * Copies the controller number and channel of a changing source message into a target setting
 * while learning is enabled. It listens from construction to destruction; disabling only makes the
 * handler return early.
 */
#include "plugin/midi/CMIDILearner.h"

namespace Orvel::Audio::Plugin {

CMIDILearner::CMIDILearner(IConstMIDICCMessage* source, IMIDICCSetting* target, bool enabled)
    : mSource(source), mTarget(target), mCommand(this, &CMIDILearner::OnMessageChanged), mEnabled(enabled) {
  if (mSource != nullptr) mSource->GetChangedEvent().AddListener(&mCommand);
}

CMIDILearner::~CMIDILearner() {
  if (mSource != nullptr) mSource->GetChangedEvent().RemoveAllListener(&mCommand);
}

void CMIDILearner::SetEnabled(bool enabled) {
  if (mEnabled.exchange(enabled, std::memory_order_relaxed) != enabled) mEnabledChangedEvent.Notify();
}

void CMIDILearner::OnMessageChanged() {
  // The source needs no null check, since the command is attached only to an existing one.
  if (!IsEnabled() || mTarget == nullptr) return;
  mTarget->SetNumber(mSource->GetNumber());
  mTarget->SetChannel(mSource->GetChannel());
}

}  // namespace Orvel::Audio::Plugin
