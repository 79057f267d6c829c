/*
 * Carries ticks from a provider's thread to the invoker's thread. An adapter per target receives
 * the provider's tick and posts a CPostedTick, which on the invoker's thread goes through
 * OnSyncTick to the target. mLiveness tells a late tick whether the owner still exists, and
 * mAdapters whether the target is still registered.
 */
#include "core/loop/CTimerWithThreadSynchronization.h"

#include "core/threads/ILock.h"

namespace Orvel::System {

using Core::CAutoLock;
using Core::ICommand;

// owner is read and cleared under lock; null means the timer object is gone.
struct CTimerWithThreadSynchronization::Liveness {
  CCriticalSection lock;
  CTimerWithThreadSynchronization* owner = nullptr;
};

// The tick posted to the invoker; does not own the target.
class CTimerWithThreadSynchronization::CPostedTick : public virtual ICommand {
 public:
  CPostedTick(std::shared_ptr<Liveness> liveness, ICommand* target) : mLiveness(std::move(liveness)), mTarget(target) {}
  void Execute() override {
    // Held while the target runs, so the owner's destructor waits for a tick in progress.
    CAutoLock lock(&mLiveness->lock);
    if (mLiveness->owner) mLiveness->owner->OnSyncTick(mTarget);
  }

 private:
  std::shared_ptr<Liveness> mLiveness;
  ICommand* mTarget;
};

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    ICommand* target, CTimerWithThreadSynchronization* owner)
    : mTarget(target), mOwner(owner) {}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute() {
  {
    CAutoLock lock(&mLock);
    // mDone is false while a post is outstanding: the next 16 ticks only count up and the 17th
    // posts again, so a post that never ran does not silence the target for good.
    if (!mDone && mSkipCount < kMaxSkippedTicks) {
      ++mSkipCount;
      return;
    }
    mDone = false;
    mSkipCount = 0;
  }
  if (IThreadInvoker* invoker = mOwner->mInvoker)
    invoker->InvokeAsync(new CPostedTick(mOwner->mLiveness, mTarget), true);
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::MarkDone() {
  CAutoLock lock(&mLock);
  mDone = true;
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* invoker)
    : mProvider(provider), mInvoker(invoker), mLiveness(std::make_shared<Liveness>()) {
  mLiveness->owner = this;
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization() {
  {
    // Waits for a running tick and makes later ones find no owner, before the adapters are
    // deleted.
    CAutoLock lock(&mLiveness->lock);
    mLiveness->owner = nullptr;
  }
  for (auto& item : mAdapters) {
    if (mProvider)
      mProvider->RemoveTimer(item.second, true);
    else
      delete item.second;
  }
  mAdapters.clear();
}

void CTimerWithThreadSynchronization::AddTimer(int milliseconds, ICommand* target) {
  if (!target) return;
  // One adapter serves a target, so adding it again hands the provider the same adapter with the
  // new period.
  CThreadSyncCommandAdapter*& adapter = mAdapters[target];
  if (!adapter) adapter = new CThreadSyncCommandAdapter(target, this);
  if (mProvider) mProvider->AddTimer(milliseconds, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(ICommand* target, bool deleteTarget) {
  auto found = mAdapters.find(target);
  if (found != mAdapters.end()) {
    CThreadSyncCommandAdapter* adapter = found->second;
    mAdapters.erase(found);
    if (mProvider)
      mProvider->RemoveTimer(adapter, true);
    else
      delete adapter;
  }
  if (deleteTarget && target) delete target;
}

void CTimerWithThreadSynchronization::OnSyncTick(ICommand* target) {
  if (!target) return;
  auto found = mAdapters.find(target);
  if (found == mAdapters.end()) return;
  // Marked before the run, since the target may remove its own timer and thereby delete the
  // adapter.
  found->second->MarkDone();
  target->Execute();
}

}  // namespace Orvel::System
