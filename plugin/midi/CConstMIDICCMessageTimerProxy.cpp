/*
 * Moves a control-change source's notifications onto the timer's thread. The source's events only
 * set atomic flags, and each tick turns a set flag into one notification. Listeners read the
 * values straight from the source, so they see its state at that moment, not the state that raised
 * the flag.
 */
#include "plugin/midi/CConstMIDICCMessageTimerProxy.h"

namespace Orvel::Audio::Plugin {

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(IConstMIDICCMessage* source,
                                                             System::ITimerProvider* timers)
    : mSource(source),
      mTimers(timers),
      mReceivedListener(this, &CConstMIDICCMessageTimerProxy::OnSourceReceived),
      mChangedListener(this, &CConstMIDICCMessageTimerProxy::OnSourceChanged) {
  mSource->GetReceivedEvent().AddListener(&mReceivedListener);
  mSource->GetChangedEvent().AddListener(&mChangedListener);
  SetRefreshTime(kDefaultRefreshTime);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy() {
  mSource->GetReceivedEvent().RemoveAllListener(&mReceivedListener);
  mSource->GetChangedEvent().RemoveAllListener(&mChangedListener);
  if (mTimers != nullptr && mTimerCommand != nullptr) mTimers->RemoveTimer(mTimerCommand, true);
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds) {
  mRefreshTime = milliseconds;
  // Without a timer provider the time is only remembered and no tick is scheduled.
  if (mTimers == nullptr) return;
  if (mTimerCommand != nullptr) mTimers->RemoveTimer(mTimerCommand, true);
  mTimerCommand = new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::OnTimer);
  mTimers->AddTimer(mRefreshTime, mTimerCommand);
}

void CConstMIDICCMessageTimerProxy::OnTimer() {
  // The exchange clears the flag before the listeners run, so a message arriving meanwhile is kept
  // for the next tick.
  if (mReceivedPending.exchange(false, std::memory_order_acq_rel)) mReceivedEvent.Notify();
  if (mChangedPending.exchange(false, std::memory_order_acq_rel)) mChangedEvent.Notify();
}

}  // namespace Orvel::Audio::Plugin
