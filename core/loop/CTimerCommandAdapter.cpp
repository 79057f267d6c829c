/*
 * Execute only raises mPending, and a periodic tick command lowers it and runs the target, so
 * three calls between two ticks give one run.
 */
#include "core/loop/CTimerCommandAdapter.h"

#include "core/commands/TCommand.h"

namespace Orvel::System {

CTimerCommandAdapter::CTimerCommandAdapter(ITimerProvider* provider, Core::ICommand* target, bool owned)
    : mProvider(provider), mTarget(target, owned ? 1 : 0) {
  mTick = MakeTickCommand();
  if (mProvider) mProvider->AddTimer(mRefresh, mTick);
}

CTimerCommandAdapter::~CTimerCommandAdapter() {
  if (mProvider)
    mProvider->RemoveTimer(mTick, true);
  else
    delete mTick;
}

Core::ICommand* CTimerCommandAdapter::MakeTickCommand() {
  return new Core::TCommand<CTimerCommandAdapter>(this, &CTimerCommandAdapter::OnTick);
}

void CTimerCommandAdapter::Execute() {
  mPending = true;
}

void CTimerCommandAdapter::OnTick() {
  // Cleared before the target runs, so an Execute during that run counts for the next tick.
  if (!mPending.exchange(false)) return;
  if (Core::ICommand* target = mTarget.Get()) target->Execute();
}

void CTimerCommandAdapter::SetRefreshTime(int milliseconds) {
  if (mProvider)
    mProvider->RemoveTimer(mTick, true);
  else
    delete mTick;
  // The old command was deleted above, so a new one is registered; mPending carries over.
  mTick = MakeTickCommand();
  if (mProvider) mProvider->AddTimer(milliseconds, mTick);
  mRefresh = milliseconds;
}

}  // namespace Orvel::System
