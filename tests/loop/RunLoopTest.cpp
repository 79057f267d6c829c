/*
 * Tests the run loop and the two adapters built on it, the thread invoker and the timer provider.
 * Timer tests put a hand-moved clock under the loop, so deadlines are exact and nothing sleeps;
 * wake-up, descriptor and cross-thread tests use the real clock with a limit of about five
 * seconds. Work reaches the loop as timers, posted commands or readable descriptors, and runs only
 * inside Pump or WaitAndPump, except for a synchronous call made on the loop's own thread.
 */
#include "platform/runloop/CRunLoop.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "platform/runloop/CRunLoopTimerProvider.h"

#include "core/loop/CPreciseCPUWatch.h"
#include "tests/loop/LoopTestUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <unistd.h>

using namespace Orvel::GUI;
using LoopTest::CFnCommand;
using LoopTest::WaitFor;

namespace {

// Nanoseconds in a millisecond; the loop's deadlines and periods are in nanoseconds, while the
// provider takes milliseconds.
constexpr uint64_t kMs = 1000000;

// Time stands still until Advance is called, so a test decides exactly which timers are due at
// each Pump.
class CManualClock : public IRunLoopClock {
 public:
  uint64_t NowNanoseconds() const override { return now; }
  void Advance(int milliseconds) { now += static_cast<uint64_t>(milliseconds) * kMs; }
  // Starts where the system clock is, so providers without a loop agree with it.
  uint64_t now = Orvel::System::CPreciseCPUWatch::Now();
};

}  // namespace

TEST(RunLoop, TimersFireInDeadlineOrderWithoutCatchUp) {
  CManualClock clock;
  CRunLoop loop(&clock);
  std::string fired;
  CFnCommand a([&] { fired += 'a'; }), b([&] { fired += 'b'; }), once([&] { fired += 'o'; });
  loop.AddTimer(clock.now + 30 * kMs, 30 * kMs, &b);
  loop.AddTimer(clock.now + 20 * kMs, 20 * kMs, &a);
  // A period of 0 makes a one-shot: due at 25, it fires in the pump at t=30, ahead of b, which is
  // due at 30.
  loop.AddTimer(clock.now + 25 * kMs, 0, &once);

  const struct {
    int advanceMs;
    const char* expected;
  } steps[] = {
      {10, ""},          // t=10
      {10, "a"},         // t=20
      {10, "aob"},       // t=30: one-shot and b
      {10, "aoba"},      // t=40
      {100, "aobaba"},   // t=140: both were due at 60 (b scheduled first); missed periods fire once
      {9, "aobaba"},     // t=149
      {1, "aobabab"},    // t=150: b keeps its phase
      {10, "aobababa"},  // t=160: so does a
  };
  // Expected strings are cumulative, so a timer that fires too early or twice also breaks the
  // steps after it.
  for (const auto& step : steps) {
    clock.Advance(step.advanceMs);
    loop.Pump();
    EXPECT_EQ(fired, step.expected) << "after +" << step.advanceMs;
  }
  // The one-shot left the loop after firing; a and b remain.
  EXPECT_EQ(loop.GetTimerCount(), 2);
}

TEST(RunLoop, TimerRemovedInsideItsCallbackStops) {
  CManualClock clock;
  CRunLoop loop(&clock);
  int runs = 0;
  CRunLoop::TimerId id = 0;
  CFnCommand target([&] {
    ++runs;
    // Captured by reference because the id is known only once AddTimer returns, which is before
    // the first Pump.
    loop.RemoveTimer(id);
  });
  id = loop.AddTimer(clock.now, 10 * kMs, &target);
  for (int i = 0; i < 3; ++i) {
    loop.Pump();
    clock.Advance(10);
  }
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(loop.HasTimer(id));
}

// Trace: at t=10 the pump runs a, then b, whose inner pump runs c and the due modal timer. That
// callback moves the clock to 20, 30 and 40, and other, due at 15, 25 and 35, fires once in each.
// Only then do the bracket and b close.
TEST(RunLoop, ModalLoopInsideACallbackRunsEverythingButThatCallback) {
  CManualClock clock;
  CRunLoop loop(&clock);
  std::string fired;
  CFnCommand other([&] { fired += 'o'; });
  CFnCommand modal([&] {
    fired += '[';
    // A modal loop: time passes and the loop is pumped from inside this timer's callback.
    for (int i = 0; i < 3; ++i) {
      clock.Advance(10);
      loop.Pump();
    }
    fired += ']';
  });
  loop.AddTimer(clock.now + 10 * kMs, 10 * kMs, &modal);
  loop.AddTimer(clock.now + 15 * kMs, 10 * kMs, &other);
  loop.Post(new CFnCommand([&] { fired += 'a'; }), true);
  loop.Post(new CFnCommand([&] {
              fired += 'b';
              loop.Pump();  // a modal loop inside a posted command runs the commands posted before it
              fired += 'B';
            }),
            true);
  loop.Post(new CFnCommand([&] { fired += 'c'; }), true);
  clock.Advance(10);
  loop.Pump();
  // The timer came due inside b's modal loop; inside its own, only the other timer runs, once per pump.
  EXPECT_EQ(fired, "abc[ooo]B");
  clock.Advance(10);
  loop.Pump();
  // At t=50 other, due at 45, goes first; modal then pumps at 60, 70 and 80, and other fires once
  // in each again.
  EXPECT_EQ(fired, "abc[ooo]Bo[ooo]");
}

TEST(RunLoop, PostFromAnotherThreadWakesAWaitingLoop) {
  CRunLoop loop;
  ASSERT_TRUE(loop.IsValid());
  std::atomic<bool> ran{false};
  std::thread poster([&] {
    // Gives the loop time to be waiting already when the post arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.Post(new CFnCommand([&] { ran = true; }), true);
  });
  const auto start = std::chrono::steady_clock::now();
  while (!ran && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) loop.WaitAndPump(10000);
  poster.join();
  EXPECT_TRUE(ran);
  // The wait is asked for 10 seconds, so a post that failed to wake it would overrun this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(RunLoop, WaitEndsAtTheNextTimer) {
  CRunLoop loop;
  int runs = 0;
  CFnCommand target([&] { ++runs; });
  const auto start = std::chrono::steady_clock::now();
  loop.AddTimer(loop.Now() + 30 * kMs, 0, &target);
  while (runs == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) loop.WaitAndPump(-1);
  EXPECT_EQ(runs, 1);
  // Measured from before the timer was added; one millisecond less than the 30 asked for is
  // tolerated.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));
}

TEST(RunLoop, ReadableDescriptorRunsItsCommand) {
  CRunLoop loop;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int runs = 0;
  CFnCommand onReadable([&] {
    char byte;
    // Taking the byte out leaves the pipe empty, so the descriptor is no longer readable for the
    // next pump.
    if (read(fds[0], &byte, 1) == 1) ++runs;
  });
  ASSERT_TRUE(loop.AddDescriptor(fds[0], &onReadable));
  loop.Pump();
  EXPECT_EQ(runs, 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  loop.WaitAndPump(1000);
  EXPECT_EQ(runs, 1);
  loop.RemoveDescriptor(fds[0]);
  // The descriptor is readable again, but after RemoveDescriptor nothing should react, and this
  // byte stays in the pipe.
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  loop.Pump();
  EXPECT_EQ(runs, 1);
  close(fds[0]);
  close(fds[1]);
}

TEST(RunLoopThreadInvoker, SyncCallOnTheLoopThreadRunsAtOnce) {
  CRunLoop loop;
  CRunLoopThreadInvoker invoker(&loop);
  bool ran = false;
  // Nobody pumps the loop here, so a call that was queued and waited for on this same thread would
  // never return.
  EXPECT_TRUE(invoker.InvokeSync(new CFnCommand([&] { ran = true; }), true));
  EXPECT_TRUE(ran);
}

TEST(RunLoopThreadInvoker, SyncCallFromAnotherThreadRunsWhenTheLoopIsPumped) {
  CRunLoop loop;
  CRunLoopThreadInvoker invoker(&loop);
  std::atomic<bool> returned{false};
  std::thread::id ranOn;
  std::thread caller([&] {
    EXPECT_TRUE(invoker.InvokeSync(new CFnCommand([&] { ranOn = std::this_thread::get_id(); }), true));
    returned = true;
  });
  // The loop below waits only 10 ms at a time, because setting returned after the command has run
  // does not itself wake the loop.
  const auto start = std::chrono::steady_clock::now();
  while (!returned && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) loop.WaitAndPump(10);
  caller.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Runs the same scenario twice, ending the pending calls once with CancelAll and once by unbinding
// the invoker and destroying the loop.
TEST(RunLoopThreadInvoker, CancelledCallsAreDeletedUnrunAndWaitersReleased) {
  for (bool destroyLoop : {false, true}) {
    SCOPED_TRACE(destroyLoop ? "loop destroyed" : "CancelAll");
    auto* loop = new CRunLoop;
    CRunLoopThreadInvoker invoker(loop);
    std::atomic<bool> ranAsync{false}, deletedAsync{false}, ranSync{false}, deletedSync{false};
    EXPECT_TRUE(invoker.InvokeAsync(new CFnCommand([&] { ranAsync = true; }, &deletedAsync), true));
    // Starts as true so that the false checked later must come from the cancelled call. It is a
    // plain bool, read only after the join.
    bool syncResult = true;
    std::atomic<bool> returned{false};
    std::thread caller([&] {
      syncResult = invoker.InvokeSync(new CFnCommand([&] { ranSync = true; }, &deletedSync), true);
      returned = true;
    });
    // Waits until both the asynchronous call and the blocked synchronous one are queued;
    // cancelling sooner could miss the second.
    ASSERT_TRUE(WaitFor([&] { return invoker.GetPendingCount() == 2; }));
    if (destroyLoop) {
      // Unbinds first, so the invoker does not keep a pointer to a deleted loop.
      invoker.SetThread(nullptr);
      delete loop;
      loop = nullptr;
    } else {
      invoker.CancelAll();
    }
    ASSERT_TRUE(WaitFor([&] { return returned.load(); }));
    caller.join();
    EXPECT_FALSE(syncResult);
    if (loop) loop->Pump();  // the posted callbacks only release themselves now
    EXPECT_FALSE(ranAsync);
    EXPECT_FALSE(ranSync);
    EXPECT_TRUE(deletedAsync);
    EXPECT_TRUE(deletedSync);
    delete loop;
  }
}

// With no loop there is nothing to queue on, yet ownership has already passed to the invoker, so
// it has to delete the command even when it returns false.
TEST(RunLoopThreadInvoker, UnboundInvokerRefusesAndDeletesOwnedCommands) {
  CRunLoopThreadInvoker invoker;
  std::atomic<bool> deleted{false};
  EXPECT_FALSE(invoker.InvokeAsync(new CFnCommand([] {}, &deleted), true));
  EXPECT_TRUE(deleted);
  deleted = false;
  EXPECT_FALSE(invoker.InvokeSync(new CFnCommand([] {}, &deleted), true));
  EXPECT_TRUE(deleted);
}

TEST(RunLoopTimerProvider, AddingAgainReschedulesOnePeriodAfterTheSecondCall) {
  CManualClock clock;
  CRunLoop loop(&clock);
  CRunLoopTimerProvider provider(&loop);
  int runs = 0;
  CFnCommand target([&] { ++runs; });
  provider.AddTimer(100, &target);
  clock.Advance(50);
  provider.AddTimer(20, &target);
  // The second call replaced the first entry for this target. The new deadline is 50 + 20 = 70, so
  // nothing runs at 69, and the runs come at 70 and 90.
  EXPECT_EQ(loop.GetTimerCount(), 1);
  clock.Advance(19);
  loop.Pump();
  EXPECT_EQ(runs, 0);
  clock.Advance(1);
  loop.Pump();
  EXPECT_EQ(runs, 1);
  clock.Advance(20);
  loop.Pump();
  EXPECT_EQ(runs, 2);
  provider.RemoveTimer(&target, false);
  EXPECT_EQ(loop.GetTimerCount(), 0);
}

TEST(RunLoopTimerProvider, ZeroPeriodFiresOnce) {
  CManualClock clock;
  CRunLoop loop(&clock);
  CRunLoopTimerProvider provider(&loop);
  int runs = 0;
  CFnCommand target([&] { ++runs; });
  provider.AddTimer(0, &target);
  // The first pump fires the timer; the two later ones, at 10 and 20 ms, show that it does not
  // repeat.
  for (int i = 0; i < 3; ++i) {
    loop.Pump();
    clock.Advance(10);
  }
  EXPECT_EQ(runs, 1);
}

TEST(RunLoopTimerProvider, TimersWaitForARunLoopAndLeaveWithTheProvider) {
  CManualClock clock;
  CRunLoop loop(&clock);
  int runs = 0;
  CFnCommand target([&] { ++runs; });
  {
    CRunLoopTimerProvider provider;
    provider.AddTimer(10, &target);
    // Unbound, the provider dates its timers by the system clock.
    clock.now = Orvel::System::CPreciseCPUWatch::Now() + 30 * kMs;
    loop.Pump();
    // The timer is overdue by now, but the loop does not know of it until the provider is bound.
    EXPECT_EQ(runs, 0);
    provider.SetRunLoop(&loop);
    loop.Pump();  // the fire date passed while unscheduled: one firing, no catch-up
    EXPECT_EQ(runs, 1);

    // A copy of the clock, so both loops read the same time and the moved fire date means the same
    // in each.
    CManualClock otherClock = clock;
    CRunLoop other(&otherClock);
    // Read before the move, since the timer leaves this loop in the next call. The later check
    // against 0 keeps the comparison from passing on a missing timer.
    const uint64_t fireDate = loop.GetFireTime(1);
    provider.SetRunLoop(&other);
    EXPECT_EQ(loop.GetTimerCount(), 0);
    EXPECT_EQ(other.GetTimerCount(), 1);
    EXPECT_NE(fireDate, 0u);
    EXPECT_EQ(other.GetFireTime(1), fireDate);
    provider.SetRunLoop(&loop);
    EXPECT_EQ(loop.GetTimerCount(), 1);
  }
  EXPECT_EQ(loop.GetTimerCount(), 0);
}
