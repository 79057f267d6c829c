/*
 * Checks the two recorders that turn a changing source into a function of time: one samples a
 * parameter into a curve, the other samples a curve into a surface. On a timer tick they store the
 * source's present value in a ring, and reading at a negative time in seconds looks back from now,
 * with interpolation between records. The ring's length follows from the duration and the refresh
 * time. The timer and clock are fakes, so a record is made when a test ticks.
 */
#include <climits>

#include <gtest/gtest.h>

#include "datamodel/timed/CCurveFromParamOverTime.h"
#include "datamodel/timed/TimedLimits.h"
#include "math/formula/FormulaBuilders.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;

// The parameter runs from 0 to 10, starts at 1 and has the default 0.5, so a recorded start can be
// told from a history that is still empty.
class HistoryTest : public ::testing::Test {
 protected:
  OrvelTest::CFakeClock clock;
  OrvelTest::CClockScope scope{clock};
  OrvelTest::CTickingTimerProvider timer{clock};
  std::unique_ptr<CCaptureParam> param = OrvelTest::MakeRangeParam(0, 10, 1, 0.5);
  CCaptureCurve curve;
};

// Now is 0 and the past is negative, so min is minus the duration in seconds: 10000 ms gives -10.
void ExpectTimeAxis(const IConstParamInfo& x, double min) {
  EXPECT_STREQ(x.GetName(), "time");
  EXPECT_STREQ(x.GetUnit(), "s");
  EXPECT_EQ(x.GetType(), 2);
  EXPECT_DOUBLE_EQ(x.GetMin(), min);
  EXPECT_EQ(x.GetMax(), 0);
}

// The lengths are the number of periods rounded up to a power of two: 10000 / 50 = 200 gives 256,
// and 10000 / 100 = 100 gives 128.
TEST_F(HistoryTest, DefaultsGiveRingsOf256And128OverTenSeconds) {
  CCurveFromParamOverTime history(param.get(), timer);
  CCaptureSurfaceFromCurveOverTime surface(&curve, timer);
  EXPECT_EQ(history.GetHistory().GetRingLength(), 256);
  EXPECT_EQ(history.GetRefreshTime(), 50);
  ExpectTimeAxis(history.GetInfo().GetXInfo(), -10);
  EXPECT_EQ(surface.GetHistory().GetRingLength(), 128);
  EXPECT_EQ(surface.GetRefreshTime(), 100);
  ExpectTimeAxis(surface.GetInfo().GetXInfo(), -10);
}

TEST_F(HistoryTest, TicksRecordTheParameterAsAFunctionOfTime) {
  CCurveFromParamOverTime history(param.get(), timer);
  EventCounter changed(history.GetValueChangedEvent());
  EXPECT_EQ(history.GetValue().GetValue(-1), 0.5);  // empty: the source's default
  EXPECT_STREQ(history.GetInfo().GetYInfo().GetUnit(), param->GetInfo().GetUnit());
  timer.Tick();
  param->SetValue(3);
  timer.Tick();
  EXPECT_EQ(changed.Count(), 2);
  EXPECT_EQ(history.GetValue().GetValue(0), 3);
  // The records are 1 and then 3, 50 ms apart. Half a period back lies midway between them, at 2,
  // and a full period back is the first record.
  EXPECT_NEAR(history.GetValue().GetValue(-0.025), 2, 1e-5);
  EXPECT_NEAR(history.GetValue().GetValue(-0.05), 1, 1e-5);
}

TEST_F(HistoryTest, ANewDurationEmptiesTheHistoryAndSetsTheAxis) {
  CCurveFromParamOverTime history(param.get(), timer);
  EventCounter changed(history.GetValueChangedEvent());
  timer.Tick();
  history.SetDuration(5000);
  ExpectTimeAxis(history.GetInfo().GetXInfo(), -5);
  EXPECT_EQ(history.GetHistory().GetPointsCount(), 0);
  EXPECT_EQ(changed.Take(), 1);  // the tick only: the curve does not notify a new duration
  timer.Tick();
  EXPECT_EQ(history.GetHistory().GetPointsCount(), 1);
}

TEST_F(HistoryTest, PausedOrDisconnectedRecordsAndNotifiesNothing) {
  CCurveFromParamOverTime history(param.get(), timer);
  CCaptureSurfaceFromCurveOverTime surface(&curve, timer);
  EventCounter curveChanged(history.GetValueChangedEvent());
  EventCounter surfaceChanged(surface.GetValueChangedEvent());
  history.SetPaused(true);
  surface.SetPaused(true);
  timer.Tick(100);
  EXPECT_EQ(curveChanged.Count() + surfaceChanged.Count(), 0);
  // Recording is resumed before the source is taken away, so the silence of the later tick comes
  // from the disconnect and not from the pause.
  history.SetPaused(false);
  surface.SetPaused(false);
  history.Disconnect();
  surface.Disconnect();
  EXPECT_EQ(curveChanged.Count(), 0);
  // The two differ here: by this point the surface has sent one notification and the curve none.
  EXPECT_EQ(surfaceChanged.Count(), 1);
  timer.Tick(100);
  EXPECT_EQ(history.GetHistory().GetPointsCount(), 0);
  EXPECT_EQ(surfaceChanged.Count(), 1);
}

TEST_F(HistoryTest, TheSurfaceRecordsClonesOfTheCurve) {
  std::unique_ptr<Math::IFunction> twice(CreateFunctionFromFormula("2*x", "x"));
  curve.SetValue(*twice);
  CCaptureSurfaceFromCurveOverTime surface(&curve, timer);
  timer.Tick(100);
  std::unique_ptr<Math::IFunction> thrice(CreateFunctionFromFormula("3*x", "x"));
  curve.SetValue(*thrice);
  timer.Tick(100);
  EXPECT_EQ(surface.GetValue().GetValue(0, 2), 6);
  // At y = 2 the older record gives 4 and the newer one 6. Had the surface kept a reference to the
  // curve instead of a clone, the older time would read 6 as well.
  EXPECT_NEAR(surface.GetValue().GetValue(-0.1, 2), 4, 1e-5);
  EXPECT_EQ(surface.GetValue().GetValue(-5, 2), 0);  // before the first record: the y default
}

// The source is in a gesture while the tick records it, yet the history neither reports a capture
// nor fires the event.
TEST_F(HistoryTest, GesturesOfTheSourceNeverShow) {
  CCurveFromParamOverTime history(param.get(), timer);
  EventCounter begun(history.GetCaptureBegunEvent());
  param->BeginCapture();
  timer.Tick();
  EXPECT_FALSE(history.IsCaptured());
  EXPECT_EQ(begun.Count(), 0);
}

// The first two fields are what is asked for, the others what must be read back once the limits
// have been applied.
struct PeriodCase {
  int refreshMs;
  int durationMs;
  int refreshRead;
  int curveRing;
  int surfaceRing;
};

// Skin values: periods below 1 ms run at 1 ms, and the rings stay capped whatever the duration asks.
TEST_F(HistoryTest, HostilePeriodsAndDurationsStayBounded) {
  // 10000 periods of 1 ms round up to 16384, which is 1 << 14, while the surface stops at its cap
  // of 4096. The longest duration meets the curve's cap of 1 << 20. A period longer than the
  // duration, or a duration of zero or less, still leaves a ring of one.
  const PeriodCase cases[] = {
      {0, 10000, 1, 1 << 14, 4096},
      {-1, 10000, 1, 1 << 14, 4096},
      {INT_MAX, 10000, INT_MAX, 1, 1},
      {50, INT_MAX, 50, 1 << 20, 4096},
      {1, INT_MAX, 1, 1 << 20, 4096},
      {50, -1, 50, 1, 1},
      {50, 0, 50, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.refreshMs << " ms every, " << c.durationMs << " ms long");
    CCurveFromParamOverTime history(param.get(), timer);
    CCaptureSurfaceFromCurveOverTime surface(&curve, timer);
    history.SetRefreshTime(c.refreshMs);
    surface.SetRefreshTime(c.refreshMs);
    history.SetDuration(c.durationMs);
    surface.SetDuration(c.durationMs);
    EXPECT_EQ(history.GetRefreshTime(), c.refreshRead);
    EXPECT_EQ(surface.GetRefreshTime(), c.refreshRead);
    EXPECT_EQ(history.GetHistory().GetRingLength(), c.curveRing);
    EXPECT_EQ(surface.GetHistory().GetRingLength(), c.surfaceRing);
    // A duration of -1 must not turn the axis round: negated without a limit it would put min
    // above 0.
    EXPECT_LE(history.GetInfo().GetXInfo().GetMin(), 0);
    // Two ticks make the recorders write with these settings, the second one into a ring of length
    // 1 that is already full.
    timer.Tick(1);
    timer.Tick(1);
  }
  // The recorders of the rows are gone by now and must have taken their ticks off the timer.
  EXPECT_EQ(timer.periods.size(), 0u);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
