// Sizes, rates, positions counts and curve values a skin or a model may give the graph viewers: every draw stays
// defined (run under UBSan) and bounded in samples, lines, labels and memory.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/widgets/GraphFixtures.h"
#include "widgets/graphs/GraphLimits.h"
#include "widgets/graphs/GraphWidgets.h"

namespace Orvel::DataModel::GUIWidgets {
namespace {

using OrvelTest::CurveOf;
using OrvelTest::LambdaCurve;
using OrvelTest::RealAxis;
using OrvelTest::RecordingSurface;
using OrvelTest::ShapeCall;

// Gives the graph viewers infinities, NaN, huge counts, extreme margins and one-pixel sizes, and
// checks that what they draw stays finite and limited in number. Each test builds an axis or a
// curve, configures a drawer and draws onto a RecordingSurface, whose recorded shapes are then
// counted and measured. Most bounds come from GraphLimits, so they follow a change of those
// constants. Some calls are made with their result ignored, because the test is that they complete
// with defined behaviour.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kAllPositions = INT_MAX;  // an integer axis of 0 … 2^31 − 2

Objects::CParamInfo HugeIntegerAxis() {
  // From 0 to INT_MAX - 1 there are exactly INT_MAX whole values, the largest count an int can
  // hold.
  return OrvelTest::IntAxis(0, kAllPositions - 1.0, 0);
}

std::size_t PointsDrawn(const RecordingSurface& s) {
  std::size_t n = 0;
  // Translations move the origin without drawing, so they are left out. A polyline counts as one
  // here, however many points it has.
  for (const ShapeCall& call : s.shapes) n += call.kind == ShapeCall::kTranslate ? 0 : 1;
  return n;
}

// Every point drawn lies within the pixel limit.
void ExpectBoundedPoints(const RecordingSurface& s, const std::string& what) {
  for (const ShapeCall& call : s.shapes) {
    for (const auto& p : call.points) {
      // A failed ASSERT ends this helper at the first bad point, but the calling test carries on.
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << what;
      ASSERT_LE(std::fabs(p.x), 2.1e6) << what;
      ASSERT_LE(std::fabs(p.y), 2.1e6) << what;
    }
  }
}

TEST(GraphBadInput, CurveValuesOutsideEveryRange) {
  // Zero belongs here because the y axis is logarithmic: its logarithm is minus infinity, just as
  // bad a position as those of the infinite values.
  const double values[] = {1e300, -1e300, kInf, -kInf, std::nan(""), 0.0};
  for (double value : values) {
    for (int style : {CCurveGraphics::kCurve, CCurveGraphics::kBarGraph}) {
      for (bool antiAlias : {false, true}) {
        for (bool vertical : {false, true}) {
          // y on a log axis reaching 0 where the curve is 0
          CurveOf data(RealAxis(0, 1, 0), RealAxis(1, 100, 1), [value](double) { return value; });
          CGUICurveViewer widget(data.curve);
          widget.GetViewer().GetYConfig().SetLogScale(true);
          widget.GetViewer().SetVertical(vertical);
          CCurveGraphics& d = widget.GetDrawer();
          d.SetSize({120, 80});
          d.SetGraphStyle(style);
          d.SetAntiAlias(antiAlias);
          RecordingSurface s;
          d.Draw(s, nullptr);
          const std::string what = std::to_string(value) + " style " + std::to_string(style);
          ExpectBoundedPoints(s, what);
          // NaN has no position to clamp to, so neither a line nor a bar may come of it; the
          // infinite values may still be drawn within the limit.
          if (std::isnan(value)) {
            EXPECT_TRUE(s.shapes.empty()) << what;
          }
          // The results do not matter, only that converting such curve positions to pixels stays
          // defined, both for a row above the area (-5) and for the last row inside (79).
          for (int y : {-5, 0, 40, 79}) d.HitTest({60, y});
        }
      }
    }
  }
}

TEST(GraphBadInput, SampleRatesAndPositionsCountsAreCapped) {
  struct Case {
    float rate;
    bool hugeAxis;
    std::size_t maxSamples;
  };
  // Huge and infinite rates are cut down to the limit, NaN and negative ones give no samples, and
  // the last row reaches the limit through the axis's positions at an ordinary rate.
  const Case cases[] = {
      {1e9f, false, GraphLimits::kMaxSamples + 1},
      {std::numeric_limits<float>::quiet_NaN(), false, 0},
      {-1.0f, false, 0},
      {std::numeric_limits<float>::infinity(), false, GraphLimits::kMaxSamples + 1},
      {1.0f, true, GraphLimits::kMaxSamples + 1},
  };
  for (const Case& c : cases) {
    for (int style : {CCurveGraphics::kCurve, CCurveGraphics::kBarGraph}) {
      const Objects::CParamInfo x = c.hugeAxis ? HugeIntegerAxis() : RealAxis(0, 1, 0);
      CurveOf data(x, RealAxis(0, 1, 0), [](double v) { return std::sin(v); });
      CGUICurveViewer widget(data.curve);
      widget.GetDrawer().SetSize({1000, 100});
      widget.GetDrawer().SetSampleRate(c.rate);
      widget.GetDrawer().SetGraphStyle(style);
      RecordingSurface s;
      // The counter is static and shared by all lambda curves, so it is cleared right before the
      // draw to leave out evaluations made during the setup.
      LambdaCurve::calls = 0;
      widget.GetDrawer().Draw(s, nullptr);
      EXPECT_LE(static_cast<std::size_t>(LambdaCurve::calls), c.maxSamples + 1) << c.rate;
      std::size_t points = 0;
      // A polyline counts with all its points and any other shape as one, so the curve and bar
      // styles can be held to the same limit.
      for (const ShapeCall& call : s.shapes) points += call.kind == ShapeCall::kPolyline ? call.points.size() : 1;
      EXPECT_LE(points, c.maxSamples + 1) << c.rate;
      if (c.maxSamples > 0) {
        // The drawer is 1000 pixels wide, so capping must still leave more samples than pixels
        // rather than drop the graph.
        EXPECT_GT(points, 1000u) << c.rate;
      }
    }
  }
}

TEST(GraphBadInput, GridAndRulerOnTwoBillionPositionsStayWithinTheirLimits) {
  const Objects::CParamInfo huge = HugeIntegerAxis();
  CGUIGrid grid(huge, huge);
  // With INT_MAX positions as well, the product of positions and subdivisions is far beyond int,
  // so it cannot be computed or looped over as one.
  grid.GetDrawer().SetXSubdivCount(INT_MAX);
  grid.GetDrawer().SetYSubdivCount(INT_MAX);
  grid.GetDrawer().SetSize({500, 300});
  RecordingSurface s;
  grid.GetDrawer().Draw(s, nullptr);
  // Each of the two axes may use up its limit, with one shape to spare.
  EXPECT_LE(s.shapes.size(), 2u * GraphLimits::kMaxLinesPerAxis + 1);
  EXPECT_GT(s.shapes.size(), 0u);

  CGUIRuler ruler(huge);
  ruler.GetDrawer().SetSize({500, 20});
  RecordingSurface r;
  ruler.GetDrawer().Draw(r, nullptr);
  // Equality shows that the labels go right up to the limit instead of vanishing on an axis this
  // long.
  EXPECT_EQ(r.Shapes(ShapeCall::kTextInRect).size(), static_cast<std::size_t>(GraphLimits::kMaxLabels));

  CGUIColorScaleViewer scale(huge);
  scale.GetDrawer().SetSize({INT_MAX, 10});
  RecordingSurface c;
  scale.GetDrawer().Draw(c, nullptr);
  // The strip of samples stops at its limit although the area is INT_MAX pixels wide; one bitmap
  // of that length and a single row is stretched over it.
  EXPECT_EQ(scale.GetDrawer().GetStripLength(), GraphLimits::kMaxScaleSamples);
  ASSERT_EQ(c.calls.size(), 1u);
  EXPECT_EQ(c.calls[0].source, Core::C2DRectangle(0, 0, GraphLimits::kMaxScaleSamples, 1));
}

TEST(GraphBadInput, LogAxesReachingZeroAndExtremeMarginsAndZoom) {
  // A default of 0 on a log axis from 1 has no finite position: that axis anchors no lines.
  const Objects::CParamInfo logAxis = RealAxis(1, 1000, 0);
  const Objects::CParamInfo wide = RealAxis(1, 1000, 1);
  CGUIGrid grid(logAxis, logAxis);
  grid.GetXConfig().SetLogScale(true);
  grid.GetYConfig().SetLogScale(true);
  grid.GetXConfig().SetStepsCount(4);
  grid.GetDrawer().SetSize({200, 100});
  RecordingSurface s;
  grid.GetDrawer().Draw(s, nullptr);
  ExpectBoundedPoints(s, "log grid");

  CGUIRuler ruler(logAxis);
  ruler.GetConfig().SetLogScale(true);
  ruler.GetConfig().SetStepsCount(4);
  RecordingSurface none;
  ruler.GetDrawer().Draw(none, nullptr);
  // Labels are placed from the default, so a default without a finite position yields none.
  EXPECT_TRUE(none.Shapes(ShapeCall::kTextInRect).empty());
  // Far zoomed positions, and margins at the int limits.
  ruler.GetConfig().SetParamInfo(wide);
  // The axis now has a default of 1, whose logarithm is 0, so labels are possible again and the
  // limit below has something to hold back.
  ruler.GetConfig().SetStepsCount(kAllPositions);
  ruler.GetConfig().SetZoom(1e6);
  ruler.GetConfig().SetZoomPosition(0.5);
  // Subtracting such margins from a side of 200, or doubling them, would leave the int range.
  for (int margin : {INT_MAX, INT_MIN, 0}) {
    ruler.GetDrawer().SetMargin(margin);
    for (int orientation : {0, 1}) {
      ruler.GetDrawer().SetOrientation(orientation);
      ruler.GetDrawer().SetSize({200, 200});
      RecordingSurface r;
      ruler.GetDrawer().Draw(r, nullptr);
      EXPECT_LE(r.Shapes(ShapeCall::kTextInRect).size(), static_cast<std::size_t>(GraphLimits::kMaxLabels));
    }
  }
}

TEST(GraphBadInput, OnePixelWideDrawersDrawWithoutDividingByZero) {
  CurveOf data(RealAxis(0, 1, 0), RealAxis(0, 1, 0), [](double v) { return v; });
  // Pixel positions are spread over the side minus one, which is 0 for a side of 1. The sizes make
  // both sides, then each side alone, that short.
  for (Core::C2DSize size : {Core::C2DSize(1, 1), Core::C2DSize(1, 50), Core::C2DSize(50, 1)}) {
    for (float rate : {1.0f, 4.0f}) {
      for (bool vertical : {false, true}) {
        CGUICurveViewer curve(data.curve);
        curve.GetViewer().SetVertical(vertical);
        curve.GetDrawer().SetSize(size);
        curve.GetDrawer().SetSampleRate(rate);
        RecordingSurface s;
        curve.GetDrawer().Draw(s, nullptr);
        ExpectBoundedPoints(s, "curve");
        // With only one pixel along a side there is nothing to hit, even at the origin.
        EXPECT_FALSE(curve.GetDrawer().HitTest({0, 0}));
      }
    }
    CGUICurveGridViewer grid(data.curve);
    grid.GetDrawer().SetSize(size);
    CGUIXCurveRuler xRuler(data.curve);
    xRuler.GetDrawer().SetSize(size);
    CGUIYCurveRuler yRuler(data.curve);
    yRuler.GetDrawer().SetSize(size);
    CGUIColorScaleViewer scale(data.curve.GetInfo().GetXInfo());
    scale.GetDrawer().SetSize(size);
    RecordingSurface s;
    grid.GetDrawer().Draw(s, nullptr);
    xRuler.GetDrawer().Draw(s, nullptr);
    yRuler.GetDrawer().Draw(s, nullptr);
    scale.GetDrawer().Draw(s, nullptr);
    ExpectBoundedPoints(s, "others");
    // A continuous axis of 50 pixels: a line and a label per pixel at most, per drawer.
    EXPECT_LE(PointsDrawn(s), 4u * 50);
  }
}

// A log axis reaching 0 puts the base of bars at an infinite position, which on a single pixel has no pixel:
// no base line, so no bars.
TEST(GraphBadInput, BarsOnOnePixelWithAnInfiniteBaseDrawNothing) {
  // The curve's own value of 0.5 has a finite position on this axis; it is the default of 0 that
  // puts the base at minus infinity.
  CurveOf data(RealAxis(0, 1, 0), RealAxis(0.01, 1, 0), [](double) { return 0.5; });
  for (bool antiAlias : {false, true}) {
    for (bool vertical : {false, true}) {
      CGUICurveViewer bars(data.curve);
      bars.GetViewer().GetYConfig().SetLogScale(true);
      bars.GetViewer().SetVertical(vertical);
      bars.GetDrawer().SetGraphStyle(CCurveGraphics::kBarGraph);
      bars.GetDrawer().SetAntiAlias(antiAlias);
      // The single pixel lies along the value axis: the height of an ordinary graph, the width of
      // a vertical one.
      bars.GetDrawer().SetSize(vertical ? Core::C2DSize(1, 100) : Core::C2DSize(100, 1));
      RecordingSurface s;
      bars.GetDrawer().Draw(s, nullptr);
      EXPECT_EQ(PointsDrawn(s), 0u) << antiAlias << vertical;
    }
  }
}

}  // namespace
}  // namespace Orvel::DataModel::GUIWidgets
