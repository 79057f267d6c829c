#pragma once
// MIDI learning: while enabled, every change of the source message copies its controller number
// and channel into the target setting. It never stops by itself; its owner disables or deletes it.
#include <atomic>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/IEnable.h"
#include "plugin/midi/IMIDICCMessage.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

class CMIDILearner : public virtual Core::IEnable {
 public:
  // Neither source nor target is owned; both must outlive the learner.
  CMIDILearner(IConstMIDICCMessage* source, IMIDICCSetting* target, bool enabled);
  CMIDILearner(const CMIDILearner&) = delete;
  CMIDILearner& operator=(const CMIDILearner&) = delete;
  ~CMIDILearner() override;

  bool IsEnabled() const override { return mEnabled.load(std::memory_order_relaxed); }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnabledChangedEvent; }
  void SetEnabled(bool enabled) override;
  // The same as SetEnabled, under the name switches and dialogs use.
  void Enable(bool enabled) { SetEnabled(enabled); }

 private:
  void OnMessageChanged();

  IConstMIDICCMessage* mSource;
  IMIDICCSetting* mTarget;
  Core::TCommand<CMIDILearner> mCommand;
  std::atomic<bool> mEnabled;
  Core::CEventProvider mEnabledChangedEvent;
};

}  // namespace Orvel::Audio::Plugin
