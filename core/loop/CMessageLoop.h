#pragma once
#include "core/loop/CPreciseCPUWatch.h"
#include "core/loop/CTimerSerializer.h"
#include "core/loop/IThreadInvoker.h"
#include "core/loop/ITimerProvider.h"
#include "core/threads/CCriticalSection.h"
#include "core/threads/CEvent.h"
#include "core/threads/CThread.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <vector>

namespace Orvel::System {

// A worker thread with a command queue and periodic timers. Synchronous calls from other threads overtake
// queued asynchronous ones; a timer's period runs from the start of its previous tick and late ticks are not
// made up. Commands and timer targets all run on the loop thread, one at a time.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider {
 public:
  CMessageLoop();
  ~CMessageLoop() override;
  CMessageLoop(const CMessageLoop&) = delete;
  CMessageLoop& operator=(const CMessageLoop&) = delete;

  // Starts the loop thread without waiting for it to be scheduled: calls and timers wait for it meanwhile. Start a
  // stopped loop only. False (the loop stays stopped) when the system gives no thread.
  bool Start();
  // Ends the loop thread (joins it unless called on it). Queued asynchronous calls and timers stay for a later
  // Start; synchronous callers still waiting are released without their command having run.
  void Stop();
  bool IsRunning() const { return mRunning.load(); }
  // Calls queued and not yet taken by the loop.
  int GetQueuedCallCount();
  bool IsLoopThread();

  // On the loop thread the command runs at once. From another thread the call overtakes every queued
  // asynchronous call and waits for it; false (the command not run, deleted when owned) when the loop is not
  // running or stops before reaching it.
  bool InvokeSync(Core::ICommand* command, bool owned) override;
  bool InvokeAsync(Core::ICommand* command, bool owned) override;

  void AddTimer(int milliseconds, Core::ICommand* target) override;
  void RemoveTimer(Core::ICommand* target, bool deleteTarget) override;

  // This loop's multiplexer, for components that register many timers on one loop.
  CTimerSerializer* GetTimerSerializer() { return &mTimerSerializer; }

  // What the loop has done since construction; an idle loop shows whether it sleeps between its timers.
  struct Counters {
    uint64_t wakeUps = 0;          // waits that returned
    uint64_t zeroLengthWaits = 0;  // waits that timed out with no timer due yet: wasted wake-ups
    uint64_t timerTicks = 0;       // timer targets run
    uint64_t messages = 0;         // wake-up requests: calls queued, timers added, Start and Stop
  };
  Counters GetCounters() const;

 private:
  struct CallRecord;
  struct TimerEntry;

  void LoopBody();
  bool RunOneCommand();
  bool RunOneDueTimer();
  // Under the timer lock: the entry of a target, or null.
  TimerEntry* const* FindTimer(const Core::ICommand* target) const;
  static constexpr uint64_t kNoDeadline = UINT64_MAX;
  // The timers due at `now` (a reading of the watches' clock) join the due list.
  void CollectDueTimers(uint64_t now);
  // The earliest time a timer not yet on the due list is due, kNoDeadline without timers; reads no clock.
  uint64_t NextDeadline();
  // Until a call or the deadline; the one clock reading of a tick is taken after it.
  bool WaitUntil(uint64_t deadline, bool* timedOut);
  void Wake();
  // Releases the callers of queued synchronous calls; their commands do not run. Returns how many.
  void ReleaseWaitingCallers();
  static void DeleteRecord(CallRecord* record);

  CCriticalSection mQueueLock;
  std::list<CallRecord*> mQueue;
  // The queue's length, written under the queue lock: the loop sees an empty queue without taking the lock.
  std::atomic<int> mQueued{0};
  // A loop has a handful of timers (many go through a serializer): a walk of one short array finds the due ones.
  std::vector<TimerEntry*> mTimers;
  // In the order found; a vector, so finding timers due allocates nothing once it has grown.
  std::vector<TimerEntry*> mDue;
  // The due list's length, written under the timer lock.
  std::atomic<size_t> mDueCount{0};
  CCriticalSection mTimerLock;
  std::atomic<bool> mRunFlag{false};
  std::atomic<bool> mRunning{false};
  CSingleWaiterEvent mWakeEvent{false};
  CCommandThread mLoopThread;
  // The next due time, never earlier: a wait that ends early would only have to wait again.
  uint64_t mDeadline = kNoDeadline;
  // Loop thread only: the reading that found the due timers, the start of the drain's first tick unless a call ran
  // before it.
  uint64_t mCollectedAt = 0;
  bool mCollectedAtUnused = false;
  std::atomic<uint64_t> mWakeUps{0};
  std::atomic<uint64_t> mZeroLengthWaits{0};
  std::atomic<uint64_t> mTimerTicks{0};
  std::atomic<uint64_t> mMessages{0};
  CTimerSerializer mTimerSerializer;
  // A thread ended by Stop from inside itself still has to be joined before it is started again or destroyed.
  bool mNeedsJoin = false;
  // Held by the loop thread while a target runs; a removal from another thread waits on it for a running tick.
  CCriticalSection mTickLock;
  // Under the timer lock: the entry whose tick is running, and whether its own tick removed it.
  TimerEntry* mRunningEntry = nullptr;
  bool mRunningEntryRemoved = false;
};

// The process-wide loop shared among plug-in models; starts at construction. Its synchronous calls never leave a
// caller waiting for a thread that is gone: once the loop has stopped (or stops before reaching the call), the
// command runs in place on the caller's thread, one such call at a time, so objects that must reach the loop's
// thread as they end (thread proxies of its models) still end.
class CMessageLoopThread : public CMessageLoop {
 public:
  CMessageLoopThread() { Start(); }
  // Always true: the command has run.
  bool InvokeSync(Core::ICommand* command, bool owned) override;

 private:
  CCriticalSection mInPlaceLock;
};

}  // namespace Orvel::System
