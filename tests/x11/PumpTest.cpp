// The GUI pump's budget: with many posted commands, each pump does what its time allows and leaves the
// rest, in order, to the next pumps. No server needed.
#include <gtest/gtest.h>

#include <vector>

#include "core/commands/ICommand.h"
#include "platform/runloop/CModalFiber.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"

namespace {

using namespace Orvel::GUI;

// Drives PumpGUI and RunModalLoop over a CRunLoop and counts what a round runs. The budget tests
// give the loop a clock that moves only when a command adds to it, so elapsed time is exact
// whatever the speed of the machine. The modal tests use the loop's default clock and timers:
// first a wait that blocks until a timer answers it, then waits inside a CModalFiber, where Run
// returns with the wait still pending and a Resume lets it go one round further.
class CFakeClock final : public IRunLoopClock {
 public:
  uint64_t NowNanoseconds() const override { return now; }
  uint64_t now = 1000;
};

class CTickCommand final : public Orvel::Core::ICommand {
 public:
  CTickCommand(CFakeClock& clock, std::vector<int>& order, int index) : mClock(clock), mOrder(order), mIndex(index) {}
  void Execute() override {
    // Moving the shared clock is what spends the pump's budget: time stands still between
    // commands.
    mClock.now += 100000;  // each command takes 0.1 ms
    mOrder.push_back(mIndex);
  }

 private:
  CFakeClock& mClock;
  std::vector<int>& mOrder;
  int mIndex;
};

TEST(GuiPump, EachPumpRunsWhatItsBudgetAllowsAndTheRestOnTheNextPumps) {
  CFakeClock clock;
  CRunLoop loop(&clock);
  std::vector<int> order;
  order.reserve(10000);
  for (int i = 0; i < 10000; ++i) loop.Post(new CTickCommand(clock, order, i), true);

  int pumps = 0;
  // The bound of 1000 keeps the loop finite; 10000 commands at 50 per pump need 200.
  while (loop.GetPostedCount() > 0 && pumps < 1000) {
    const size_t before = order.size();
    WindowSystem::PumpGUI(loop);
    ++pumps;
    // 5 ms of 0.1 ms commands: 50 per pump.
    ASSERT_EQ(order.size() - before, 50u) << "pump " << pumps;
  }
  EXPECT_EQ(pumps, 200);
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(order[i], i);
}

TEST(GuiPump, ACommandSlowerThanTheBudgetStillRuns) {
  CFakeClock clock;
  CRunLoop loop(&clock);
  std::vector<int> order;
  class CSlow final : public Orvel::Core::ICommand {
   public:
    explicit CSlow(CFakeClock& c) : clock(c) {}
    // Takes 20 ms, four times the budget, so one command uses up a whole pump. The first must
    // still run, or the queue would never shrink, and the second must wait for the next pump.
    void Execute() override { clock.now += 20000000; }
    CFakeClock& clock;
  };
  loop.Post(new CSlow(clock), true);
  loop.Post(new CSlow(clock), true);
  WindowSystem::PumpGUI(loop);
  EXPECT_EQ(loop.GetPostedCount(), 1);
  WindowSystem::PumpGUI(loop);
  EXPECT_EQ(loop.GetPostedCount(), 0);
}

TEST(GuiPump, AModalLoopPumpsUntilAnswered) {
  CRunLoop loop;
  bool answered = false;
  class CAnswer final : public Orvel::Core::ICommand {
   public:
    explicit CAnswer(bool& a) : flag(a) {}
    void Execute() override { flag = true; }
    bool& flag;
  } answer(answered);
  // Due 2 ms from now, in nanoseconds. Nothing else sets the flag, so the modal loop can end only
  // if it runs timers while it waits.
  loop.AddTimer(loop.Now() + 2000000, 0, &answer);
  WindowSystem::RunModalLoop(loop, [&] { return answered; });
  EXPECT_TRUE(answered);
}

class CCount final : public Orvel::Core::ICommand {
 public:
  void Execute() override { ++runs; }
  int runs = 0;
};

TEST(GuiPump, OnAFiberAModalLoopReturnsAtOnceAndEachResumePumpsOnce) {
  CRunLoop loop;
  CModalFiber fiber;
  CCount tick;
  // Due at every pump: each round of the wait runs it once.
  loop.AddTimer(loop.Now(), 1, &tick);
  bool answered = false;
  bool after = false;
  fiber.Run([&] {
    WindowSystem::RunModalLoop(loop, [&] { return answered; });
    // Reached only when RunModalLoop returns, so it shows whether the wait has ended or is merely
    // suspended.
    after = true;
  });
  EXPECT_TRUE(fiber.IsPending());
  EXPECT_EQ(tick.runs, 0) << "opening it pumps nothing: the host's call returns at once";
  for (int i = 0; i < 10; ++i) fiber.Resume();
  EXPECT_EQ(tick.runs, 10);
  EXPECT_FALSE(after);
  answered = true;
  fiber.Resume();
  EXPECT_TRUE(after);
  EXPECT_FALSE(fiber.IsPending());
}

TEST(GuiPump, OnAFiberACancelEndsTheModalLoopUnansweredWithoutPumping) {
  CRunLoop loop;
  CModalFiber fiber;
  CCount tick;
  loop.AddTimer(loop.Now(), 1, &tick);
  int rounds = 0;
  fiber.Run([&] {
    WindowSystem::RunModalLoop(loop, [&] {
      ++rounds;
      return false;
    });
  });
  fiber.Resume();
  const int pumped = tick.runs;
  fiber.Cancel();
  EXPECT_FALSE(fiber.IsPending());
  EXPECT_EQ(tick.runs, pumped);
  // The condition was asked once on opening and once on the Resume; Cancel has to unwind the wait
  // without asking a third time.
  EXPECT_EQ(rounds, 2);
}

}  // namespace
