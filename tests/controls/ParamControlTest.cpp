/*
 * Checks how a parameter's value becomes a control position and how a control writes positions
 * back. A viewer follows its parameter's value, description and captures; a control adds writing,
 * gestures, an enabled state and a fine mode with more steps. Each test builds a parameter, binds
 * a viewer or control to it and drives either side, then looks at the other side and at the events
 * in between. The parameter is declared first, so it outlives whatever is bound to it.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datamodel/controls/CParamControl.h"
#include "datamodel/controls/CParamViewer.h"
#include "datamodel/objects/CCaptureParam.h"
#include "tests/controls/EventRecorder.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/support/NonFinite.h"

namespace Orvel::DataModel::Controls {
namespace {

using Objects::CCaptureParam;
using Objects::kParamTypeInteger;
using Objects::kParamTypeReal;
using OrvelTest::EventCounter;
using OrvelTest::EventRecorder;
using Log = std::vector<std::string>;

// A parameter owned by the test, configured before the viewer binds to it.
std::unique_ptr<CCaptureParam> MakeParam(int type, double min, double max, double value, double def = 0) {
  // The value is set last, when type and range are already in place.
  auto param = std::make_unique<CCaptureParam>();
  param->GetInfo().SetType(type);
  param->GetInfo().SetMax(max);
  param->GetInfo().SetMin(min);
  param->GetInfo().SetDefault(def);
  param->SetValue(value);
  return param;
}

// The cast is on a reference, so an event of another class throws std::bad_cast and fails the test
// instead of yielding a wrong count.
int ListenerCount(const Core::IEventProvider& event) {
  return dynamic_cast<const Core::CEventProvider&>(event).GetListenerCount();
}

TEST(ParamViewer, PublishesThePositionOncePerChange) {
  auto param = MakeParam(kParamTypeReal, 0, 10, 5);
  CParamViewer viewer(*param);
  EXPECT_EQ(viewer.GetPosition(), 0.5);
  {
    // The check runs inside the notification, so it proves that the new position is already
    // readable when listeners are called. The block ends this counter before the reversal below,
    // whose 0.25 would fail it.
    EventCounter moved(viewer.GetPositionChangedEvent(), [&] { EXPECT_EQ(viewer.GetPosition(), 0.75); });
    param->SetValue(7.5);
    // The same value again must stay silent, hence a count of 1.
    param->SetValue(7.5);
    EXPECT_EQ(moved.Count(), 1);
  }

  EventCounter movedBack(viewer.GetPositionChangedEvent());
  // Reversing mirrors the position, 1 - 0.75 = 0.25, and is published like a change of value.
  viewer.SetReverse(true);
  EXPECT_EQ(viewer.GetPosition(), 0.25);
  EXPECT_EQ(movedBack.Count(), 1);
}

TEST(ParamViewer, FollowsTheParameterItIsConnectedTo) {
  auto first = MakeParam(kParamTypeReal, 0, 10, 5);
  auto second = MakeParam(kParamTypeInteger, 0, 4, 1);
  // Begun before the viewer knows this parameter, so no event will announce it; Connect has to
  // read the capture state itself.
  second->BeginCapture();
  CParamViewer viewer(*first);
  EventRecorder events;
  events.Listen(viewer.GetChangedEvent(), "config");
  events.Listen(viewer.GetInfoChangedEvent(), "info");
  events.Listen(viewer.GetPositionChangedEvent(), "position");

  viewer.Connect(*second);
  // The viewer's own listener on its configuration runs before any subscribed later.
  EXPECT_EQ(events.Take(), (Log{"position", "config", "info"}));
  // Value 1 in 0 to 4 is a quarter of the way, and the integers 0, 1, 2, 3 and 4 make five steps.
  EXPECT_EQ(viewer.GetPosition(), 0.25);
  EXPECT_EQ(viewer.GetStepsCount(), 5);
  EXPECT_TRUE(viewer.GetParamCapture().IsCaptured());
  // The first parameter is no longer followed, so its change must leave the log empty.
  first->SetValue(1);
  EXPECT_TRUE(events.Take().empty());
  second->EndCapture();
  EXPECT_FALSE(viewer.GetParamCapture().IsCaptured());
}

TEST(ParamViewer, LeavesNoListenerBehind) {
  auto param = MakeParam(kParamTypeReal, 0, 10, 5);
  // The description's count is compared with its state before binding rather than with zero, since
  // it may have listeners that are not the control's.
  const int infoListeners = ListenerCount(param->GetInfo().GetChangedEvent());
  {
    CParamControl control(*param);
    // Shows that the control did subscribe; without this the zero counts after its destruction
    // would prove nothing.
    EXPECT_GT(ListenerCount(param->GetValueChangedEvent()), 0);
  }
  EXPECT_EQ(ListenerCount(param->GetValueChangedEvent()), 0);
  EXPECT_EQ(ListenerCount(param->GetCaptureBegunEvent()), 0);
  EXPECT_EQ(ListenerCount(param->GetCaptureEndedEvent()), 0);
  EXPECT_EQ(ListenerCount(param->GetInfo().GetChangedEvent()), infoListeners);
}

TEST(ParamControl, SetPositionWritesTheSnappedValue) {
  struct Case {
    double position, value;
  };
  // 0.26 of 0 to 10 is 2.6, which snaps to 3. Positions outside 0 to 1, infinities included, go to
  // the nearer end, while NaN writes nothing and leaves the starting 5.
  const Case cases[] = {{0.26, 3}, {1.4, 10}, {-1, 0}, {kInf, 10}, {-kInf, 0}, {1e300, 10}, {kNaN, 5}};
  for (const auto& c : cases) {
    auto param = MakeParam(kParamTypeInteger, 0, 10, 5);
    CParamControl control(*param);
    control.SetPosition(c.position);
    EXPECT_EQ(param->GetValue(), c.value) << c.position;
    // A single write must not leave a capture open on the parameter.
    EXPECT_FALSE(param->IsCaptured());
  }
}

// The range -1 to 1 includes zero and negative numbers, which have no logarithm, so a position has
// no value to stand for and the write is dropped.
TEST(ParamControl, LogScaleWithoutValuesLeavesTheParameter) {
  auto param = MakeParam(kParamTypeReal, -1, 1, 0.5);
  CParamControl control(*param);
  control.SetLogScale(true);
  control.SetPosition(0.3);
  EXPECT_EQ(param->GetValue(), 0.5);
}

// Disabling blocks the value but not the gesture: position and reset are ignored, while begin and
// end still reach the parameter. The default of 2 differs from the value 5, so a reset that
// slipped through would show.
TEST(ParamControl, DisabledIgnoresWritesButStillBrackets) {
  auto param = MakeParam(kParamTypeReal, 0, 10, 5, 2);
  CParamControl control(*param);
  EventCounter enableChanged(*control.GetEnableChangedEvent());
  control.SetEnabled(false);
  control.SetEnabled(false);
  // The second call changes nothing, so one event covers both.
  EXPECT_EQ(enableChanged.Count(), 1);
  EXPECT_FALSE(control.IsEnabled());

  control.BeginCapture();
  control.SetPosition(0.9);
  control.ResetToDefault();
  EXPECT_EQ(param->GetValue(), 5);
  EXPECT_TRUE(param->IsCaptured());
  control.EndCapture();
  EXPECT_FALSE(param->IsCaptured());

  control.SetEnabled(true);
  control.ResetToDefault();
  EXPECT_EQ(param->GetValue(), 2);
}

TEST(ParamControl, GestureIsBracketedOnce) {
  auto param = MakeParam(kParamTypeReal, 0, 10, 5);
  CParamControl control(*param);
  EventRecorder events;
  events.Listen(control.GetCaptureBegunEvent(), "control begun");
  events.Listen(param->GetCaptureBegunEvent(), "param begun");
  events.Listen(control.GetParamCapture().GetCaptureBegunEvent(), "mirror begun");
  events.Listen(control.GetCaptureEndedEvent(), "control ended");
  events.Listen(param->GetCaptureEndedEvent(), "param ended");

  // An end without a begin does nothing, and neither does a repeated begin or end. The six calls
  // therefore leave one begin and one end.
  control.EndCapture();
  control.BeginCapture();
  control.BeginCapture();
  EXPECT_TRUE(control.IsCaptured());
  EXPECT_TRUE(control.GetParamCapture().IsCaptured());
  control.EndCapture();
  control.EndCapture();
  // The mirror reports before the parameter's own entry because the control was bound to the
  // parameter before the recorder subscribed to it.
  EXPECT_EQ(events.Take(), (Log{"control begun", "mirror begun", "param begun", "control ended", "param ended"}));

  // The mirror follows gestures made by anyone else.
  param->BeginCapture();
  EXPECT_TRUE(control.GetParamCapture().IsCaptured());
  // The control's own flag covers gestures made through it, whereas the mirror shows the
  // parameter's state.
  EXPECT_FALSE(control.IsCaptured());
  param->EndCapture();
}

// Rebinding in the middle of a gesture ends it on the old parameter before the new source is
// announced; otherwise the old one would stay captured with nobody left to end it.
TEST(ParamControl, ConnectMovesTheControlAndEndsAnOpenGesture) {
  auto first = MakeParam(kParamTypeReal, 0, 10, 5);
  auto second = MakeParam(kParamTypeReal, 0, 100, 25);
  CParamControl control(*first);
  EventRecorder events;
  events.Listen(control.GetCaptureEndedEvent(), "ended");
  events.Listen(control.GetSourceChangedEvent(), "source");

  control.BeginCapture();
  control.Connect(*second);
  EXPECT_EQ(events.Take(), (Log{"ended", "source"}));
  EXPECT_FALSE(first->IsCaptured());
  EXPECT_EQ(&control.GetSource(), second.get());
  // 25 in 0 to 100, read from the new parameter; the write that follows must reach that one and
  // leave the first at 5.
  EXPECT_EQ(control.GetPosition(), 0.25);
  control.SetPosition(1);
  EXPECT_EQ(second->GetValue(), 100);
  EXPECT_EQ(first->GetValue(), 5);
}

TEST(ParamControl, FineMode) {
  auto real = MakeParam(kParamTypeReal, 0, 1, 0);
  CParamControl control(*real);
  EXPECT_EQ(control.GetPageFactor(), 5);
  EXPECT_EQ(control.GetZoomFactor(), 10);

  // Continuous: only the flag.
  control.SetFine(true);
  EXPECT_TRUE(control.IsFine());
  // -1 stands for a continuous control, which has no steps to refine.
  EXPECT_EQ(control.GetStepsCount(), -1);
  control.SetFine(false);

  control.SetStepsCount(11);
  control.SetFine(true);
  // The ratio multiplies the intervals, not the positions: 11 steps have 10 intervals, times 10
  // makes 100, so 101 steps. This keeps the coarse positions among the fine ones.
  EXPECT_EQ(control.GetStepsCount(), 101);
  control.SetFine(false);
  EXPECT_EQ(control.GetStepsCount(), 11);

  // A new ratio while fine: back to 11, then 41.
  control.SetFine(true);
  // Also sets the fine ratio. The new count is worked out from the coarse 11, as (11 - 1) * 4 + 1
  // = 41, not from the 101 in force.
  control.SetZoomFactor(4);
  EXPECT_EQ(control.GetFineRatio(), 4);
  EXPECT_EQ(control.GetStepsCount(), 41);
  EXPECT_TRUE(control.IsFineMode());
  control.SetFine(false);
  EXPECT_EQ(control.GetStepsCount(), 11);
  control.SetFineRatio(0);
  // Zero and negative ratios are raised to 1.
  EXPECT_EQ(control.GetFineRatio(), 1);
  control.SetFineRatio(-7);
  EXPECT_EQ(control.GetFineRatio(), 1);

  // More positions than an int holds: refused.
  control.SetFineRatio(10);
  control.SetStepsCount(INT_MAX);
  control.SetFineMode(true);
  // (INT_MAX - 1) * 10 + 1 does not fit an int, so the mode stays off and the step count is left
  // as it was.
  EXPECT_FALSE(control.IsFineMode());
  EXPECT_EQ(control.GetStepsCount(), INT_MAX);
}

// An integer range of 0 to 10 has exactly 11 positions, with nothing between them for a finer step
// to reach.
TEST(ParamControl, FineModeIsRefusedWhereThePositionsAreFixed) {
  auto integer = MakeParam(kParamTypeInteger, 0, 10, 0);
  CParamControl control(*integer);
  control.SetFineMode(true);
  EXPECT_FALSE(control.IsFineMode());
  EXPECT_EQ(control.GetStepsCount(), 11);
}

}  // namespace
}  // namespace Orvel::DataModel::Controls
