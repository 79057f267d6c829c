#include "core/loop/CMessageLoop.h"

#include "core/commands/TCommand.h"
#include "core/ownership/TOwnership.h"
#include "core/threads/ILock.h"

#include <algorithm>
#include <cmath>

namespace Orvel::System {

using Core::CAutoLock;
using Core::ICommand;

namespace {
// The loop whose body runs on the calling thread; how a call knows it comes from the loop thread.
thread_local const CMessageLoop* tCurrentLoop = nullptr;
}  // namespace

struct CMessageLoop::CallRecord {
  CallRecord(ICommand* command, bool owned) : call(command, owned ? 1 : 0) {}
  Core::TOwnership<ICommand> call;
  // Synchronous calls only: the caller's completion event and its "ran" answer, both on the caller's stack.
  CEvent* done = nullptr;
  bool* ran = nullptr;
};

struct CMessageLoop::TimerEntry {
  // On the watches' clock: the start of the last tick (or of the registration) and the period.
  uint64_t start = 0;
  uint64_t period = 0;
  ICommand* target = nullptr;
  bool onDueList = false;
};

CMessageLoop::CMessageLoop()
    : mLoopThread(new Core::TCommand<CMessageLoop>(this, &CMessageLoop::LoopBody), true, false),
      mTimerSerializer(static_cast<ITimerProvider*>(this)) {}

CMessageLoop::~CMessageLoop() {
  const bool onLoopThread = IsLoopThread();
  if (mRunning.load()) {
    {
      CAutoLock lock(&mQueueLock);
      mRunFlag = false;
    }
    Wake();
  }
  if (mNeedsJoin && !onLoopThread) {
    mLoopThread.Join(-1);
    mNeedsJoin = false;
  }
  std::list<CallRecord*> queue;
  {
    CAutoLock lock(&mQueueLock);
    queue.swap(mQueue);
    mQueued.store(0, std::memory_order_relaxed);
  }
  for (CallRecord* record : queue) DeleteRecord(record);
  CAutoLock lock(&mTimerLock);
  for (TimerEntry* entry : mTimers) {
    if (entry != mRunningEntry)
      delete entry;
    else
      mRunningEntryRemoved = true;
  }
  mTimers.clear();
  mDue.clear();
  mDueCount.store(0, std::memory_order_relaxed);
}

void CMessageLoop::Wake() {
  mMessages.fetch_add(1, std::memory_order_relaxed);
  mWakeEvent.Set();
}

CMessageLoop::Counters CMessageLoop::GetCounters() const {
  Counters counters;
  counters.wakeUps = mWakeUps.load(std::memory_order_relaxed);
  counters.zeroLengthWaits = mZeroLengthWaits.load(std::memory_order_relaxed);
  counters.timerTicks = mTimerTicks.load(std::memory_order_relaxed);
  counters.messages = mMessages.load(std::memory_order_relaxed);
  return counters;
}

bool CMessageLoop::IsLoopThread() {
  return tCurrentLoop == this;
}

int CMessageLoop::GetQueuedCallCount() {
  CAutoLock lock(&mQueueLock);
  return static_cast<int>(mQueue.size());
}

bool CMessageLoop::Start() {
  if (mNeedsJoin && !IsLoopThread()) {
    // The previous thread ended itself through Stop; it must be joined before its handle is reused.
    mLoopThread.Join(-1);
    mNeedsJoin = false;
  }
  {
    CAutoLock lock(&mQueueLock);
    mRunFlag = true;
  }
  // Calls and timers left from before a Stop must not wait for the next outside wake-up.
  Wake();
  // Running from here on: calls queue for the thread and Stop joins it. The caller does not wait for the thread to
  // be scheduled, which on a host's busy cores can take longer than everything else an instance does to open.
  mRunning = true;
  if (mLoopThread.Start() != 0) {
    {
      CAutoLock lock(&mQueueLock);
      mRunFlag = false;
    }
    mRunning = false;
    // Synchronous calls made meanwhile would never run.
    ReleaseWaitingCallers();
    return false;
  }
  mNeedsJoin = true;
  return true;
}

void CMessageLoop::Stop() {
  if (!mRunning.load()) return;
  {
    CAutoLock lock(&mQueueLock);
    mRunFlag = false;
  }
  Wake();
  if (!IsLoopThread()) {
    mLoopThread.Join(-1);
    mNeedsJoin = false;
  }
  ReleaseWaitingCallers();
}

void CMessageLoop::ReleaseWaitingCallers() {
  std::list<CallRecord*> waiting;
  {
    CAutoLock lock(&mQueueLock);
    for (auto it = mQueue.begin(); it != mQueue.end();) {
      if ((*it)->done) {
        waiting.push_back(*it);
        it = mQueue.erase(it);
        mQueued.store(static_cast<int>(mQueue.size()), std::memory_order_relaxed);
      } else {
        ++it;
      }
    }
  }
  for (CallRecord* record : waiting) DeleteRecord(record);
}

void CMessageLoop::DeleteRecord(CallRecord* record) {
  // The caller's event is set last: once it wakes, the record's event and flag are gone.
  CEvent* done = record->done;
  delete record;
  if (done) done->Set();
}

bool CMessageLoop::InvokeSync(ICommand* command, bool owned) {
  if (IsLoopThread()) {
    if (command) command->Execute();
    if (owned) delete command;
    return true;
  }
  CEvent done(false);
  bool ran = false;
  auto* record = new CallRecord(command, owned);
  record->done = &done;
  record->ran = &ran;
  {
    CAutoLock lock(&mQueueLock);
    if (!mRunFlag.load()) {
      // Nothing would ever run it: a stopped loop must not keep its caller waiting.
      record->done = nullptr;
      delete record;
      return false;
    }
    mQueue.push_front(record);
    mQueued.store(static_cast<int>(mQueue.size()), std::memory_order_relaxed);
  }
  Wake();
  done.Wait(-1);
  return ran;
}

bool CMessageLoop::InvokeAsync(ICommand* command, bool owned) {
  auto* record = new CallRecord(command, owned);
  {
    CAutoLock lock(&mQueueLock);
    mQueue.push_back(record);
    mQueued.store(static_cast<int>(mQueue.size()), std::memory_order_relaxed);
  }
  Wake();
  return true;
}

void CMessageLoop::AddTimer(int milliseconds, ICommand* target) {
  if (!target) return;
  auto* fresh = new TimerEntry;
  fresh->start = CPreciseCPUWatch::Now();
  fresh->period = CPreciseCPUWatch().MillisecondsToTicks(milliseconds);
  fresh->target = target;
  {
    CAutoLock lock(&mTimerLock);
    TimerEntry* const* found = FindTimer(target);
    if (found == nullptr) {
      mTimers.push_back(fresh);
      fresh = nullptr;
    } else {
      // The start is guarded by the timer lock, never by the entry's run lock: a target may re-add itself.
      TimerEntry* entry = *found;
      entry->period = fresh->period;
      entry->start = fresh->start;
      if (entry->onDueList) {
        std::erase(mDue, entry);
        mDueCount.store(mDue.size(), std::memory_order_relaxed);
        entry->onDueList = false;
      }
    }
  }
  delete fresh;
  Wake();
}

void CMessageLoop::RemoveTimer(ICommand* target, bool deleteTarget) {
  TimerEntry* entry = nullptr;
  bool running = false;
  {
    CAutoLock lock(&mTimerLock);
    if (TimerEntry* const* found = FindTimer(target)) {
      entry = *found;
      running = entry == mRunningEntry;
      // Removed by its own tick: released when the tick returns.
      if (running && IsLoopThread()) mRunningEntryRemoved = true;
      mTimers.erase(mTimers.begin() + (found - mTimers.data()));
      if (entry->onDueList) std::erase(mDue, entry);
      mDueCount.store(mDue.size(), std::memory_order_relaxed);
      entry->onDueList = false;
    }
  }
  if (entry) {
    if (!running) {
      delete entry;  // out of the table and the due list, it cannot start any more
    } else if (!IsLoopThread()) {
      // The tick is over once the tick lock is free; only then may the caller delete the target.
      mTickLock.Lock();
      mTickLock.Unlock();
      delete entry;
    }
  }
  if (deleteTarget && target) delete target;
}

[[gnu::hot]] CMessageLoop::TimerEntry* const* CMessageLoop::FindTimer(const ICommand* target) const {
  for (TimerEntry* const& entry : mTimers) {
    if (entry->target == target) return &entry;
  }
  return nullptr;
}

bool CMessageLoop::RunOneCommand() {
  // Only the loop thread takes calls, and a call queued after this look wakes the loop's next wait: an empty queue
  // is seen without its lock.
  if (mQueued.load(std::memory_order_acquire) == 0) return false;
  CallRecord* record = nullptr;
  {
    CAutoLock lock(&mQueueLock);
    if (mQueue.empty()) return false;
    record = mQueue.front();
    mQueue.pop_front();
    mQueued.store(static_cast<int>(mQueue.size()), std::memory_order_relaxed);
  }
  if (ICommand* command = record->call.Get()) command->Execute();
  // A timer found due before this call starts its tick after it.
  mCollectedAtUnused = false;
  if (record->ran) *record->ran = true;
  DeleteRecord(record);
  return true;
}

[[gnu::hot]] bool CMessageLoop::RunOneDueTimer() {
  // Only the loop thread puts timers on the due list: an empty one is seen without the locks.
  if (mDueCount.load(std::memory_order_relaxed) == 0) return false;
  // Lock order: tick lock, then timer lock. Targets take the timer lock while the tick lock is held.
  CAutoLock tick(&mTickLock);
  TimerEntry* entry = nullptr;
  {
    CAutoLock lock(&mTimerLock);
    if (mDue.empty()) return false;
    entry = mDue.front();
    mDue.erase(mDue.begin());
    mDueCount.store(mDue.size(), std::memory_order_relaxed);
    entry->onDueList = false;
    // The period runs from the tick's start; the first tick of a drain starts at the reading that found it due.
    entry->start = mCollectedAtUnused ? mCollectedAt : CPreciseCPUWatch::Now();
    mCollectedAtUnused = false;
    mRunningEntry = entry;
    mRunningEntryRemoved = false;
  }
  mTimerTicks.fetch_add(1, std::memory_order_relaxed);
  entry->target->Execute();
  bool removedHere = false;
  {
    CAutoLock lock(&mTimerLock);
    mRunningEntry = nullptr;
    removedHere = mRunningEntryRemoved;
    mRunningEntryRemoved = false;
  }
  // Removed from another thread, the entry belongs to the remover, who waits for the tick lock.
  if (removedHere) delete entry;
  return true;
}

[[gnu::hot]] void CMessageLoop::CollectDueTimers(uint64_t now) {
  CAutoLock lock(&mTimerLock);
  mCollectedAt = now;
  mCollectedAtUnused = true;
  for (TimerEntry* entry : mTimers) {
    // An entry on the due list is not looked at again until its tick has started.
    if (entry->onDueList || now < entry->start || now - entry->start < entry->period) continue;
    mDue.push_back(entry);
    entry->onDueList = true;
  }
  mDueCount.store(mDue.size(), std::memory_order_relaxed);
}

[[gnu::hot]] uint64_t CMessageLoop::NextDeadline() {
  CAutoLock lock(&mTimerLock);
  if (!mDue.empty()) return 0;
  uint64_t earliest = kNoDeadline;
  for (const TimerEntry* entry : mTimers) earliest = std::min(earliest, entry->start + entry->period);
  return earliest;
}

[[gnu::hot]] bool CMessageLoop::WaitUntil(uint64_t deadline, bool* timedOut) {
  if (deadline == kNoDeadline) return mWakeEvent.WaitUntilNanoseconds(-1, timedOut);
  // A deadline already past (a tick outlasted another timer's period) ends the wait at once, and that timer runs.
  if (CPreciseCPUWatch::IsSystemClock()) {
    constexpr uint64_t kLongest = 1000000000000000000ull;
    return mWakeEvent.WaitUntilNanoseconds(static_cast<long long>(std::min(deadline, kLongest)), timedOut);
  }
  // A test's clock: its readings mean nothing to the system's wait, the time left does.
  const uint64_t now = CPreciseCPUWatch::Now();
  const uint64_t left = deadline > now ? deadline - now : 0;
  const double nanoseconds = std::ceil(static_cast<double>(left) * CPreciseCPUWatch().GetNumerator() /
                                       static_cast<double>(CPreciseCPUWatch().GetDenominator()));
  constexpr double kLongest = 1.0e18;
  return mWakeEvent.WaitNanoseconds(
      nanoseconds > kLongest ? static_cast<long long>(kLongest) : static_cast<long long>(nanoseconds), timedOut);
}

[[gnu::hot]] void CMessageLoop::LoopBody() {
  tCurrentLoop = this;
  for (;;) {
    // Something already due is drained at once; otherwise the loop sleeps until a call or the next due time.
    if (mDeadline != 0) {
      bool timedOut = false;
      WaitUntil(mDeadline, &timedOut);
      mWakeUps.fetch_add(1, std::memory_order_relaxed);
      // What came due while it slept joins the drain; a wait that timed out before anything was due was wasted.
      CollectDueTimers(CPreciseCPUWatch::Now());
      const bool due = mDueCount.load(std::memory_order_relaxed) != 0;
      if (timedOut && !due && mRunFlag.load()) mZeroLengthWaits.fetch_add(1, std::memory_order_relaxed);
    }
    bool stop = false;
    for (;;) {
      if (!mRunFlag.load()) {
        stop = true;
        break;
      }
      const bool ranCommand = RunOneCommand();
      // Stop from inside a command ends the loop right after that command.
      if (!mRunFlag.load()) {
        stop = true;
        break;
      }
      const bool ranTimer = RunOneDueTimer();
      if (!ranTimer && !ranCommand) break;
    }
    if (stop || !mRunFlag.load()) break;
    mDeadline = NextDeadline();
  }
  // A later Start waits for its own wake-up, then finds what is due.
  mDeadline = kNoDeadline;
  tCurrentLoop = nullptr;
  mRunning = false;
}

bool CMessageLoopThread::InvokeSync(ICommand* command, bool owned) {
  // Not handed over: a loop that cannot run it leaves it to be run here.
  if (!CMessageLoop::InvokeSync(command, false)) {
    CAutoLock lock(&mInPlaceLock);
    if (command) command->Execute();
  }
  if (owned) delete command;
  return true;
}

}  // namespace Orvel::System
