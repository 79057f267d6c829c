#pragma once
#include "core/commands/ICommand.h"
#include "core/loop/IThreadInvoker.h"
#include "core/loop/ITimerProvider.h"
#include "core/threads/CCriticalSection.h"

#include <memory>
#include <unordered_map>

namespace Orvel::System {

// Takes the ticks of a timer running on one thread and re-posts them to an invoker of another thread. While a
// posted tick is still pending, up to 16 ticks are skipped; the 17th posts anyway.
// AddTimer, RemoveTimer and the posted ticks belong to the invoker's thread.
class CTimerWithThreadSynchronization : public virtual ITimerProvider {
 public:
  CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* invoker);
  // Ticks still queued on the invoker do nothing once this is gone.
  ~CTimerWithThreadSynchronization() override;
  CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
  CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;

  void AddTimer(int milliseconds, Core::ICommand* target) override;
  void RemoveTimer(Core::ICommand* target, bool deleteTarget) override;

  // Runs on the invoker's thread: a target no longer registered is not run.
  void OnSyncTick(Core::ICommand* target);

  static constexpr int kMaxSkippedTicks = 16;

  // The timer-thread side of one target.
  class CThreadSyncCommandAdapter : public virtual Core::ICommand {
   public:
    CThreadSyncCommandAdapter(Core::ICommand* target, CTimerWithThreadSynchronization* owner);
    void Execute() override;
    void MarkDone();

   private:
    Core::ICommand* mTarget;
    CTimerWithThreadSynchronization* mOwner;
    bool mDone = true;
    CCriticalSection mLock;
    int mSkipCount = 0;
  };

 private:
  struct Liveness;
  class CPostedTick;

  ITimerProvider* mProvider;
  IThreadInvoker* mInvoker;
  std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> mAdapters;
  // Shared with every posted tick, so a tick that outlives this object finds it gone.
  std::shared_ptr<Liveness> mLiveness;
};

}  // namespace Orvel::System
