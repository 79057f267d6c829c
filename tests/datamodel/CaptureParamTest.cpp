#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "datamodel/capture/CCapture.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CMTCaptureParam.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/support/NonFinite.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;

// Checks the gesture rules on any capture: no nesting, no counting, flag visible to listeners.
void CheckGesture(Core::ICapture& capture) {
  bool seenByBegun = false;
  bool seenByEnded = true;
  EventCounter begun(capture.GetCaptureBegunEvent(), [&] { seenByBegun = capture.IsCaptured(); });
  EventCounter ended(capture.GetCaptureEndedEvent(), [&] { seenByEnded = capture.IsCaptured(); });

  capture.EndCapture();  // nothing to end
  EXPECT_EQ(ended.Count(), 0);
  EXPECT_FALSE(capture.IsCaptured());

  capture.BeginCapture();
  capture.BeginCapture();
  EXPECT_EQ(begun.Count(), 1);
  EXPECT_TRUE(seenByBegun);
  capture.EndCapture();
  capture.EndCapture();
  EXPECT_EQ(ended.Count(), 1);
  EXPECT_FALSE(seenByEnded);
}

TEST(EditGesture, FollowsTheRulesOnEveryCapture) {
  Core::CCapture capture;
  CheckGesture(capture);
  CCaptureParam param;
  CheckGesture(param);
  CMTCaptureParam mtParam;
  CheckGesture(mtParam);
}

// One row: a range, a value to write, what is stored and which events fire.
struct ClampCase {
  double min, max, initial, written, stored;
  int changed, set;
};

template <class Param>
void RunClampCases(int setPerCall) {
  const ClampCase cases[] = {
      {0, 0, 0, 0.5, 0, 0, 1},   // a new parameter's empty range
      {0, 1, 0, 2, 1, 1, 1},     // clamped from above
      {0, 1, 1, 2, 1, 0, 1},     // same value again: only value-set
      {0, 1, 0.5, -3, 0, 1, 1},  // clamped from below
      {5, 1, 0, 3, 1, 0, 1},     // inverted range gives max (already stored by the first write)
      {0, 1, 0, kNaN, 1, 1, 1},  // NaN gives max
      {0, 1, 0, kInf, 1, 1, 1}, {0, 1, 0.5, -kInf, 0, 1, 1}, {-1, 1, 0, 0.25, 0.25, 1, 1},
  };
  for (const auto& c : cases) {
    Param param;
    param.GetInfo().SetMax(c.max);
    param.GetInfo().SetMin(c.min);
    param.SetValue(c.initial);
    EventCounter changed(param.GetValueChangedEvent());
    param.SetValue(c.written);
    EXPECT_EQ(param.GetValue(), c.stored) << c.written << " into [" << c.min << ", " << c.max << "]";
    EXPECT_EQ(changed.Count(), c.changed) << c.written;
    if constexpr (std::is_same_v<Param, CCaptureParam>) {
      EventCounter set(param.GetValueSetEvent());
      param.SetValue(c.written);
      EXPECT_EQ(set.Count(), c.set * setPerCall);
    }
  }
}

TEST(CaptureParam, ClampsAndNotifies) {
  RunClampCases<CCaptureParam>(1);
}
TEST(MTCaptureParam, ClampsAndNotifies) {
  RunClampCases<CMTCaptureParam>(0);
}

TEST(CaptureParam, StartsEmptyAndDescribesItselfOnce) {
  CCaptureParam param;
  EXPECT_EQ(param.GetValue(), 0);
  EXPECT_EQ(param.GetInfo().GetMin(), 0);
  EXPECT_EQ(param.GetInfo().GetMax(), 0);
  param.GetInfo().SetName("Gain");
  const IConstCaptureParam& readOnly = param;
  EXPECT_EQ(readOnly.GetObjectInfo().GetName(), readOnly.GetInfo().GetName());
}

TEST(CaptureParam, RangeChangesReclampOnlyTheSingleThreadedForm) {
  CCaptureParam param;
  param.GetInfo().SetMax(1);
  param.SetValue(0.8);
  EventCounter changed(param.GetValueChangedEvent());
  EventCounter set(param.GetValueSetEvent());
  param.GetInfo().SetName("Gain");
  EXPECT_EQ(changed.Count(), 0);
  param.GetInfo().SetMax(0.5);
  EXPECT_EQ(param.GetValue(), 0.5);
  EXPECT_EQ(changed.Count(), 1);
  EXPECT_EQ(set.Count(), 0);

  CMTCaptureParam mtParam;
  mtParam.GetInfo().SetMax(1);
  mtParam.SetValue(0.8);
  mtParam.GetInfo().SetMax(0.5);
  EXPECT_EQ(mtParam.GetValue(), 0.8);
  mtParam.SetValue(0.9);
  EXPECT_EQ(mtParam.GetValue(), 0.5);
}

TEST(CaptureParam, ListenersReadTheNewValue) {
  CCaptureParam param;
  param.GetInfo().SetMax(10);
  double seen = -1;
  EventCounter changed(param.GetValueChangedEvent(), [&] { seen = param.GetValue(); });
  param.SetValue(7);
  EXPECT_EQ(seen, 7);
}

TEST(CaptureParam, DestructionUnsubscribesFromItsDescription) {
  // A copy of the description made after the parameter died must not call back into it.
  auto param = std::make_unique<CCaptureParam>();
  param->GetInfo().SetMax(1);
  CParamInfo copy(param->GetInfo());
  param.reset();
  EventCounter changed(copy.GetChangedEvent());
  copy.SetMax(2);
  EXPECT_EQ(copy.GetMax(), 2.0);
  EXPECT_EQ(changed.Count(), 1);
  // The copy took none of the dead parameter's listeners with it.
  EXPECT_EQ(dynamic_cast<Core::CEventProvider&>(copy.GetChangedEvent()).GetListenerCount(), 1);
}

TEST(MTCaptureParam, CopiesStateButNotListeners) {
  CMTCaptureParam param;
  param.GetInfo().SetMax(4);
  param.SetValue(3);
  EventCounter changed(param.GetValueChangedEvent());
  CMTCaptureParam copy(param);
  EXPECT_EQ(copy.GetValue(), 3);
  EXPECT_EQ(copy.GetInfo().GetMax(), 4);
  copy.SetValue(1);
  EXPECT_EQ(changed.Count(), 0);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
