/*
 * Runs the locks, events, threads, event provider, reference count and lazily made object against
 * real threads. Locks are probed from a second thread, because their holder may enter again. Waits
 * are judged by elapsed time on a steady clock, with slack for a busy machine. Plain variables
 * written by a thread are read only after it has been joined, while state shared between running
 * threads is atomic or sits under the lock being tested.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "core/commands/TCommand.h"
#include "core/containers/TMadeOnFirstUse.h"
#include "core/events/CMTEventProvider.h"
#include "core/ownership/IRefCountItem.h"
#include "core/threads/CCriticalSection.h"
#include "core/threads/CEvent.h"
#include "core/threads/CThread.h"

namespace {

using namespace Orvel::System;
using Orvel::Core::CAutoLock;
using Clock = std::chrono::steady_clock;

// The cast drops the fraction, so 19.9 ms reads as 19. The lower bounds in the tests therefore sit
// a little under the nominal wait, such as 18 for 20.
long long ElapsedMs(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Asks on a fresh thread, since a recursive lock would answer true to its own holder. That same
// thread gives the lock back, so the probe leaves it as found, and the join orders the write of
// taken before the read.
bool TryLockFromAnotherThread(CCriticalSection& lock) {
  bool taken = false;
  std::thread other([&] {
    taken = lock.TryLock();
    if (taken) lock.Unlock();
  });
  other.join();
  return taken;
}

TEST(CriticalSection, RecursiveLockAndTryLockFromAnotherThread) {
  CCriticalSection lock;
  lock.Lock();
  lock.Lock();
  EXPECT_TRUE(lock.TryLock());  // the holder may take it again
  // Three holds are out here, two from Lock and one from TryLock. Another thread may get in only
  // after the third Unlock, so the probes after the first and second must fail.
  lock.Unlock();
  EXPECT_FALSE(TryLockFromAnotherThread(lock));
  lock.Unlock();
  EXPECT_FALSE(TryLockFromAnotherThread(lock));
  lock.Unlock();
  EXPECT_TRUE(TryLockFromAnotherThread(lock));

  CLockableBool processing;
  {
    CAutoLock scoped(processing);
    EXPECT_FALSE(TryLockFromAnotherThread(processing));
  }
  EXPECT_TRUE(TryLockFromAnotherThread(processing));
  // A null lock must be accepted on construction and again at the end of the scope.
  CAutoLock nothing(nullptr);
}

// The counter is a plain int, so only the lock keeps two increments from overlapping and losing
// one. Four threads of 5000 rounds must give exactly 20000.
template <class Lock>
int CountUnderNestedLocks() {
  Lock lock;
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 5000; ++i) {
        CAutoLock scoped(lock);
        CAutoLock nested(lock);
        // On even rounds a third hold is taken and returned while two remain, so this Unlock must
        // not let another thread in before the increment.
        if (i % 2 == 0 && lock.TryLock()) lock.Unlock();
        ++counter;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  return counter;
}

TEST(CriticalSection, SerializesWriters) {
  EXPECT_EQ(CountUnderNestedLocks<CCriticalSection>(), 20000);
  // The processing lock takes nested holds without the mutex.
  EXPECT_EQ(CountUnderNestedLocks<CLockableBool>(), 20000);
}

TEST(Deadline, CarriesNanosecondsIntoSeconds) {
  struct Case {
    long sec, nsec;
    int ms;
    long expectedSec, expectedNsec;
  };
  // The nanoseconds of a timespec must stay below 1000000000. 1500 ms adds 1 s and 500000000 ns:
  // from 499999999 that gives 999999999 and no carry, from 500000000 it gives a full second, so
  // 100 becomes 102 with 0 left.
  const Case cases[] = {
      {100, 0, 1500, 101, 500000000},
      {100, 499999999, 1500, 101, 999999999},
      {100, 500000000, 1500, 102, 0},
      {100, 999999000, 1, 101, 999000},
      {7, 250, 0, 7, 250},
      {7, 0, 60000, 67, 0},
  };
  for (const Case& c : cases) {
    timespec now{};
    now.tv_sec = c.sec;
    now.tv_nsec = c.nsec;
    // 60000 ms are 60000000000 ns, more than 32 bits hold, so the product is formed in long long.
    const timespec deadline = ComputeDeadlineNanoseconds(now, static_cast<long long>(c.ms) * 1000000LL);
    EXPECT_EQ(deadline.tv_sec, c.expectedSec) << c.sec << "." << c.nsec << " + " << c.ms;
    EXPECT_EQ(deadline.tv_nsec, c.expectedNsec) << c.sec << "." << c.nsec << " + " << c.ms;
  }
}

TEST(Events, ManualResetStaysSignalledUntilReset) {
  CEvent event(true);
  EXPECT_TRUE(event.Wait(1000));
  // Wait answers true on a time-out too, so its result cannot show that the event was signalled;
  // the elapsed time does. Both waits below must return at once, which proves that earlier waits
  // did not consume the signal.
  const auto start = Clock::now();
  EXPECT_TRUE(event.Wait(1000));
  EXPECT_TRUE(event.Wait(-1));
  EXPECT_LT(ElapsedMs(start), 500);
  event.Reset();
  const auto timed = Clock::now();
  EXPECT_TRUE(event.Wait(20));  // a time-out still answers true
  EXPECT_GE(ElapsedMs(timed), 18);
}

// The auto-reset events: the general one and the single waiter's.
template <class Event>
class AutoResetEvents : public ::testing::Test {};
using AutoResetEventTypes = ::testing::Types<CWaitableEvent, CSingleWaiterEvent>;
// Each TYPED_TEST of the suite runs once per listed type, reached as TypeParam. Both types must
// offer Set and WaitNanoseconds with an optional time-out flag.
TYPED_TEST_SUITE(AutoResetEvents, AutoResetEventTypes);

TYPED_TEST(AutoResetEvents, ConsumeOneSignal) {
  TypeParam event;
  event.Set();
  event.Set();  // counts as one
  auto start = Clock::now();
  EXPECT_TRUE(event.WaitNanoseconds(1000000000LL));
  EXPECT_LT(ElapsedMs(start), 500);
  // Nothing is left to consume. Had the second Set been stored as well, this wait would return at
  // once instead of after its 30 ms.
  start = Clock::now();
  EXPECT_TRUE(event.WaitNanoseconds(30000000LL));
  EXPECT_GE(ElapsedMs(start), 28);
}

TYPED_TEST(AutoResetEvents, SetWakesATimedWaiterAndIsConsumed) {
  TypeParam event;
  std::atomic<bool> returned{false};
  long long waited = 0;
  // Starts as true, so the false expected later can only have been written by the wait.
  bool timedOut = true;
  std::thread waiter([&] {
    const auto start = Clock::now();
    event.WaitNanoseconds(5000000000LL, &timedOut);
    waited = ElapsedMs(start);
    returned = true;
  });
  // The pause makes it likely that the waiter is already blocked. If it is not, the signal stays
  // until its wait begins, so the checks hold either way.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  event.Set();
  waiter.join();
  EXPECT_TRUE(returned);
  EXPECT_FALSE(timedOut);
  EXPECT_LT(waited, 4000);
  const auto start = Clock::now();
  EXPECT_TRUE(event.WaitNanoseconds(15000000LL, &timedOut));  // the signal was consumed by the waiter
  EXPECT_TRUE(timedOut);
  EXPECT_GE(ElapsedMs(start), 13);
}

TYPED_TEST(AutoResetEvents, UnlimitedWaitEndsAtTheSet) {
  TypeParam event;
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Set();
  });
  bool timedOut = true;
  // Minus one waits without limit, so a lost Set would hang the test rather than fail an
  // expectation.
  EXPECT_TRUE(event.WaitNanoseconds(-1, &timedOut));
  EXPECT_FALSE(timedOut);
  setter.join();
}

TEST(Events, ManualResetWakesEveryWaiter) {
  CEvent event;
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      event.Wait(-1);
      ++woken;
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // A single Set must release all three, including a thread that reaches its wait late, because no
  // waiter consumes the signal. If one did, the joins would never finish.
  event.Set();
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(woken, 3);
}

// The argument must point to a std::atomic<int>; the cast from void* cannot check it.
void Increment(void* argument) {
  ++*static_cast<std::atomic<int>*>(argument);
}

TEST(Threads, StartJoinAndCurrentThread) {
  std::atomic<int> runs{0};
  CThread thread(&Increment, &runs, false);
  EXPECT_FALSE(thread.IsCurrentThread());
  thread.Join(-1);  // not started: returns
  EXPECT_EQ(thread.Start(), 0);
  thread.Join(-1);
  EXPECT_EQ(runs, 1);

  // The event and the blocker are declared before the thread that uses them, so they are destroyed
  // after it.
  CEvent release;
  struct Blocker {
    CEvent* release;
    std::atomic<bool> done{false};
  } blocker{&release};
  // Nobody calls Start on this thread, yet done must become true: the last argument makes the
  // constructor start it, where the false above left that to Start. The lambda captures nothing,
  // so it converts to a plain function pointer and gets its state through the argument.
  CThread blocked(
      [](void* argument) {
        auto* self = static_cast<Blocker*>(argument);
        self->release->Wait(-1);
        self->done = true;
      },
      &blocker, true);
  const auto start = Clock::now();
  blocked.Join(0);
  blocked.Join(100);  // any value but -1 returns at once
  EXPECT_LT(ElapsedMs(start), 50);
  EXPECT_FALSE(blocker.done);
  release.Set();
  blocked.Join(-1);
  EXPECT_TRUE(blocker.done);
}

// Run notes whether it executes on the thread it was given. The pointer must be set before that
// thread starts, and ranOnOwnThread, a plain bool, may be read only after the join.
class CRecorder {
 public:
  void Run() {
    ranOnOwnThread = thread != nullptr && thread->IsCurrentThread();
    ++runs;
  }
  CThread* thread = nullptr;
  std::atomic<int> runs{0};
  bool ranOnOwnThread = false;
};

TEST(Threads, CommandThreadRunsOnlyAfterStart) {
  CRecorder recorder;
  CCommandThread thread(new Orvel::Core::TCommand<CRecorder>(&recorder, &CRecorder::Run), true, false);
  // The command needs the thread's address, which exists only once the thread is constructed.
  // Setting it here works because the constructor was told not to start.
  recorder.thread = &thread;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(recorder.runs, 0);
  thread.Start();
  thread.Join(-1);
  EXPECT_EQ(recorder.runs, 1);
  EXPECT_TRUE(recorder.ranOnOwnThread);
}

// The count is a plain int, so concurrent notifications add up correctly only if the provider runs
// its listeners one at a time.
class CCounter : public Orvel::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

TEST(MTEventProvider, NotifiesAndSubscribesFromSeveralThreads) {
  CMTEventProvider provider;
  CCounter counter;
  provider.AddListener(&counter);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      CCounter local;
      for (int i = 0; i < 500; ++i) {
        // Other threads may notify this listener too, so its own count is not checked. It lives on
        // this thread's stack and must be unsubscribed before the lambda returns, which the
        // removal in each round ensures.
        provider.AddListener(&local);
        provider.Notify();
        provider.RemoveAllListener(&local);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter.count, 2000);  // listeners run under the provider's lock
}

TEST(MTEventProvider, ListenerMayUseItsProviderAgain) {
  CMTEventProvider provider;
  CCounter counter;
  struct CReentrant : Orvel::Core::ICommand {
    CMTEventProvider* provider;
    CCounter* counter;
    void Execute() override {
      provider->AddListener(counter);
      provider->Notify();
    }
  } reentrant;
  // Execute calls back into the provider while Notify is still running on the same thread, so a
  // lock that is not recursive would deadlock. The count of 1 also shows that the nested Notify
  // does not run this listener again, which would recurse without end.
  reentrant.provider = &provider;
  reentrant.counter = &counter;
  provider.AddListener(&reentrant);
  provider.Notify();
  EXPECT_EQ(counter.count, 1);
}

// A watch of the listeners rises after every subscription change, with the count already showing it, and at
// nothing else; cleared, it is left alone.
TEST(MTEventProvider, TheListenersWatchRisesAtEverySubscriptionChange) {
  CMTEventProvider provider;
  std::atomic<unsigned> watch{0};
  provider.SetListenersWatch(&watch);
  CCounter a, b;
  Orvel::Core::ICommand* removed = &a;
  struct Step {
    const char* what;
    std::function<void()> run;
    unsigned rises;
    bool listened;
  };
  // The order matters, as each step works on the listeners left by the one before. Removing a
  // still leaves b, so the provider counts as listened to until b goes as well.
  const Step steps[] = {
      {"add a", [&] { provider.AddListener(&a); }, 1, true},
      {"notify", [&] { provider.Notify(); }, 0, true},
      {"add b", [&] { provider.AddListener(&b); }, 1, true},
      {"remove a", [&] { provider.RemoveListener(removed, false); }, 1, true},
      {"remove all b", [&] { provider.RemoveAllListener(&b); }, 1, false},
      {"disable", [&] { provider.SetEnabled(false); }, 0, false},
  };
  for (const Step& step : steps) {
    const unsigned before = watch.load();
    step.run();
    // The unsigned difference gives the rises of this step alone and stays right even if the watch
    // wraps round.
    EXPECT_EQ(watch.load() - before, step.rises) << step.what;
    EXPECT_EQ(provider.HasListeners(), step.listened) << step.what;
  }
  // The watch is declared after the provider and so destroyed before it; clearing it leaves the
  // provider no pointer to it.
  provider.SetListenersWatch(nullptr);
  const unsigned before = watch.load();
  provider.AddListener(&a);
  EXPECT_EQ(watch.load(), before);
  EXPECT_TRUE(provider.HasListeners());
}

// Reports its destruction through a counter it does not own, which must outlive it.
struct CPayload {
  explicit CPayload(std::atomic<int>* deaths) : deaths(deaths) {}
  ~CPayload() { ++*deaths; }
  std::atomic<int>* deaths;
};

TEST(RefCount, ThreadSafeItemSurvivesConcurrentRetainRelease) {
  std::atomic<int> deaths{0};
  // The item starts with one reference, held by this test. Each thread retains before it releases,
  // so the count never drops below 1 and is back at 1 after 40000 pairs. The last Release destroys
  // the payload, and item must not be used after it.
  auto* item = new Orvel::Core::MTRefCountItem<const CPayload&, Orvel::Core::OwnedPtr<CPayload>>(new CPayload(&deaths));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([item] {
      for (int i = 0; i < 10000; ++i) {
        item->Retain();
        item->Release();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(item->GetRefCount(), 1);
  EXPECT_EQ(deaths, 0);
  item->Release();
  EXPECT_EQ(deaths, 1);
}

}  // namespace

namespace {
// The totals are static and run on through the rounds, so the test compares made with gone instead
// of expecting fixed numbers.
struct CCounted {
  CCounted() { ++made; }
  ~CCounted() { ++gone; }
  static inline std::atomic<int> made{0}, gone{0};
};
}  // namespace

TEST(MadeOnFirstUse, ThreadsAskingAtOnceAllGetTheOneObjectMade) {
  // The threads may miss each other in a single round, so the race is tried 50 times.
  for (int round = 0; round < 50; ++round) {
    {
      Orvel::Containers::TMadeOnFirstUse<CCounted> lazy;
      EXPECT_EQ(lazy.IfMade(), nullptr);
      std::atomic<bool> go{false};
      std::vector<CCounted*> seen(6);
      std::vector<std::thread> askers;
      for (size_t i = 0; i < seen.size(); ++i)
        askers.emplace_back([&, i] {
          while (!go.load()) std::this_thread::yield();
          // Each thread writes only its own element and the vector is not resized meanwhile, so no
          // lock is needed.
          seen[i] = &lazy.Get();
        });
      // The askers spin until this point, so they reach Get at nearly the same moment rather than
      // one after another as they are created.
      go = true;
      for (std::thread& asker : askers) asker.join();
      for (CCounted* one : seen) EXPECT_EQ(one, lazy.IfMade());
    }
    // Those made by the threads that lost are gone at once; the kept one with its owner.
    EXPECT_EQ(CCounted::made.load(), CCounted::gone.load());
  }
}
