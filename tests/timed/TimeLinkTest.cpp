/*
 * Checks the link that makes a destination parameter follow a source by a linear glide of 250 ms.
 * A source change starts a glide from where the destination stands, ticks move it by the time that
 * has passed on the fake clock, and a gesture on the source is mirrored on the destination. If the
 * source lets go in mid-glide, the end of the gesture is held back until the glide is over. The
 * tests steer this by the order of value changes, captures and ticks.
 */
#include <gtest/gtest.h>

#include "datamodel/timed/CCaptureParamTimeLink.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;

// The link keeps pointers to the timer and both parameters, so it is declared last and destroyed
// before them.
class TimeLinkTest : public ::testing::Test {
 protected:
  OrvelTest::CFakeClock clock;
  OrvelTest::CClockScope scope{clock};
  OrvelTest::CTickingTimerProvider timer{clock};
  std::unique_ptr<CCaptureParam> source = OrvelTest::MakeRangeParam(0, 1, 0);
  std::unique_ptr<CCaptureParam> destination = OrvelTest::MakeRangeParam(0, 1, 0);
  CCaptureParamTimeLink link{&timer, source.get(), destination.get()};

  // The tests start from an enabled link with both values at 0, so enabling has nothing to glide
  // to.
  void SetUp() override { link.SetEnabled(true); }
};

TEST_F(TimeLinkTest, DestinationTakesTheElapsedFractionAtEachTickAndArrivesAt250ms) {
  EXPECT_EQ(timer.OnlyPeriod(), 50);
  source->SetValue(1);
  EXPECT_EQ(destination->GetValue(), 0);
  // A tick of 50 ms is a fifth of 250 ms, hence steps of 0.2. The change itself writes nothing;
  // the first step comes with the first tick.
  for (double expected : {0.2, 0.4, 0.6, 0.8, 1.0}) {
    timer.Tick();
    EXPECT_NEAR(destination->GetValue(), expected, 1e-12);
  }
  EXPECT_FALSE(link.IsGliding());
}

TEST_F(TimeLinkTest, TickTimesNeedNotMatchThePeriod) {
  source->SetValue(1);
  timer.Tick(30);
  // The step depends on the elapsed time, not on the number of ticks: 30 / 250 = 0.12. The next
  // tick brings the total to 260 ms, where the ratio has to stop at 1.
  EXPECT_NEAR(destination->GetValue(), 0.12, 1e-12);
  timer.Tick(230);  // past the end: exactly the target
  EXPECT_EQ(destination->GetValue(), 1);
  EXPECT_FALSE(link.IsGliding());
}

TEST_F(TimeLinkTest, ASourceChangeMidGlideRestartsFromTheCurrentValueWithAFullDuration) {
  source->SetValue(1);
  timer.Tick();
  timer.Tick();
  ASSERT_NEAR(destination->GetValue(), 0.4, 1e-12);
  source->SetValue(0);
  timer.Tick();
  // The new glide starts at 0.4 and heads for 0 with 250 ms ahead of it, so one tick takes off a
  // fifth: 0.4 * 0.8 = 0.32. Four more complete it.
  EXPECT_NEAR(destination->GetValue(), 0.32, 1e-12);
  for (int i = 0; i < 4; ++i) timer.Tick();
  EXPECT_EQ(destination->GetValue(), 0);
}

TEST_F(TimeLinkTest, DurationZeroWritesAtOnceAndCompletesAGlideUnderWay) {
  source->SetValue(1);
  timer.Tick();
  link.SetDuration(0);
  EXPECT_EQ(destination->GetValue(), 1);
  source->SetValue(0.3);
  EXPECT_EQ(destination->GetValue(), 0.3);
}

// A change made while the link is disabled is not passed on. Enabling compares the two again and
// glides over the difference in the usual time.
TEST_F(TimeLinkTest, EnablingGlidesToTheSource) {
  link.SetEnabled(false);
  source->SetValue(1);
  EXPECT_EQ(destination->GetValue(), 0);
  link.SetEnabled(true);
  timer.Tick(250);
  EXPECT_EQ(destination->GetValue(), 1);
}

TEST_F(TimeLinkTest, DisablingOrPausingDoesNotStopAGlideUnderWay) {
  source->SetValue(1);
  timer.Tick();
  link.Pause(true);
  link.SetEnabled(false);
  // With the first tick of 50 ms this makes 250 ms, the full glide.
  timer.Tick(200);
  EXPECT_EQ(destination->GetValue(), 1);
}

TEST_F(TimeLinkTest, TheDestinationsGestureEndsWithTheGlideNotWithTheSources) {
  EventCounter begun(destination->GetCaptureBegunEvent());
  EventCounter ended(destination->GetCaptureEndedEvent());
  source->BeginCapture();
  EXPECT_TRUE(destination->IsCaptured());
  source->SetValue(1);
  timer.Tick();
  timer.Tick();
  source->EndCapture();
  EXPECT_TRUE(destination->IsCaptured());
  EXPECT_TRUE(link.IsEndOfCapturePending());
  timer.Tick();
  timer.Tick();
  // Four ticks have passed and the destination stands at 0.8, so its gesture must still be open
  // although the source's has ended. The fifth tick arrives and closes it.
  EXPECT_TRUE(destination->IsCaptured());
  timer.Tick();
  EXPECT_EQ(destination->GetValue(), 1);
  EXPECT_FALSE(destination->IsCaptured());
  EXPECT_EQ(begun.Count(), 1);
  EXPECT_EQ(ended.Count(), 1);
}

// A new source gesture during a glide whose end of gesture is pending keeps the destination's one gesture open
// for the whole new gesture.
TEST_F(TimeLinkTest, ANewSourceGestureDuringTheGlideKeepsTheDestinationsGestureOpen) {
  EventCounter begun(destination->GetCaptureBegunEvent());
  source->BeginCapture();
  source->SetValue(1);
  source->EndCapture();
  timer.Tick();
  source->BeginCapture();
  // The new gesture takes back the pending end. Otherwise the arriving glide would close the
  // destination's gesture while the source is still held.
  EXPECT_FALSE(link.IsEndOfCapturePending());
  timer.Tick(250);
  EXPECT_TRUE(destination->IsCaptured());
  source->EndCapture();
  // No glide is under way any more, so the source's end passes straight through.
  EXPECT_FALSE(destination->IsCaptured());
  EXPECT_EQ(begun.Count(), 1);
}

// The destination clamps the target and never reaches it: the glide still ends at ratio 1 and releases the
// gesture it held, instead of leaving the host's gesture open for ever.
TEST_F(TimeLinkTest, AGlideToAClampedTargetEndsAndSendsThePendingEndOfGesture) {
  destination->GetInfo().SetMax(0.5);
  EventCounter ended(destination->GetCaptureEndedEvent());
  source->BeginCapture();
  source->SetValue(1);
  source->EndCapture();
  for (int i = 0; i < 5; ++i) timer.Tick();
  EXPECT_EQ(destination->GetValue(), 0.5);
  EXPECT_FALSE(link.IsGliding());
  EXPECT_FALSE(destination->IsCaptured());
  EXPECT_EQ(ended.Count(), 1);
  // One more tick after the end shows that it is not sent a second time.
  timer.Tick();
  EXPECT_EQ(ended.Count(), 1);
}

TEST_F(TimeLinkTest, ASourceValueEqualToTheDestinationsWritesNothingAndEndsAPendingGestureAtOnce) {
  EventCounter changed(destination->GetValueChangedEvent());
  source->BeginCapture();
  source->SetValue(1);
  timer.Tick();
  source->EndCapture();
  ASSERT_TRUE(destination->IsCaptured());
  // Someone else puts the destination where the source is going next.
  destination->SetValue(0.7);
  changed.Take();
  // The source now equals the destination, so there is nothing to glide to. The old glide towards
  // 1 must be dropped as well, or the next tick would move the destination away from 0.7.
  source->SetValue(0.7);
  EXPECT_FALSE(destination->IsCaptured());
  timer.Tick();
  EXPECT_EQ(changed.Count(), 0);
}

TEST_F(TimeLinkTest, RefreshTimeReregistersOnlyOnChangeAndNeverBelowOneMillisecond) {
  // The link has registered before this point, so the count is compared with its present value and
  // not with zero.
  const int adds = timer.adds;
  link.SetRefreshTime(50);
  EXPECT_EQ(timer.adds, adds);
  link.SetRefreshTime(100);
  EXPECT_EQ(timer.OnlyPeriod(), 100);
  for (int bad : {0, -1}) {
    link.SetRefreshTime(bad);
    EXPECT_EQ(link.GetRefreshTime(), 1);
    EXPECT_EQ(timer.OnlyPeriod(), 1);
  }
  link.SetRefreshTime(INT_MAX);
  EXPECT_EQ(timer.OnlyPeriod(), INT_MAX);
}

TEST_F(TimeLinkTest, HostileDurationsStayBounded) {
  link.SetDuration(-1);  // like 0: at once
  source->SetValue(1);
  EXPECT_EQ(destination->GetValue(), 1);
  link.SetDuration(INT_MAX);
  source->SetValue(0);
  timer.Tick(1000);
  // After one second of a glide of INT_MAX ms the ratio is about 0.0000005, so the destination has
  // hardly left 1. An overflow in the time arithmetic would show as a jump.
  EXPECT_GT(destination->GetValue(), 0.99);
  EXPECT_TRUE(link.IsGliding());
}

// Two periods are the fixture's link and this one, which registers even without a destination.
// Leaving the scope must take off its own tick and keep the other.
TEST_F(TimeLinkTest, TheTickLeavesTheTimerProviderWithTheLink) {
  {
    CCaptureParamTimeLink other(&timer, source.get(), nullptr);
    EXPECT_EQ(timer.periods.size(), 2u);
  }
  EXPECT_EQ(timer.periods.size(), 1u);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
