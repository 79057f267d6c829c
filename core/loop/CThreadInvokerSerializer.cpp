/*
 * Collects asynchronous commands in a locked queue and runs them when the timer provider calls
 * Execute. InvokeAsync may fill the queue before Register, but nothing is drained until then. A
 * tick and Clear exclude each other through mDrainLock, while mQueueLock guards only the list.
 */
#include "core/loop/CThreadInvokerSerializer.h"

#include "core/ownership/TOwnership.h"
#include "core/threads/ILock.h"

namespace Orvel::System {

using Core::CAutoLock;

// Deleting a record also deletes its command when the command was passed as owned.
struct CThreadInvokerSerializer::Record {
  Record(Core::ICommand* command, bool owned) : call(command, owned ? 1 : 0) {}
  Core::TOwnership<Core::ICommand> call;
};

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* invoker, ITimerProvider* provider,
                                                   int refreshMilliseconds)
    : mProvider(provider), mInvoker(invoker), mRefresh(refreshMilliseconds) {}

CThreadInvokerSerializer::~CThreadInvokerSerializer() {
  // A provider still holding this target would tick freed memory.
  if (mRegistered) Unregister();
  Clear();
}

bool CThreadInvokerSerializer::InvokeSync(Core::ICommand* command, bool owned) {
  if (!mInvoker) {
    if (owned) delete command;
    return false;
  }
  return mInvoker->InvokeSync(command, owned);
}

bool CThreadInvokerSerializer::InvokeAsync(Core::ICommand* command, bool owned) {
  auto* record = new Record(command, owned);
  CAutoLock lock(&mQueueLock);
  mQueue.push_back(record);
  return true;
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds) {
  if (milliseconds == mRefresh) return;
  mRefresh = milliseconds;
  if (mRegistered) {
    Unregister();
    Register();
  }
}

void CThreadInvokerSerializer::Register() {
  // Set before the timer is added, so a tick that comes at once is not turned away by Execute.
  mRegistered = true;
  if (mProvider) mProvider->AddTimer(mRefresh, this);
}

void CThreadInvokerSerializer::Unregister() {
  mRegistered = false;
  if (mProvider) mProvider->RemoveTimer(this, false);
}

void CThreadInvokerSerializer::Clear() {
  std::list<Record*> discarded;
  {
    CAutoLock drain(&mDrainLock);
    CAutoLock lock(&mQueueLock);
    // Swapped out so that the deletes below run with neither lock held.
    discarded.swap(mQueue);
  }
  for (Record* record : discarded) delete record;
}

void CThreadInvokerSerializer::Execute() {
  CAutoLock drain(&mDrainLock);
  for (;;) {
    Record* record = nullptr;
    {
      CAutoLock lock(&mQueueLock);
      // Checked before each command: one that calls Unregister ends the tick, and the rest stay
      // queued.
      if (mQueue.empty() || !mRegistered) return;
      record = mQueue.front();
      mQueue.pop_front();
    }
    if (Core::ICommand* command = record->call.Get()) command->Execute();
    delete record;
  }
}

}  // namespace Orvel::System
