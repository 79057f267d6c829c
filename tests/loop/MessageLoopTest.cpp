/*
 * Runs a real CMessageLoop thread against the test thread and checks the order of calls, stopping,
 * destruction, timers and the number of wake-ups. Commands post entries, counts or flags, and the
 * test waits for those with WaitFor, CEvent or Drain rather than trusting to timing where it can.
 * To fix an order, a test first holds the loop inside a command, queues what it needs and then
 * releases it. The loop is often declared before the objects its commands refer to, which
 * therefore die first, so such commands must have run or been removed by the end of the test.
 */
#include "core/loop/CMessageLoop.h"

#include "core/threads/CEvent.h"
#include "tests/loop/LoopTestUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Orvel::System;
using LoopTest::CFnCommand;
using LoopTest::WaitFor;
using Clock = std::chrono::steady_clock;

namespace {

// Filled on the loop thread and read by the test thread, hence the mutex. Get returns a copy, so
// comparing needs no lock.
struct Journal {
  void Add(const std::string& entry) {
    std::lock_guard<std::mutex> lock(mutex);
    entries.push_back(entry);
  }
  std::vector<std::string> Get() {
    std::lock_guard<std::mutex> lock(mutex);
    return entries;
  }
  std::mutex mutex;
  std::vector<std::string> entries;
};

// The entry is captured by value because the command runs after this function has returned; the
// journal is captured by reference and must outlive it. The caller passes the result on as owned.
CFnCommand* Note(Journal& journal, const std::string& entry) {
  return new CFnCommand([&journal, entry] { journal.Add(entry); });
}

// Holds the loop thread inside a command until released.
void BlockLoop(CMessageLoop& loop, CEvent& entered, CEvent& release) {
  // The command keeps referring to both events after this function returns, so they must live
  // until it has been released and has finished.
  loop.InvokeAsync(new CFnCommand([&] {
                     entered.Set();
                     release.Wait(-1);
                   }),
                   true);
  // Once this returns, the blocking command has left the queue and later calls pile up behind it.
  entered.Wait(-1);
}

}  // namespace

TEST(MessageLoop, SyncCallsOvertakeQueuedAsyncCalls) {
  CMessageLoop loop;
  loop.Start();
  Journal journal;
  CEvent entered, release;
  BlockLoop(loop, entered, release);
  loop.InvokeAsync(Note(journal, "first"), true);
  loop.InvokeAsync(Note(journal, "second"), true);
  loop.InvokeAsync(Note(journal, "third"), true);
  // Needs a thread of its own, since the call returns only after the loop, which is still held,
  // has dealt with it.
  std::thread caller([&] { EXPECT_TRUE(loop.InvokeSync(Note(journal, "sync"), true)); });
  // Three asynchronous calls and the synchronous one. Releasing the loop earlier could let it run
  // the others before the synchronous call arrived.
  ASSERT_TRUE(WaitFor([&] { return loop.GetQueuedCallCount() == 4; }));
  release.Set();
  caller.join();
  // The join only proves that the synchronous call has run; the other three may still be queued.
  LoopTest::Drain(loop);
  EXPECT_EQ(journal.Get(), (std::vector<std::string>{"sync", "first", "second", "third"}));
}

TEST(MessageLoop, SyncCallFromLoopThreadRunsInline) {
  CMessageLoop loop;
  loop.Start();
  Journal journal;
  loop.InvokeAsync(new CFnCommand([&] {
                     journal.Add("before");
                     // Waiting in the queue would never end here, since the thread that should run
                     // the call is the one waiting.
                     EXPECT_TRUE(loop.InvokeSync(Note(journal, "inline"), true));
                     journal.Add("after");
                   }),
                   true);
  LoopTest::Drain(loop);
  EXPECT_EQ(journal.Get(), (std::vector<std::string>{"before", "inline", "after"}));
}

TEST(MessageLoop, StopInsideCommandEndsLoopAndKeepsQueuedCalls) {
  CMessageLoop loop;
  loop.Start();
  Journal journal;
  CEvent entered, release;
  // Holds the loop so that the stopper and the call behind it are both queued before either runs.
  BlockLoop(loop, entered, release);
  loop.InvokeAsync(new CFnCommand([&] {
                     loop.Stop();  // returns at once on the loop thread
                     journal.Add("stopper");
                   }),
                   true);
  loop.InvokeAsync(Note(journal, "queued"), true);
  release.Set();
  ASSERT_TRUE(WaitFor([&] { return !loop.IsRunning(); }));
  EXPECT_EQ(journal.Get(), (std::vector<std::string>{"stopper"}));

  // The call left in the queue survives the stop and runs once the loop is started again.
  loop.Start();
  EXPECT_TRUE(WaitFor([&] { return journal.Get().size() == 2; }));
  EXPECT_EQ(journal.Get(), (std::vector<std::string>{"stopper", "queued"}));
}

TEST(MessageLoop, ALoopStoppedOrDestroyedBeforeItsThreadIsScheduledEndsCleanly) {
  // Start returns before the thread runs: whatever comes at once must neither hang nor be lost.
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    // Declared before the loop, so it outlives any command that still counts.
    std::atomic<int> ran{0};
    auto loop = std::make_unique<CMessageLoop>();
    ASSERT_TRUE(loop->Start());
    EXPECT_TRUE(loop->IsRunning());
    // Whether this runs before a stop or a destruction depends on scheduling, so the first two
    // cases do not check the count.
    loop->InvokeAsync(new CFnCommand([&] { ++ran; }), true);
    switch (round % 3) {
      case 0:
        loop->Stop();
        EXPECT_FALSE(loop->IsRunning());
        break;
      case 1:
        loop.reset();
        break;
      default:
        EXPECT_TRUE(loop->InvokeSync(new CFnCommand([&] { ++ran; }), true));
        // The synchronous call may overtake the one queued before it, so only one run is certain
        // until the drain.
        EXPECT_GE(ran.load(), 1);
        LoopTest::Drain(*loop);
        EXPECT_EQ(ran.load(), 2);
        break;
    }
    loop.reset();
  }
}

TEST(MessageLoop, SyncCallToLoopThatIsNotRunningReturnsAtOnce) {
  for (bool everStarted : {false, true}) {
    SCOPED_TRACE(everStarted ? "stopped" : "never started");
    CMessageLoop loop;
    if (everStarted) {
      loop.Start();
      loop.Stop();
    }
    std::atomic<bool> ran{false}, deleted{false};
    const auto start = Clock::now();
    // The command is owned by the call, so it must be deleted even though it is refused and never
    // runs.
    EXPECT_FALSE(loop.InvokeSync(new CFnCommand([&] { ran = true; }, &deleted), true));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(deleted);
  }
}

TEST(MessageLoop, WaitingSyncCallerIsReleasedWhenLoopStopsOrDies) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "stopped");
    // On the heap because the destroying round deletes it while the caller is still waiting, and
    // the other round only after the caller has returned.
    auto* loop = new CMessageLoop;
    loop->Start();
    CEvent entered, release;
    // Holds the loop until the synchronous call below is queued behind it; then stops it from inside, or
    // waits to be released while the destructor waits for the loop thread.
    loop->InvokeAsync(new CFnCommand([&] {
                        entered.Set();
                        WaitFor([&] { return loop->GetQueuedCallCount() == 1; });
                        if (destroy)
                          release.Wait(-1);
                        else
                          loop->Stop();
                      }),
                      true);
    entered.Wait(-1);
    std::atomic<bool> ran{false}, deleted{false};
    bool result = true;
    std::thread caller([&] { result = loop->InvokeSync(new CFnCommand([&] { ran = true; }, &deleted), true); });
    if (destroy) {
      // The destructor must find the caller already waiting, otherwise the round would test a call
      // made too late.
      ASSERT_TRUE(WaitFor([&] { return loop->GetQueuedCallCount() == 1; }));
      // Another thread has to release the loop, because the delete below blocks this one. The
      // pause of 200 ms gives the destructor time to begin first.
      std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release.Set();
      });
      delete loop;
      releaser.join();
    }
    // After the join the result can be read without a race.
    caller.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(deleted);
    if (!destroy) delete loop;
  }
}

TEST(MessageLoop, DestroyDiscardsQueuedCallsUnrun) {
  std::atomic<bool> ran{false}, deleted{false};
  {
    CMessageLoop loop;
    // The loop was never started, so its destructor is what deletes the queued command.
    loop.InvokeAsync(new CFnCommand([&] { ran = true; }, &deleted), true);
  }
  EXPECT_FALSE(ran);
  EXPECT_TRUE(deleted);
}

TEST(MessageLoop, AddingTimerAgainChangesItsPeriod) {
  CMessageLoop loop;
  loop.Start();
  std::atomic<int> ticks{0};
  CFnCommand target([&] { ++ticks; });
  // A period of 100 seconds cannot tick within WaitFor's 5 second limit, so the ticks must come
  // from the second period.
  loop.AddTimer(100000, &target);
  loop.AddTimer(20, &target);
  EXPECT_TRUE(WaitFor([&] { return ticks >= 3; }));
  // The target is on the stack, so it is not handed over for deletion, and it must be removed
  // before it goes out of scope.
  loop.RemoveTimer(&target, false);
}

TEST(MessageLoop, SlowTickIsNotMadeUpAndTicksNeverOverlap) {
  CMessageLoop loop;
  loop.Start();
  std::mutex mutex;
  std::vector<Clock::time_point> starts;
  std::atomic<int> inside{0}, maxInside{0};
  CFnCommand target([&] {
    // A second tick entering before the first has left would make this 2.
    const int now = ++inside;
    if (now > maxInside) maxInside = now;
    size_t count;
    {
      std::lock_guard<std::mutex> lock(mutex);
      starts.push_back(Clock::now());
      count = starts.size();
    }
    if (count == 2) std::this_thread::sleep_for(std::chrono::milliseconds(120));  // six periods
    --inside;
  });
  loop.AddTimer(20, &target);
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return starts.size() >= 6;
  }));
  // Called without holding the mutex: removal waits for a running tick, and that tick may need the
  // mutex to finish.
  loop.RemoveTimer(&target, false);
  std::lock_guard<std::mutex> lock(mutex);
  // Each period runs from the start of the previous tick; made-up periods would come back to back after the slow
  // tick. The span of the three ticks after it is three periods (60 ms), less however late a loaded machine let one
  // tick read the clock, which shortens one gap and lengthens the next: a span, not each gap, stays true under load.
  EXPECT_GE(starts[1] - starts[0], std::chrono::milliseconds(5));
  // Index 2 is the first tick after the slow one, so the span leaves the long gap out.
  EXPECT_GE(starts[5] - starts[2], std::chrono::milliseconds(30));
  EXPECT_EQ(maxInside, 1);
}

TEST(MessageLoop, TimerRemovedInsideItsOwnTickIsNotCalledAgain) {
  CMessageLoop loop;
  loop.Start();
  std::atomic<int> ticks{0};
  // Declared separately so that the lambda can refer to the command it belongs to. It is assigned
  // before the timer starts.
  CFnCommand* target = nullptr;
  target = new CFnCommand([&] {
    ++ticks;
    // Not deleted here, since that would destroy the function while it is running.
    loop.RemoveTimer(target, false);
  });
  loop.AddTimer(10, target);
  ASSERT_TRUE(WaitFor([&] { return ticks >= 1; }));
  // Six periods, time enough for a further tick to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(ticks, 1);
  // The count rises before the tick ends, so the drain makes sure the command has returned before
  // it is deleted.
  LoopTest::Drain(loop);
  delete target;
}

TEST(MessageLoop, RemoveTimerFromAnotherThreadWaitsForRunningTick) {
  CMessageLoop loop;
  loop.Start();
  CEvent entered;
  std::atomic<bool> finished{false};
  auto* target = new CFnCommand([&] {
    entered.Set();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = true;
  });
  loop.AddTimer(10, target);
  // From here a tick is under way, with 50 ms of sleep before it sets the flag.
  entered.Wait(-1);
  loop.RemoveTimer(target, true);  // deletes the target: the tick must be over
  EXPECT_TRUE(finished);
}

TEST(MessageLoop, QuietLoopWakesOnlyForItsTimersAndCalls) {
  struct Case {
    std::vector<int> periods;
    int calls;  // asynchronous calls posted during the quiet second
  };
  // The engine's timers, a fast one, periods that never line up, no timer at all, and calls among timers.
  const std::vector<Case> cases = {{{50, 100}, 0}, {{1}, 0}, {{3, 7, 10}, 0}, {{}, 0}, {{50}, 5}};
  std::vector<std::unique_ptr<CMessageLoop>> loops;
  // Destroyed before the loops, so the timers must be removed at the end of the test while their
  // targets still exist.
  std::vector<std::unique_ptr<CFnCommand>> targets;
  std::vector<CMessageLoop::Counters> before;
  for (const Case& c : cases) {
    loops.push_back(std::make_unique<CMessageLoop>());
    loops.back()->Start();
    // Start does not wait for the thread: a call that returns shows it up and past its first wake-up.
    loops.back()->InvokeSync(new CFnCommand([] {}), true);
    for (int period : c.periods) {
      targets.push_back(std::make_unique<CFnCommand>([] {}));
      loops.back()->AddTimer(period, targets.back().get());
    }
  }
  // Taken after the setup, so the wake-ups caused by starting loops and adding timers are mostly
  // left out.
  for (auto& loop : loops) before.push_back(loop->GetCounters());
  // Ten steps of 100 ms make up the second. The case with five calls posts them in steps 0 to 4,
  // which leaves the rest of the time for them to run.
  for (int step = 0; step < 10; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (size_t i = 0; i < cases.size(); ++i)
      if (step < cases[i].calls) loops[i]->InvokeAsync(new CFnCommand([] {}), true);
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const CMessageLoop::Counters after = loops[i]->GetCounters();
    const uint64_t wakeUps = after.wakeUps - before[i].wakeUps;
    const uint64_t ticks = after.timerTicks - before[i].timerTicks;
    const uint64_t messages = after.messages - before[i].messages;
    EXPECT_EQ(after.zeroLengthWaits, before[i].zeroLengthWaits) << "case " << i;
    // Every wake-up must be accounted for by a tick or a message. It is an upper bound because one
    // wake-up can serve several timers that are due together, and the extra one allows for a
    // reading taken between a wake-up and its tick.
    EXPECT_LE(wakeUps, ticks + messages + 1) << "case " << i << ": " << ticks << " ticks, " << messages << " messages";
    EXPECT_EQ(messages, static_cast<uint64_t>(cases[i].calls)) << "case " << i;
    if (cases[i].periods.empty()) {
      // Without timers the match is exact: a loop with no calls must not wake at all.
      EXPECT_EQ(wakeUps, static_cast<uint64_t>(cases[i].calls)) << "case " << i;
    } else {
      EXPECT_GT(ticks, 0u) << "case " << i;
    }
  }
  for (size_t i = 0; i < loops.size(); ++i) loops[i]->Stop();
  // Targets were added case by case and period by period, so one running index in the same order
  // pairs each with its loop.
  size_t next = 0;
  for (size_t i = 0; i < cases.size(); ++i)
    for (size_t k = 0; k < cases[i].periods.size(); ++k) loops[i]->RemoveTimer(targets[next++].get(), false);
}
