/*
 * Checks parameters whose value is read out of a curve or surface at a position given by other
 * parameters. A sampled parameter listens to the curve or surface and to its axis parameters, and
 * a change or gesture in one of them reaches its own events. Its name, unit, range and default
 * come from the curve's Y description, and that default is also what it reads while a source is
 * missing. Sources are declared before the sampled parameter, so they outlive it.
 */
#include <memory>

#include <gtest/gtest.h>

#include "datamodel/derived/CSampledParams.h"
#include "math/formula/FormulaBuilders.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;
using OrvelTest::MakeRangeParam;

std::unique_ptr<Math::IFunction> Curve(const char* text) {
  return std::unique_ptr<Math::IFunction>(CreateFunctionFromFormula(text, "x"));
}

class SampledParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    curve.SetValue(*Curve("2*x"));
    // The default of 1.5 is deliberately a value that 2*x does not give at the positions used
    // here, so a fallback to it can be told from a sample.
    curve.GetInfo().SetYInfo(CParamInfo(2, "Level", "dB", "", nullptr, -10, 10, 1.5));
  }
  CCaptureCurve curve;
  std::unique_ptr<CCaptureParam> x = MakeRangeParam(0, 10, 3);
};

TEST_F(SampledParamTest, ReadsTheCurveAtXAndNotifiesOncePerChange) {
  CCaptureCurveValueParam sampled(&curve, x.get());
  EventCounter changed(sampled.GetValueChangedEvent());
  // 2*3 = 6, and after x moves to 4 it is 2*4 = 8.
  EXPECT_EQ(sampled.GetValue(), 6);
  x->SetValue(4);
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_EQ(sampled.GetValue(), 8);
  curve.SetValue(*Curve("2*x"));  // same values: notified all the same
  EXPECT_EQ(changed.Take(), 1);
}

TEST_F(SampledParamTest, TakesAndFollowsTheCurvesYDescription) {
  CCaptureCurveValueParam sampled(&curve, x.get());
  EXPECT_STREQ(sampled.GetInfo().GetName(), "Level");
  EXPECT_STREQ(sampled.GetInfo().GetUnit(), "dB");
  EXPECT_EQ(sampled.GetInfo().GetMin(), -10);
  // The sampled parameter already exists at this point, so the new name and range show that it
  // follows the description and did not just take it once.
  curve.GetInfo().SetYInfo(CParamInfo(2, "Gain", "dB", "", nullptr, -20, 20, 0));
  EXPECT_STREQ(sampled.GetInfo().GetName(), "Gain");
  EXPECT_EQ(sampled.GetInfo().GetMin(), -20);
}

TEST_F(SampledParamTest, UnboundReadsTheInfosDefault) {
  CCaptureCurveValueParam fresh(nullptr, nullptr);
  EXPECT_EQ(fresh.GetValue(), 0);
  CCaptureCurveValueParam sampled(&curve, x.get());
  // The description outlives the binding: the value falls back to the Y default of 1.5, whereas a
  // parameter that never had a curve reads 0.
  sampled.Disconnect();
  EventCounter changed(sampled.GetValueChangedEvent());
  EXPECT_EQ(sampled.GetValue(), 1.5);
  x->SetValue(5);
  curve.SetValue(*Curve("x"));
  EXPECT_EQ(changed.Count(), 0);
  // A curve without a position cannot be sampled, but it still supplies the default.
  CCaptureCurveValueParam withoutX(&curve, nullptr);
  EXPECT_EQ(withoutX.GetValue(), 1.5);
}

TEST_F(SampledParamTest, CapturedFromTheFirstSourcesGestureToTheLastsEnd) {
  CCaptureCurveValueParam sampled(&curve, x.get());
  EventCounter begun(sampled.GetCaptureBegunEvent());
  EventCounter ended(sampled.GetCaptureEndedEvent());
  x->BeginCapture();
  curve.BeginCapture();
  EXPECT_EQ(begun.Count(), 1);
  // One source is still held, so the gesture stays open until the curve lets go as well.
  x->EndCapture();
  EXPECT_EQ(ended.Count(), 0);
  EXPECT_TRUE(sampled.IsCaptured());
  curve.EndCapture();
  EXPECT_EQ(ended.Count(), 1);
  EXPECT_FALSE(sampled.IsCaptured());
}

TEST(SampledSurface, XIsTheFirstArgument) {
  std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> minus(
      CreateParametrizedBinaryFunctionFromFormula("x - y", "x", "y"));
  CCaptureSurface surface;
  surface.SetValue(*minus->GetFunction());
  auto x = MakeRangeParam(0, 10, 5);
  auto y = MakeRangeParam(0, 10, 2);
  CCaptureSurfaceValueParam sampled(&surface, x.get(), y.get());
  // 5 - 2 = 3; swapped axes would give -3. Moving y to 1 then gives 5 - 1 = 4.
  EXPECT_EQ(sampled.GetValue(), 3);
  EventCounter changed(sampled.GetValueChangedEvent());
  y->SetValue(1);
  EXPECT_EQ(changed.Count(), 1);
  EXPECT_EQ(sampled.GetValue(), 4);
}

// A skin may name one parameter for both axes; unbinding one axis keeps the other listening.
TEST(SampledSurface, OneParameterOnBothAxesStaysBoundThroughTheOther) {
  CCaptureSurface surface;
  auto p = MakeRangeParam(0, 10, 4);
  CCaptureSurfaceValueParam sampled(&surface, p.get(), p.get());
  EventCounter changed(sampled.GetValueChangedEvent());
  p->SetValue(6);
  // Each axis listens for itself, so one change of the shared parameter is heard twice.
  EXPECT_EQ(changed.Take(), 2);
  sampled.SetXParam(nullptr);
  p->SetValue(7);
  EXPECT_EQ(changed.Take(), 1);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
