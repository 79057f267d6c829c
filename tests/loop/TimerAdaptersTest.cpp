/*
 * Covers the helpers that sit between a timer source and the thread where work should run. Most
 * tests use a provider ticked by hand and an invoker that holds its calls until RunAll, so a tick,
 * the post it causes and the run of that post can be checked one by one. The last two use
 * CThreadedTimer, which ticks without the test's help, and therefore wait on conditions instead of
 * counting ticks.
 */
#include "core/loop/CMessageLoop.h"
#include "core/loop/CThreadInvokerSerializer.h"
#include "core/loop/CThreadedTimer.h"
#include "core/loop/CTimerCommandAdapter.h"
#include "core/loop/CTimerWithThreadSynchronization.h"

#include "tests/loop/LoopTestUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvel::System;
using LoopTest::CFnCommand;
using LoopTest::CManualTimerProvider;
using LoopTest::CQueueInvoker;
using LoopTest::WaitFor;

TEST(ThreadInvokerSerializer, RunsEveryQueuedCallInOrderOnTheNextTick) {
  CManualTimerProvider provider;
  CQueueInvoker wrapped;
  CThreadInvokerSerializer serializer(&wrapped, &provider, 50);
  std::vector<int> order;
  // i is captured by value because the commands run long after this loop has ended.
  for (int i = 0; i < 10; ++i) serializer.InvokeAsync(new CFnCommand([&order, i] { order.push_back(i); }), true);
  serializer.InvokeAsync(new CFnCommand([&] {
                           // A call queued by a call runs in the same tick.
                           serializer.InvokeAsync(new CFnCommand([&] { order.push_back(99); }), true);
                         }),
                         true);

  provider.TickAll();  // not registered yet: nothing runs
  EXPECT_TRUE(order.empty());

  serializer.Register();
  EXPECT_EQ(provider.periods.at(&serializer), 50);
  provider.TickAll();
  // 99 comes last: it joined the queue while the tick was already working through it, and the same
  // tick went on to run it.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99}));

  // A refresh time set while registered takes effect at once: the provider now holds the
  // serializer at 20 instead of 50.
  serializer.SetRefreshTime(20);
  EXPECT_EQ(provider.periods.at(&serializer), 20);
  serializer.Unregister();
  EXPECT_TRUE(provider.periods.empty());
}

TEST(ThreadInvokerSerializer, ClearDeletesQueuedCallsUnrun) {
  CManualTimerProvider provider;
  CQueueInvoker wrapped;
  CThreadInvokerSerializer serializer(&wrapped, &provider, 50);
  std::atomic<bool> ran{false}, deleted{false};
  serializer.InvokeAsync(new CFnCommand([&] { ran = true; }, &deleted), true);
  // Registered before the clear, so the tick below does reach the serializer and finds an empty
  // queue.
  serializer.Register();
  serializer.Clear();
  provider.TickAll();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(deleted);
}

TEST(ThreadInvokerSerializer, DestroyedWhileRegisteredLeavesNoTimerBehind) {
  CManualTimerProvider provider;
  CQueueInvoker wrapped;
  {
    CThreadInvokerSerializer serializer(&wrapped, &provider, 50);
    serializer.Register();
  }
  EXPECT_TRUE(provider.periods.empty());
}

TEST(TimerCommandAdapter, CoalescesABurstIntoOneRunPerTick) {
  CManualTimerProvider provider;
  int runs = 0;
  CTimerCommandAdapter adapter(&provider, new CFnCommand([&] { ++runs; }), true);
  ASSERT_EQ(provider.periods.size(), 1u);
  EXPECT_EQ(provider.periods.begin()->second, 50);
  // Execute only marks the command as wanted. Five calls before a tick give one run, and the
  // second tick, with no new call, gives none.
  for (int i = 0; i < 5; ++i) adapter.Execute();
  provider.TickAll();
  provider.TickAll();
  EXPECT_EQ(runs, 1);

  adapter.SetRefreshTime(20);
  // Still a single entry: the adapter moved its registration to the new period and did not add a
  // second one.
  ASSERT_EQ(provider.periods.size(), 1u);
  EXPECT_EQ(provider.periods.begin()->second, 20);
  EXPECT_EQ(adapter.GetRefreshTime(), 20);
  adapter.Execute();
  provider.TickAll();
  EXPECT_EQ(runs, 2);
}

TEST(TimerWithThreadSynchronization, SkipsSixteenTicksWhileAPostIsPending) {
  CManualTimerProvider provider;
  CQueueInvoker invoker;
  CTimerWithThreadSynchronization timer(&provider, &invoker);
  int runs = 0;
  CFnCommand target([&] { ++runs; });
  timer.AddTimer(50, &target);

  std::vector<int> postedAt;
  for (int tick = 1; tick <= 40; ++tick) {
    // A larger count after the tick means that this tick posted; the invoker is not run inside the
    // loop, so the count cannot fall.
    const size_t before = invoker.Pending();
    provider.TickAll();
    if (invoker.Pending() > before) postedAt.push_back(tick);
  }
  // The post from tick 1 stays pending, so ticks 2 to 17 are skipped and 18 posts again; in the
  // same way 19 to 34 are skipped before 35.
  EXPECT_EQ(postedAt, (std::vector<int>{1, 18, 35}));

  // Once the invoker thread catches up, the next tick posts again.
  invoker.RunAll();
  EXPECT_EQ(runs, 3);
  provider.TickAll();
  EXPECT_EQ(invoker.Pending(), 1u);
  invoker.RunAll();
  EXPECT_EQ(runs, 4);
  timer.RemoveTimer(&target, false);
}

TEST(TimerWithThreadSynchronization, PostedTickOfRemovedTargetDoesNothing) {
  CManualTimerProvider provider;
  CQueueInvoker invoker;
  CTimerWithThreadSynchronization timer(&provider, &invoker);
  int runs = 0;
  auto* target = new CFnCommand([&] { ++runs; });
  timer.AddTimer(50, target);
  provider.TickAll();
  // The tick is already queued when its target is removed, so the posted call must find out that
  // the target is gone before running it.
  timer.RemoveTimer(target, true);
  EXPECT_TRUE(provider.periods.empty());
  invoker.RunAll();
  EXPECT_EQ(runs, 0);
}

TEST(TimerWithThreadSynchronization, PostedTicksOutlivingTheTimerDoNothing) {
  // Declared outside the block so that the queued ticks outlive the timer that posted them.
  CQueueInvoker invoker;
  int runs = 0;
  CFnCommand target([&] { ++runs; });
  {
    CThreadedTimer timer(&invoker, true);
    timer.AddTimer(5, &target);
    ASSERT_TRUE(WaitFor([&] { return invoker.Pending() >= 1; }));
  }
  invoker.RunAll();  // the posted tick of a destroyed timer: clean under ASan, runs nothing
  EXPECT_EQ(runs, 0);
}

TEST(ThreadedTimer, TicksArriveOnTheInvokerThreadWhileEnabled) {
  CMessageLoop gui;
  gui.Start();
  std::atomic<int> ticks{0};
  std::atomic<bool> wrongThread{false};
  CFnCommand target([&] {
    if (!gui.IsLoopThread()) wrongThread = true;
    ++ticks;
  });
  CThreadedTimer timer(&gui, true);
  int enableEvents = 0;
  CFnCommand onEnable([&] { ++enableEvents; });
  timer.GetEnableChangedEvent()->AddListener(&onEnable);
  // Adds the target on the loop thread, the same one that runs the ticks, and returns once that is
  // done.
  gui.InvokeSync(new CFnCommand([&] { timer.AddTimer(10, &target); }), true);
  ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }));

  timer.SetEnabled(false);
  timer.SetEnabled(false);
  LoopTest::Drain(gui);  // lets ticks already posted run
  const int stopped = ticks;
  // Six periods of 10 ms, enough for further ticks to show up if the timer were still running.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(ticks, stopped);

  timer.SetEnabled(true);
  EXPECT_TRUE(WaitFor([&] { return ticks >= stopped + 2; }));
  // One event for disabling and one for enabling; the second SetEnabled(false) changed nothing and
  // raised none.
  EXPECT_EQ(enableEvents, 2);
  EXPECT_FALSE(wrongThread);
  gui.InvokeSync(new CFnCommand([&] { timer.RemoveTimer(&target, false); }), true);
  // onEnable is destroyed before timer, being declared after it, so the event must not keep a
  // pointer to it.
  timer.GetEnableChangedEvent()->RemoveAllListener(&onEnable);
}
