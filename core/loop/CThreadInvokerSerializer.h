#pragma once
#include "core/commands/ICommand.h"
#include "core/loop/IRefreshTime.h"
#include "core/loop/IThreadInvoker.h"
#include "core/loop/ITimerProvider.h"
#include "core/threads/CCriticalSection.h"

#include <atomic>
#include <list>

namespace Orvel::System {

// An invoker that runs asynchronous calls in batches: every queued call runs, in order, on the next tick of a
// timer. Synchronous calls go straight to the wrapped invoker.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 public virtual Core::ICommand,
                                 public virtual Core::IRefreshTime {
 public:
  CThreadInvokerSerializer(IThreadInvoker* invoker, ITimerProvider* provider, int refreshMilliseconds);
  // Discards the queued calls unrun; unregisters from the timer when still registered.
  ~CThreadInvokerSerializer() override;
  CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
  CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;

  bool InvokeSync(Core::ICommand* command, bool owned) override;
  // Queues the call for the next tick; wakes nothing.
  bool InvokeAsync(Core::ICommand* command, bool owned) override;

  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return mRefresh; }

  // The tick: runs every queued call, including calls queued during the tick.
  void Execute() override;

  void Register();
  void Unregister();
  // Deletes every queued call without running it.
  void Clear();

 private:
  struct Record;

  std::list<Record*> mQueue;
  ITimerProvider* mProvider;
  IThreadInvoker* mInvoker;
  CCriticalSection mQueueLock;  // A: single queue operations only
  CCriticalSection mDrainLock;  // B: held for a whole tick; taken before A
  int mRefresh;
  std::atomic<bool> mRegistered{false};
};

}  // namespace Orvel::System
