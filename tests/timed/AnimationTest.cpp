/*
 * Checks that a value written to the animator glides to the parameter behind it, while a change
 * made on that parameter comes back to the animator at once. Time is a fake clock moved by the
 * timer's Tick, so the tests choose how much of the 250 ms glide has passed. Disabling, a zero
 * duration, pausing, reconnecting and gestures are tried at rest or in mid-glide.
 */
#include <gtest/gtest.h>

#include "datamodel/timed/CCaptureParamAnimation.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;

// The order of the members matters: the animator holds pointers to the timer and the parameter, so
// it comes last and is destroyed first.
class AnimationTest : public ::testing::Test {
 protected:
  OrvelTest::CFakeClock clock;
  OrvelTest::CClockScope scope{clock};
  OrvelTest::CTickingTimerProvider timer{clock};
  std::unique_ptr<CCaptureParam> animated = OrvelTest::MakeRangeParam(0, 1, 0.2);
  CCaptureParamAnimation animator{&timer, animated.get()};
};

TEST_F(AnimationTest, AWrittenValueGlidesToTheAnimatedParameter) {
  animator.SetValue(0.8);
  EXPECT_EQ(animator.GetValue(), 0.8);
  EXPECT_EQ(animated->GetValue(), 0.2);
  // The way from 0.2 to 0.8 is 0.6 long and a tick covers a fifth of it: 0.32 after the first,
  // 0.68 after the fourth. The fifth must land on the target exactly.
  for (double fraction : {0.2, 0.4, 0.6, 0.8}) {
    timer.Tick();
    EXPECT_NEAR(animated->GetValue(), 0.2 + 0.6 * fraction, 1e-12);
    EXPECT_EQ(animator.GetValue(), 0.8);  // the glide's own steps are not copied back
  }
  timer.Tick();
  EXPECT_EQ(animated->GetValue(), 0.8);
}

TEST_F(AnimationTest, OutsideChangesAreCopiedAtOnceWithoutAGlide) {
  EventCounter changed(animated->GetValueChangedEvent());
  animated->SetValue(0.5);
  EXPECT_EQ(animator.GetValue(), 0.5);
  changed.Take();
  // 300 ms is longer than a full glide, so one started by mistake would have written by now.
  timer.Tick(300);
  EXPECT_EQ(changed.Count(), 0);
}

TEST_F(AnimationTest, DisablingMidGlideJumpsToTheTargetAndNotifiesOnce) {
  EventCounter enableChanged(*animator.GetEnableChangedEvent());
  animator.SetValue(0.8);
  timer.Tick();
  animator.SetEnabled(false);
  EXPECT_EQ(animated->GetValue(), 0.8);
  EXPECT_EQ(enableChanged.Count(), 1);
  animator.SetValue(0.4);  // disabled: at once
  EXPECT_EQ(animated->GetValue(), 0.4);
  animator.SetEnabled(true);
  animator.SetEnabled(true);
  // One change for disabling and one for enabling; the repeated enable does not count.
  EXPECT_EQ(enableChanged.Count(), 2);
  animator.SetValue(0.9);
  // Enabled again, the animator waits for a tick before it moves the parameter.
  EXPECT_EQ(animated->GetValue(), 0.4);
}

TEST_F(AnimationTest, DurationZeroWhileGlidingJumps) {
  animator.SetValue(0.8);
  timer.Tick();
  animator.SetDuration(0);
  EXPECT_EQ(animated->GetValue(), 0.8);
}

TEST_F(AnimationTest, ConnectTakesTheValueAndDescriptionWithoutGliding) {
  auto other = OrvelTest::MakeRangeParam(0, 2, 0.7);
  other->GetInfo().SetName("Gain");
  animator.Connect(*other);
  EXPECT_EQ(animator.GetValue(), 0.7);
  EXPECT_STREQ(animator.GetInfo().GetName(), "Gain");
  EXPECT_EQ(animator.GetInfo().GetMax(), 2);
  timer.Tick(300);
  EXPECT_EQ(other->GetValue(), 0.7);
  // The first parameter is no longer followed.
  animated->SetValue(0.1);
  EXPECT_EQ(animator.GetValue(), 0.7);
  other->GetInfo().SetName("Level");
  EXPECT_STREQ(animator.GetInfo().GetName(), "Level");
  animator.Disconnect();  // before the parameter goes
}

TEST_F(AnimationTest, AGestureOnTheAnimatorLastsOnTheAnimatedParameterUntilTheGlideArrives) {
  animator.BeginCapture();
  EXPECT_TRUE(animated->IsCaptured());
  animator.SetValue(0.8);
  animator.EndCapture();
  EXPECT_TRUE(animated->IsCaptured());
  timer.Tick(250);
  EXPECT_FALSE(animated->IsCaptured());
}

TEST_F(AnimationTest, RefreshTimeAndPause) {
  animator.SetRefreshTime(0);
  EXPECT_EQ(animator.GetRefreshTime(), 1);
  animator.Pause(true);
  animator.SetValue(0.8);
  timer.Tick(300);
  EXPECT_EQ(animated->GetValue(), 0.2);
  animator.Pause(false);  // resuming carries the animator's value
  timer.Tick(300);
  EXPECT_EQ(animated->GetValue(), 0.8);
}

TEST_F(AnimationTest, AfterDisconnectNothingMoves) {
  animator.Disconnect();
  animator.SetValue(0.9);
  timer.Tick(300);
  EXPECT_EQ(animated->GetValue(), 0.2);
  animated->SetValue(0.3);
  EXPECT_EQ(animator.GetValue(), 0.9);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
