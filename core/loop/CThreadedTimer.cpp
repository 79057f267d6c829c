/*
 * Feeds mSyncTimer from a private message loop; timers are added and removed through mSyncTimer,
 * while SetEnabled starts or stops the loop and then notifies.
 */
#include "core/loop/CThreadedTimer.h"

namespace Orvel::System {

// mLoop is declared first and so outlives mSyncTimer, whose destructor still removes timers from
// it.
CThreadedTimer::CThreadedTimer(IThreadInvoker* invoker, bool enabled)
    : mSyncTimer(static_cast<ITimerProvider*>(&mLoop), invoker), mEnabled(enabled) {
  if (mEnabled) mLoop.Start();
}

void CThreadedTimer::AddTimer(int milliseconds, Core::ICommand* target) {
  mSyncTimer.AddTimer(milliseconds, target);
}

void CThreadedTimer::RemoveTimer(Core::ICommand* target, bool deleteTarget) {
  mSyncTimer.RemoveTimer(target, deleteTarget);
}

void CThreadedTimer::SetEnabled(bool enabled) {
  if (enabled == mEnabled) return;
  mEnabled = enabled;
  if (!mEnabled)
    mLoop.Stop();
  else if (!mLoop.IsRunning())
    mLoop.Start();
  mEnabledChanged.Notify();
}

}  // namespace Orvel::System
