// The graph viewers' drawings on a recording surface: grid lines, curve samples, ruler labels, scale colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/controls/CCurveViewer.h"
#include "datamodel/controls/CParamViewerConfig.h"
#include "datamodel/objects/CLogPositionMapper.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/PixelFormats.h"
#include "graphics/raster/CLineRecording.h"
#include "graphics/raster/TDIBSurface.h"
#include "math/lut/LUTFunctions.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/raster/DrawerNotifications.h"
#include "tests/widgets/CColorScaleGraphicsTestAccess.h"
#include "tests/widgets/GraphFixtures.h"
#include "widgets/graphs/GraphWidgets.h"

namespace Orvel::DataModel::GUIWidgets {
namespace {

using Graphics::CRGBColor;
using OrvelTest::CurveOf;
using OrvelTest::LineCoordinates;
using OrvelTest::RealAxis;
using OrvelTest::RecordingSurface;
using OrvelTest::ShapeCall;

// Draws grids, curves, rulers and colour scales at known sizes and compares the result with
// positions worked out by hand. Each fixture keeps the axes or curve next to the widget built over
// them, and a draw goes from the widget's drawer to a fresh recording surface, whose shapes the
// test reads. Sizes such as 101 or 201 pixels leave 100 or 200 between the first and last pixel,
// so expected positions come out round. Other tests count how often the curve is evaluated, to
// check what is kept between draws, or render into a bitmap to compare pixels.
constexpr CRGBColor kMain{10, 10, 10};
constexpr CRGBColor kOrigin{200, 0, 0};
constexpr CRGBColor kSubdiv{0, 0, 200};

// A grid of W × H over an x axis of 0 … 100 and a y axis of 0 … 1, y lines hidden unless asked for.
struct GridFixture {
  explicit GridFixture(double xDefault, int positions, int width = 101, int height = 51)
      : xInfo(RealAxis(0, 100, xDefault)), yInfo(RealAxis(0, 1, 0)), grid(xInfo, yInfo) {
    grid.GetXConfig().SetStepsCount(positions);
    Graphics::CRGBColor colours[] = {kMain, kOrigin, kSubdiv};
    auto& d = grid.GetDrawer();
    d.SetColor(colours[0]);
    d.SetOriginColor(colours[1]);
    d.SetSubdivColor(colours[2]);
    d.SetYLinesVisible(false);
    d.SetSize({width, height});
  }
  std::vector<int> Vertical() {
    RecordingSurface surface;
    // Each call draws afresh. The surface is also kept in last, so a test can look at pens,
    // drawing order and save counts after it has the coordinates.
    grid.GetDrawer().Draw(surface, nullptr);
    last = surface;
    return LineCoordinates(surface, true);
  }
  // The axes are declared before the grid, which is built over them, so they are constructed first
  // and destroyed last.
  Objects::CParamInfo xInfo;
  Objects::CParamInfo yInfo;
  CGUIGrid grid;
  RecordingSurface last;
};

TEST(GridGraphics, LinesOfAnAxisFromItsDefault) {
  struct Case {
    const char* name;
    double xDefault;
    int positions;
    int subdivs;
    double zoom;
    std::vector<int> expected;
  };
  // At 101 pixels one unit of the axis is one pixel, and 11 positions lie 10 apart. A default of
  // 50 gives the lines above it going up, 60 to 100, then those below going down, 40 to 0, and 50
  // itself last. Zoom 2 doubles the spacing to 20, so just five steps fit.
  const Case cases[] = {
      {"default at min", 0, 11, 0, 1, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0}},
      {"default in the middle", 50, 11, 0, 1, {60, 70, 80, 90, 100, 40, 30, 20, 10, 0, 50}},
      {"zoom 2", 0, 11, 0, 2, {20, 40, 60, 80, 100, 0}},
      {"one position", 0, 1, 0, 1, {0}},
  };
  for (const Case& c : cases) {
    GridFixture f(c.xDefault, c.positions);
    f.grid.GetXConfig().SetZoom(c.zoom);
    EXPECT_EQ(f.Vertical(), c.expected) << c.name;
    // The origin line comes last, in its own colour.
    ASSERT_FALSE(f.last.shapes.empty()) << c.name;
    EXPECT_EQ(f.last.shapes.back().pen, kOrigin) << c.name;
    // The drawer changes pens while it draws, and must leave the surface's state as it found it
    // with one balanced pair.
    EXPECT_EQ(f.last.saves, 1) << c.name;
    EXPECT_EQ(f.last.restores, 1) << c.name;
  }
}

TEST(GridGraphics, MainLinesLandOnTheRoundedPositionsOfAnyWidth) {
  for (int width : {97, 200, 333}) {
    GridFixture f(0, 11, width);
    std::vector<int> expected;
    // Adding 0.5 before the cut to int rounds to the nearest pixel: at width 97 the first line
    // lies at 9.6 and is drawn at 10. Rounding every position from the start keeps errors from
    // adding up across the grid.
    for (int k = 1; k <= 10; ++k) expected.push_back(static_cast<int>(k * (width - 1) / 10.0 + 0.5));
    expected.push_back(0);
    EXPECT_EQ(f.Vertical(), expected) << width;
  }
}

TEST(GridGraphics, FourSubdivisionsSplitEachCellInFifths) {
  GridFixture f(0, 11);
  f.grid.GetDrawer().SetXSubdivCount(4);
  const std::vector<int> lines = f.Vertical();
  ASSERT_EQ(lines.size(), 51u);  // ten cells of four subdivisions and a main line, then the origin
  // Four subdivisions cut a cell of 10 pixels into steps of 2. Within a cell they are drawn from
  // the far side back, 8, 6, 4, 2, followed by the cell's main line at 10.
  EXPECT_EQ(std::vector<int>(lines.begin(), lines.begin() + 10),
            (std::vector<int>{8, 6, 4, 2, 10, 18, 16, 14, 12, 20}));
  const auto& shapes = f.last.shapes;
  EXPECT_EQ(shapes[0].pen, kSubdiv);
  // Four subdivisions come first in the cell, so index 4 is its main line.
  EXPECT_EQ(shapes[4].pen, kMain);
}

TEST(GridGraphics, HorizontalLinesRunBothWaysAfterTheYOrigin) {
  const Objects::CParamInfo y = RealAxis(-1, 1, 0);  // outlives the grid that follows it
  GridFixture f(0, 3, 101, 51);
  f.grid.GetDrawer().SetYLinesVisible(true);
  f.grid.GetYConfig().SetParamInfo(y);
  f.grid.GetYConfig().SetStepsCount(5);
  f.Vertical();
  // vertical lines; the y origin (at 25); up then down; the x origin last
  std::vector<std::pair<bool, int>> order;
  for (const ShapeCall& call : f.last.shapes) {
    const bool vertical = call.points[0].x == call.points[1].x;
    order.emplace_back(vertical, static_cast<int>(vertical ? call.points[0].x : call.points[0].y));
  }
  // Five positions over -1 … 1 are 12.5 pixels apart on 50, so the halves land on rows 12 and 37.
  // Rows count downwards, hence going up from the origin at 25 means 12 and then 0.
  const std::vector<std::pair<bool, int>> expected = {{true, 50}, {true, 100}, {false, 25}, {false, 12},
                                                      {false, 0}, {false, 37}, {false, 50}, {true, 0}};
  EXPECT_EQ(order, expected);
  // Horizontal lines span the width.
  EXPECT_EQ(f.last.shapes[2].points[1].x, 101.0f);
  EXPECT_EQ(f.last.shapes[2].pen, kOrigin);
}

TEST(GridGraphics, SettersRedrawOnlyOnChangeAndExtraPixelsFollowZoomAndSize) {
  GridFixture f(0, 11, 300, 100);
  auto& d = f.grid.GetDrawer();
  OrvelTest::EventCounter extra(d.GetExtraPixelsChangedEvent());
  f.grid.GetXConfig().SetZoom(2);
  // The extra pixels are what the zoomed axis needs beyond the visible size, width × (zoom - 1):
  // 300 at width 300 and zoom 2, then 150 once the width is halved.
  EXPECT_EQ(d.GetXExtraPixels(), 300.0);
  EXPECT_EQ(d.GetYExtraPixels(), 0.0);
  d.SetSize({150, 100});
  EXPECT_EQ(d.GetXExtraPixels(), 150.0);
  EXPECT_EQ(extra.Count(), 2);
  // Created after the zoom and the resize, so the redraws those caused are not counted.
  OrvelTest::Notifications area(d);
  d.SetXSubdivCount(3);
  d.SetXSubdivCount(3);
  d.SetColor(kMain);
  // One redraw out of three calls: the second count is the same as the first, and the colour is
  // the one the fixture has already set.
  EXPECT_EQ(area.areas, 1);
  EXPECT_EQ(area.lastArea, Core::C2DRectangle(0, 0, 150, 100));
}

// A curve viewer over x 0 … 1 and y 0 … 1 (default yDefault) with the curve f, and its drawer of W × H.
struct CurveFixture {
  CurveFixture(std::function<double(double)> f, int width, int height, double yDefault = 0)
      : data(RealAxis(0, 1, 0), RealAxis(0, 1, yDefault), std::move(f)), widget(data.curve) {
    widget.GetDrawer().SetSize({width, height});
  }
  RecordingSurface Draw() {
    RecordingSurface surface;
    widget.GetDrawer().Draw(surface, nullptr);
    return surface;
  }
  // The curve must be declared before the widget that refers to it, so that it is built first and
  // outlives it.
  CurveOf data;
  CGUICurveViewer widget;
};

TEST(CurveGraphics, SteppedAxisDrawsOnePointPerStepFromEdgeToEdge) {
  for (bool antiAlias : {false, true}) {
    CurveFixture f([](double x) { return x; }, 101, 51);
    f.widget.GetViewer().GetXConfig().SetStepsCount(11);
    f.widget.GetDrawer().SetAntiAlias(antiAlias);
    f.widget.GetDrawer().SetColor({1, 2, 3});
    const RecordingSurface s = f.Draw();
    // Eleven steps over 101 pixels put a sample every 10 pixels, the last of them on the edge at
    // 100, so no extra line is needed to reach it.
    ASSERT_EQ(s.shapes.size(), 1u) << antiAlias;  // one polyline, no join to the edge
    const ShapeCall& line = s.shapes[0];
    EXPECT_EQ(line.kind, ShapeCall::kPolyline);
    EXPECT_EQ(line.real, antiAlias);
    EXPECT_EQ(line.pen, (CRGBColor{1, 2, 3}));
    ASSERT_EQ(line.points.size(), 11u);
    EXPECT_EQ(line.points.front().x, 0.0f);
    EXPECT_NEAR(line.points.back().x, 100.0f, 1e-4);
    EXPECT_EQ(line.points.front().y, 50.0f);  // value 0 at the bottom row
    EXPECT_NEAR(line.points.back().y, 0.0f, 1e-4);
  }
}

TEST(CurveGraphics, ContinuousAxisSamplesAtTheRateAndJoinsTheFarEdge) {
  CurveFixture f([](double) { return 0.5; }, 100, 51);
  f.widget.GetDrawer().SetSampleRate(0.5f);
  const RecordingSurface s = f.Draw();
  ASSERT_EQ(s.shapes.size(), 2u);
  // Half a sample per pixel means one every 2 pixels: 50 samples from 0 to 98. The last pixel is
  // 99, so a separate line carries the curve over the remaining gap.
  ASSERT_EQ(s.shapes[0].points.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(s.shapes[0].points[i].x, 2.0f * i);
  EXPECT_EQ(s.shapes[1].kind, ShapeCall::kLine);
  EXPECT_EQ(s.shapes[1].points[0].x, 98.0f);
  EXPECT_EQ(s.shapes[1].points[1].x, 99.0f);
  EXPECT_EQ(s.shapes[1].points[1].y, 25.0f);
}

TEST(CurveGraphics, RedrawsReuseTheSampledCurveUntilCurveAxesOrDrawingChange) {
  for (const int style : {CCurveGraphics::kCurve, CCurveGraphics::kBarGraph}) {
    SCOPED_TRACE(style);
    // Counted through a reference, so copies of the curve function count here too. Both variables
    // are declared before the fixture, whose curve refers to them.
    int evaluations = 0;
    double level = 0.5;
    CurveFixture f(
        [&](double) {
          ++evaluations;
          return level;
        },
        100, 51);
    CCurveGraphics& d = f.widget.GetDrawer();
    d.SetGraphStyle(style);
    const RecordingSurface first = f.Draw();
    ASSERT_GT(evaluations, 0);
    const int once = evaluations;
    // What lies over a moving spectrum is redrawn with it: the same shapes, the curve not asked again.
    const RecordingSurface again = f.Draw();
    EXPECT_EQ(evaluations, once);
    ASSERT_EQ(again.shapes.size(), first.shapes.size());
    for (std::size_t i = 0; i < first.shapes.size(); ++i) EXPECT_EQ(again.shapes[i].points, first.shapes[i].points);

    // Each entry changes one thing that the kept samples depend on: the curve, the x axis, the
    // size, the sample rate and the drawing mode.
    const std::function<void()> changes[] = {
        [&] {
          level = 0.25;
          f.data.curve.SetValue(OrvelTest::LambdaCurve([&](double) {
            ++evaluations;
            return level;
          }));
        },
        [&] { f.widget.GetViewer().GetXConfig().SetZoom(2.0); },
        [&] {
          d.SetSize({80, 51});
        },
        [&] { d.SetSampleRate(0.5f); },
        [&] { d.SetAntiAlias(true); },
    };
    for (std::size_t k = 0; k < std::size(changes); ++k) {
      SCOPED_TRACE(k);
      // Draws before the change so that samples are in place; without it, the evaluations counted
      // below could belong to the previous change.
      const RecordingSurface before = f.Draw();
      // A new curve over a drawn graph is asked at once, to find what it changes; the rest at the draw.
      const int asked = evaluations;
      changes[k]();
      const RecordingSurface after = f.Draw();
      EXPECT_GT(evaluations, asked);
      // The shapes are compared for the new curve alone, where the level drops from 0.5 to 0.25.
      // For the other changes the test is that the curve is asked again.
      if (k == 0) {
        ASSERT_FALSE(after.shapes.empty());
        EXPECT_NE(after.shapes[0].points, before.shapes[0].points);
      }
    }
  }
}

// A spectrum frame is a new curve over the same axes: it is asked at the x values of the last frame, and after a
// change of the x axis at the values a graph made afresh with that axis asks.
TEST(CurveGraphics, ANewCurveIsAskedWhereAFreshGraphWouldAsk) {
  const std::function<void(Controls::CParamViewerConfig&)> axisChanges[] = {
      [](Controls::CParamViewerConfig& x) { x.SetReverse(true); },
      [](Controls::CParamViewerConfig& x) {
        x.SetZoom(2.0);
        x.SetZoomPosition(1.0);
      },
  };
  for (const int style : {CCurveGraphics::kCurve, CCurveGraphics::kBarGraph}) {
    for (std::size_t k = 0; k < std::size(axisChanges); ++k) {
      SCOPED_TRACE(testing::Message() << "style " << style << ", change " << k);
      // Joins the points of all shapes into one list, so that line and bar drawings can be
      // compared regardless of how they are split into shapes.
      auto points = [](const RecordingSurface& surface) {
        std::vector<Core::C2DFloatPoint> all;
        for (const ShapeCall& shape : surface.shapes) all.insert(all.end(), shape.points.begin(), shape.points.end());
        return all;
      };
      std::vector<double> asked;
      // The lambda writes to the shared list by reference, so the x values are recorded even when
      // it is a copy of the curve that is evaluated.
      auto frame = [&asked](double level) {
        return OrvelTest::LambdaCurve([&asked, level](double x) {
          asked.push_back(x);
          return level * x;
        });
      };
      CurveFixture f([](double) { return 0.0; }, 100, 51);
      f.widget.GetDrawer().SetGraphStyle(style);
      f.data.curve.SetValue(frame(0.5));
      const RecordingSurface first = f.Draw();
      const std::vector<double> firstAsked = asked;
      ASSERT_FALSE(firstAsked.empty());

      // Cleared before the new curve is set, not before the draw, because setting a curve over a
      // drawn graph already asks for values.
      asked.clear();
      f.data.curve.SetValue(frame(0.75));
      const RecordingSurface second = f.Draw();
      // The same x values in the same order, since nothing about the axis changed between the two
      // frames.
      EXPECT_EQ(asked, firstAsked);
      EXPECT_NE(points(second), points(first));

      axisChanges[k](f.widget.GetViewer().GetXConfig());
      // Lets the old curve be sampled on the changed axis first, so that the list, once cleared,
      // holds what the next curve alone is asked.
      f.Draw();
      asked.clear();
      f.data.curve.SetValue(frame(0.25));
      const RecordingSurface changed = f.Draw();
      const std::vector<double> changedAsked = asked;

      CurveFixture fresh([](double) { return 0.0; }, 100, 51);
      fresh.widget.GetDrawer().SetGraphStyle(style);
      axisChanges[k](fresh.widget.GetViewer().GetXConfig());
      asked.clear();
      fresh.data.curve.SetValue(frame(0.25));
      const RecordingSurface expected = fresh.Draw();
      // Guards the comparison that follows: if the axis change had no effect, a graph that ignored
      // it would match as well.
      EXPECT_NE(changedAsked, firstAsked);
      EXPECT_EQ(changedAsked, asked);
      EXPECT_EQ(points(changed), points(expected));
    }
  }
}

TEST(CurveGraphics, NothingForRateZeroOrAZeroSide) {
  struct Case {
    float rate;
    int width;
    int height;
  };
  // Each case sets one of rate, width and height to zero and leaves the other two ordinary, so
  // each of them must be enough by itself.
  for (const Case& c : {Case{0.0f, 100, 50}, Case{1.0f, 0, 50}, Case{1.0f, 100, 0}}) {
    CurveFixture f([](double x) { return x; }, c.width, c.height);
    f.widget.GetDrawer().SetSampleRate(c.rate);
    EXPECT_TRUE(f.Draw().shapes.empty()) << c.rate << " " << c.width << "x" << c.height;
  }
}

TEST(CurveGraphics, BarsRiseFromTheDefaultAndSkipDefaultValues) {
  for (bool antiAlias : {false, true}) {
    // The default of 0.5 puts the base of the bars at row 25, half way up, so bars go both up and
    // down from it.
    CurveFixture f([](double x) { return x; }, 101, 51, 0.5);
    f.widget.GetViewer().GetXConfig().SetStepsCount(11);
    f.widget.GetDrawer().SetGraphStyle(CCurveGraphics::kBarGraph);
    f.widget.GetDrawer().SetAntiAlias(antiAlias);
    const RecordingSurface s = f.Draw();
    ASSERT_EQ(s.shapes.size(), 10u) << antiAlias;  // the sample at x 50 equals the default
    for (const ShapeCall& bar : s.shapes) {
      EXPECT_EQ(bar.kind, ShapeCall::kLine);
      EXPECT_EQ(bar.points[0].x, bar.points[1].x);
      EXPECT_NEAR(bar.points[0].y, 25.0f, 1e-4);
      // At x 50 the value equals the default and the bar would have no length, so ten of the
      // eleven samples are drawn.
      EXPECT_NE(bar.points[0].x, 50.0f);
    }
    EXPECT_NEAR(s.shapes.front().points[1].y, 50.0f, 1e-4);  // value 0 at the bottom
  }
}

TEST(CurveGraphics, SpectrumBarsGoDownAColumnEach) {
  for (bool antiAlias : {false, true}) {
    // Values stay between 0.1 and 0.9 while the default is 0, so no bar is skipped and 600 columns
    // give 600 bars.
    CurveFixture f([](double x) { return 0.5 + 0.4 * std::sin(12.0 * x); }, 600, 196);
    f.widget.GetDrawer().SetGraphStyle(CCurveGraphics::kBarGraph);
    f.widget.GetDrawer().SetAntiAlias(antiAlias);
    const std::size_t bars = f.Draw().shapes.size();
    EXPECT_EQ(bars, 600u) << antiAlias;
    Graphics::CDIBBitmap bitmap(Core::C2DSize(600, 196), 32);
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
    f.widget.GetDrawer().Draw(*surface, nullptr);
    // The cast is to a reference, so a surface of another type throws and fails the test instead
    // of giving a null pointer.
    auto& pixels = dynamic_cast<Graphics::TDIBSurface<Graphics::CDIB32BGRIterator>&>(*surface);
    // Equal numbers mean that each bar was counted as a column line and none was drawn another
    // way.
    EXPECT_EQ(pixels.GetColumnLineCount(), bars) << antiAlias;
  }
}

// A viewer that asks the curve and maps its value one point at a time, as a viewer without a batch path does.
class CPointByPointViewer : public Controls::CCurveViewer {
 public:
  using CCurveViewer::CCurveViewer;
  void GetYPositionsAtValues(bool clamp, const double* xValues, double* positions, std::size_t count) const override {
    // The qualified name calls the interface's own version directly, passing by whatever
    // CCurveViewer overrides it with.
    Controls::ICurveViewer::GetYPositionsAtValues(clamp, xValues, positions, count);
  }
};

// A spectrum frame drawn from positions taken in one batch shows the pixels of the same frame taken point by
// point: bars and line, anti-aliased or not, over the plug-ins' axes and zoomed, reversed or logarithmic, with
// levels out of range and a bin without a level.
TEST(CurveGraphics, ABatchOfPositionsDrawsThePixelsOfPointByPoint) {
  const Objects::CParamInfo frequency(Objects::kParamTypeReal, "Frequency", "Hz", "", nullptr, 20, 22000, 20,
                                      new Objects::CLogPositionMapper(Objects::kParamTypeReal, 20, 22000));
  const Objects::CParamInfo level = RealAxis(-120, 0, -120, "dB");
  const Objects::CParamInfo magnitude = RealAxis(1e-6, 1, 1e-6);
  auto frame = [](bool inDecibels) {
    Math::CDoubleSplineLUTFunction spectrum;
    auto& table = spectrum.GetTable();
    table.SetCount(1024);
    table.SetMin(0);
    table.SetMax(24000);
    std::uint32_t seed = 11;
    for (int i = 0; i < table.GetCount(); ++i) {
      // A fixed seed and unsigned arithmetic, which wraps around by definition, give the same
      // noise on every run and platform.
      seed = seed * 1664525u + 1013904223u;
      // Mostly within the axis, some above its top and below its bottom.
      const double dB = -130.0 + 140.0 * static_cast<double>(seed >> 8) / 16777216.0 - 0.05 * i;
      table.SetValue(i, inDecibels ? dB : std::pow(10.0, dB / 20.0));
    }
    // One entry without a level makes both ways of drawing deal with a gap.
    table.SetValue(30, std::numeric_limits<double>::quiet_NaN());
    return spectrum;
  };
  using Setup = std::function<void(Controls::CCurveViewer&)>;
  // The y axis is held by reference, so the loop below can tell by its address whether the table
  // needs decibels or plain magnitudes. A level of -120 dB is a magnitude of 1e-6, the lower end
  // of the other axis.
  const struct {
    const char* what;
    const Objects::CParamInfo& y;
    Setup setup;
  } axes[] = {
      {"plain", level, [](Controls::CCurveViewer&) {}},
      {"zoomed", level,
       [](Controls::CCurveViewer& v) {
         v.GetXConfig().SetZoom(3);
         v.GetXConfig().SetZoomPosition(0.4);
         v.GetYConfig().SetZoom(2);
         v.GetYConfig().SetZoomPosition(0.7);
       }},
      {"reversed", level, [](Controls::CCurveViewer& v) { v.GetYConfig().SetReverse(true); }},
      {"log", magnitude, [](Controls::CCurveViewer& v) { v.GetYConfig().SetLogScale(true); }},
  };
  for (const auto& axis : axes) {
    Objects::CCaptureCurve curve;
    curve.GetInfo().SetXInfo(frequency);
    curve.GetInfo().SetYInfo(axis.y);
    curve.SetValue(frame(&axis.y == &level));
    for (const int style : {CCurveGraphics::kBarGraph, CCurveGraphics::kCurve}) {
      for (const bool antiAlias : {false, true}) {
        SCOPED_TRACE(testing::Message() << axis.what << ", style " << style << ", anti-aliased " << antiAlias);
        Controls::CCurveViewer batch(curve);
        CPointByPointViewer single(curve);
        std::vector<std::uint8_t> pixels[2];
        int which = 0;
        // The cast gives both elements the same pointer type, which the braced list needs; the
        // override still applies, as it is virtual.
        for (Controls::CCurveViewer* viewer : {&batch, static_cast<Controls::CCurveViewer*>(&single)}) {
          axis.setup(*viewer);
          CCurveGraphics drawer(*viewer);
          drawer.SetGraphStyle(style);
          drawer.SetAntiAlias(antiAlias);
          drawer.SetSize({600, 196});
          Graphics::CDIBBitmap bitmap(Core::C2DSize(600, 196), 32);
          std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
          drawer.Draw(*surface, nullptr);
          // The surface is released before the bitmap's bits are copied, so that nothing is still
          // drawing into them.
          surface.reset();
          // At 32 bits a row is 600 × 4 bytes with no padding, so the whole picture is one block
          // of 470400 bytes.
          pixels[which++].assign(bitmap.GetBits(), bitmap.GetBits() + 600 * 196 * 4);
        }
        // Compared as a bool, because EXPECT_EQ would try to print the contents of both buffers on
        // a failure.
        EXPECT_TRUE(pixels[0] == pixels[1]);
        // Something was drawn.
        EXPECT_NE(std::count(pixels[0].begin(), pixels[0].end(), std::uint8_t{0}), 600 * 196 * 4);
      }
    }
  }
}

TEST(CurveGraphics, VerticalGraphStartsAtTheTopWithValuesRightwards) {
  CurveFixture f([](double x) { return x; }, 51, 101);
  f.widget.GetViewer().SetVertical(true);
  f.widget.GetViewer().GetXConfig().SetStepsCount(11);
  RecordingSurface s = f.Draw();
  ASSERT_EQ(s.shapes.size(), 1u);
  // In a vertical graph the x axis runs down the 101 rows and the values run across the 51
  // columns, so the first sample lies at the top left and the last at the bottom right.
  EXPECT_EQ(s.shapes[0].points.front().y, 0.0f);
  EXPECT_EQ(s.shapes[0].points.front().x, 0.0f);
  EXPECT_EQ(s.shapes[0].points.back().y, 100.0f);
  EXPECT_EQ(s.shapes[0].points.back().x, 50.0f);
  f.widget.GetDrawer().SetGraphStyle(CCurveGraphics::kBarGraph);
  s = f.Draw();
  // The first sample has the value 0, which is the default here, so its bar is left out.
  ASSERT_EQ(s.shapes.size(), 10u);
  for (const ShapeCall& bar : s.shapes) EXPECT_EQ(bar.points[0].x, 0.0f);  // base line on the left, vertical
}

TEST(CurveGraphics, ExtraPixelsAndSetters) {
  CurveFixture f([](double x) { return x; }, 300, 100);
  CCurveGraphics& d = f.widget.GetDrawer();
  OrvelTest::EventCounter extra(d.GetExtraPixelsChangedEvent());
  OrvelTest::Notifications area(d);
  EXPECT_EQ(d.GetXExtraPixels(), 0.0);
  f.widget.GetViewer().GetXConfig().SetZoom(2);
  EXPECT_EQ(d.GetXExtraPixels(), 300.0);
  EXPECT_EQ(extra.Count(), 1);
  const int before = area.areas;  // the zoom redraws too
  d.SetAntiAlias(true);
  d.SetAntiAlias(true);
  d.SetSampleRate(2.0f);
  d.SetSampleRate(2.0f);
  d.SetPenStyle(Graphics::IDrawSurface::kPenDash);
  // Anti-aliasing, sample rate and pen style each redraw once; the two repeated calls change
  // nothing.
  EXPECT_EQ(area.areas - before, 3);
  EXPECT_TRUE(d.IsAntiAlias());
  // The style reaches the surface, which draws it solid.
  EXPECT_EQ(f.Draw().shapes.front().penStyle, Graphics::IDrawSurface::kPenDash);
}

TEST(CurveGraphics, ANaNSampleBreaksTheLine) {
  // A range around 0.5 is used rather than equality, so the sample is caught even if its x is a
  // rounding error away.
  CurveFixture f([](double x) { return x > 0.45 && x < 0.55 ? std::nan("") : x; }, 101, 51);
  f.widget.GetViewer().GetXConfig().SetStepsCount(11);
  const RecordingSurface s = f.Draw();
  // Of eleven samples the sixth, at x 50, is NaN. Five remain on either side, and the line starts
  // again at 60 instead of bridging the gap.
  ASSERT_EQ(s.shapes.size(), 2u);
  EXPECT_EQ(s.shapes[0].points.size(), 5u);
  EXPECT_EQ(s.shapes[1].points.size(), 5u);
  EXPECT_EQ(s.shapes[1].points.front().x, 60.0f);
}

// A redraw of part of the graph (the clip) hands the surface only the segments and bars that reach into it, over
// positions sampled once for the whole graph.
TEST(CurveGraphics, AClippedDrawHandsOnOnlyWhatReachesIntoTheClip) {
  for (const int style : {CCurveGraphics::kCurve, CCurveGraphics::kBarGraph}) {
    for (const bool vertical : {false, true}) {
      SCOPED_TRACE(testing::Message() << "style " << style << (vertical ? ", vertical" : ""));
      // The values lie between 0.3 and 0.7 and the default is 0, so each of the 600 pixels along
      // the axis has a bar. The sides are swapped for a vertical graph to keep the axis 600 long.
      CurveFixture f([](double x) { return 0.3 + 0.4 * x; }, vertical ? 51 : 600, vertical ? 600 : 51);
      f.widget.GetDrawer().SetGraphStyle(style);
      f.widget.GetViewer().SetVertical(vertical);
      RecordingSurface clipped;
      clipped.clip = vertical ? Core::C2DRectangle(0, 200, 51, 60) : Core::C2DRectangle(200, 0, 60, 51);
      const long asked = OrvelTest::LambdaCurve::calls;
      f.widget.GetDrawer().Draw(clipped, nullptr);
      // The whole graph is sampled although only 60 pixels are wanted, which is what lets the full
      // draw below do without the curve.
      EXPECT_GE(OrvelTest::LambdaCurve::calls - asked, 600);
      ASSERT_FALSE(clipped.shapes.empty());
      std::vector<float> along;
      for (const ShapeCall& shape : clipped.shapes)
        for (const Core::C2DFloatPoint& p : shape.points) along.push_back(vertical ? p.y : p.x);
      // The clip covers 200 to 260. The limits allow 3 pixels more on each side, because a segment
      // crossing the edge is handed on with its end outside.
      EXPECT_GE(*std::min_element(along.begin(), along.end()), 197.0f);
      EXPECT_LE(*std::max_element(along.begin(), along.end()), 263.0f);
      // The whole graph again: everything, and the curve not asked again.
      const long before = OrvelTest::LambdaCurve::calls;
      const RecordingSurface whole = f.Draw();
      EXPECT_EQ(OrvelTest::LambdaCurve::calls, before);
      std::size_t points = 0;
      for (const ShapeCall& shape : whole.shapes) points += shape.points.size();
      // The line has one point per pixel, the bars have two ends each.
      EXPECT_EQ(points, style == CCurveGraphics::kCurve ? 600u : 1200u);
    }
  }
}

// A surface that rasterises into recordings, each draw of a line told apart: drawn plainly ('P'), recorded and
// written from the recording ('R'), or written from the recording made earlier ('r').
struct RecordingCounts : RecordingSurface {
  using RecordingSurface::DrawPolyline;
  static constexpr Graphics::Raster::PixelClip kBounds{0, 0, 999, 999};
  bool BeginRecording(Graphics::CLineRecording& recording) override {
    // The origin and bounds are stored with the recording, so that a later draw can tell whether
    // it still fits. While open is set, polylines belong to the recording.
    recording.Start(origin, kBounds);
    open = &recording;
    return true;
  }
  void EndRecording() override {
    open->Finish();
    open = nullptr;
    recorded = true;
  }
  bool DrawRecording(const Graphics::CLineRecording& recording) override {
    // A recording made for another origin or other bounds is refused, and the drawer has to draw
    // the line itself.
    if (!recording.Matches(origin, kBounds)) return false;
    replayed = true;
    return true;
  }
  void DrawPolyline(const C2DFloatPoint* points, int count) override {
    RecordingSurface::DrawPolyline(points, count);
    // The flag stays set once a polyline has arrived with no recording open, so a single plain one
    // marks the whole draw.
    plain = plain || open == nullptr;
  }
  void DrawPolyline(const C2DPoint* points, int count) override {
    RecordingSurface::DrawPolyline(points, count);
    plain = plain || open == nullptr;
  }
  char Kind() const {
    // Expected draws are of one kind. A plain line mixed with a recording, or a recording made and
    // never written, gives '?', which appears in no expected string and so fails the test.
    if (plain) return recorded || replayed ? '?' : 'P';
    if (recorded) return replayed ? 'R' : '?';
    return replayed ? 'r' : '-';
  }
  Graphics::CLineRecording* open = nullptr;
  bool plain = false;
  bool recorded = false;
  bool replayed = false;
};

// A line drawn again unchanged is recorded at its second draw and written from the recording after, but a line
// that follows one drawn once or twice (a spectrum's frames) waits for its third: frames drawn twice each are
// never recorded.
TEST(CurveGraphics, ALineIsRecordedWhenItIsLikelyToBeDrawnAgain) {
  struct Case {
    const char* steps;  // n: a new curve, then a draw; d: a draw of the same curve; a: anti-aliasing switched, a draw
    const char* draws;
  };
  // In "nnddd" the second curve follows one drawn once, so it is drawn plainly twice, recorded at
  // its third draw and replayed at the fourth: P, then PPRr. In "nddnd" the first curve was drawn
  // three times, so the next is recorded at its second draw already.
  const Case cases[] = {
      {"nddd", "PRrr"},
      {"nnddd", "PPPRr"},
      {"nndndn", "PPPPPP"},
      {"nddnd", "PRrPR"},
      {"nnddnd", "PPPRPR"},
      {"ndnndd", "PRPPPR"},
      // The line of the other drawing mode is never written from this one's recording.
      {"nddadddad", "PRrPRrrPR"},
  };
  for (const bool antiAlias : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.steps << (antiAlias ? ", anti-aliased" : ""));
      CurveFixture f([](double x) { return 0.2 + 0.5 * x; }, 100, 51);
      f.widget.GetDrawer().SetAntiAlias(antiAlias);
      int frame = 0;
      std::string draws;
      for (const char* step = c.steps; *step != 0; ++step) {
        if (*step == 'a') f.widget.GetDrawer().SetAntiAlias(!f.widget.GetDrawer().GetAntiAlias());
        if (*step == 'n') {
          ++frame;
          // The frame number sets the slope, so each new curve really is a different line and the
          // previous recording cannot be right for it.
          f.data.curve.SetValue(OrvelTest::LambdaCurve([frame](double x) { return 0.1 + 0.08 * frame * x; }));
        }
        // A new surface for each draw starts with its flags cleared, so Kind describes this draw
        // alone. Recordings survive between them, as they belong to the drawer.
        RecordingCounts surface;
        f.widget.GetDrawer().Draw(surface, nullptr);
        draws += surface.Kind();
      }
      EXPECT_EQ(draws, c.draws);
    }
  }
}

TEST(CurveGraphics, HitTestFollowsTheCurveOrTheBar) {
  // A value of 0.5 on 51 rows lies at row 25, and the default of 0 puts the base of the bars at
  // row 50.
  CurveFixture f([](double) { return 0.5; }, 101, 51, 0);
  CCurveGraphics& d = f.widget.GetDrawer();
  // yc = 25: the curve style takes 23 … 26.
  EXPECT_FALSE(d.HitTest({10, 22}));
  EXPECT_TRUE(d.HitTest({10, 23}));
  EXPECT_TRUE(d.HitTest({10, 26}));
  EXPECT_FALSE(d.HitTest({10, 27}));
  d.SetGraphStyle(CCurveGraphics::kBarGraph);
  // The bar runs from the base row (50, itself outside) up to the curve's row.
  EXPECT_TRUE(d.HitTest({10, 25}));
  EXPECT_TRUE(d.HitTest({10, 49}));
  EXPECT_FALSE(d.HitTest({10, 24}));
  // A graph with a side of one pixel or none has no hits, whatever its style.
  for (Core::C2DSize size : {Core::C2DSize(1, 51), Core::C2DSize(101, 1), Core::C2DSize(0, 0)}) {
    d.SetSize(size);
    EXPECT_FALSE(d.HitTest({0, 0})) << size.width << "x" << size.height;
  }
}

// A ruler over 0 … 100 (default def) with 11 positions, 201 pixels long.
struct RulerFixture {
  explicit RulerFixture(double def, bool vertical = false) : info(RealAxis(0, 100, def)), ruler(info) {
    ruler.GetConfig().SetStepsCount(11);
    ruler.GetDrawer().SetOrientation(vertical ? 1 : 0);
    ruler.GetDrawer().SetSize(vertical ? Core::C2DSize(80, 201) : Core::C2DSize(201, 20));
  }
  struct Label {
    std::string text;
    Core::C2DRectangle box;  // where it lands
  };
  std::vector<Label> Draw() {
    RecordingSurface surface;
    ruler.GetDrawer().Draw(surface, nullptr);
    std::vector<Label> labels;
    for (const ShapeCall& call : surface.shapes) {
      if (call.kind != ShapeCall::kTextInRect) continue;
      // The drawer moves the origin and gives rectangles relative to it, so the two are added to
      // get the place on the surface.
      labels.push_back({call.text, Core::C2DRectangle(call.origin.x + call.rect.x, call.origin.y + call.rect.y,
                                                      call.rect.width, call.rect.height)});
    }
    return labels;
  }
  // Drops the decimals and what follows them, "10.0" giving "10". A text without a point is
  // returned whole, because substr takes npos as the rest.
  static std::string Number(const std::string& text) { return text.substr(0, text.find('.')); }
  Objects::CParamInfo info;
  CGUIRuler ruler;
};

TEST(Ruler, ElevenLabelsCentredOnTheirPositions) {
  RulerFixture f(0);
  const auto labels = f.Draw();
  ASSERT_EQ(labels.size(), 11u);
  for (int k = 0; k <= 10; ++k) {
    EXPECT_EQ(RulerFixture::Number(labels[k].text), std::to_string(10 * k));
    EXPECT_GT(labels[k].box.width, 0);
    // Eleven positions over 201 pixels are 20 apart. Half the width is cut to an int before it is
    // subtracted, and the expected value must do the same for odd widths.
    EXPECT_EQ(labels[k].box.x, 20 * k - labels[k].box.width / 2) << k;
    EXPECT_EQ(labels[k].box.y, 0);
  }
}

TEST(Ruler, LabelsRunFromTheDefaultUpThenDown) {
  RulerFixture f(50);
  std::vector<std::string> order;
  for (const auto& label : f.Draw()) order.push_back(RulerFixture::Number(label.text));
  // The default's label comes first, unlike the grid, which draws its origin line last.
  EXPECT_EQ(order, (std::vector<std::string>{"50", "60", "70", "80", "90", "100", "40", "30", "20", "10", "0"}));
}

TEST(Ruler, MarginKeepsTheEndsFree) {
  RulerFixture f(0);
  f.ruler.GetDrawer().SetMargin(10);
  f.ruler.GetDrawer().SetCenteredText(false);
  const auto labels = f.Draw();
  ASSERT_EQ(labels.size(), 11u);
  // Without centring a label starts at its position itself. The margin is taken off both ends, so
  // the positions run from 10 to 190 instead of 0 to 200.
  EXPECT_EQ(labels.front().box.x, 10);
  EXPECT_EQ(labels.back().box.x, 190);
}

TEST(Ruler, VerticalLabelsAreRightAlignedWithTheMaximumOnTop) {
  RulerFixture f(0, true);
  const auto labels = f.Draw();
  ASSERT_EQ(labels.size(), 11u);
  // One pixel is left free between the text and the right edge.
  for (const auto& label : labels) EXPECT_EQ(label.box.x, 80 - 1 - label.box.width) << label.text;
  EXPECT_EQ(RulerFixture::Number(labels.back().text), "100");
  // Positions count up from the bottom of the 201 rows, so the maximum, at position 200, is
  // centred on row 1 and the minimum on row 201.
  EXPECT_EQ(labels.back().box.y, 201 - 200 - labels.back().box.height / 2);
  EXPECT_EQ(labels.front().box.y, 201 - labels.front().box.height / 2);
}

TEST(Ruler, ZoomShowsTheVisibleHalfAndTheDefaultsLabel) {
  RulerFixture f(0);
  f.ruler.GetConfig().SetZoom(2);
  f.ruler.GetConfig().SetZoomPosition(1);
  const auto labels = f.Draw();
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(RulerFixture::Number(labels.front().text), "0");  // made although outside the window
  std::vector<std::string> visible;
  for (const auto& label : labels) {
    // Adding back the half width that centring took off gives the exact position, which tells the
    // labels inside the 201 pixels from those outside.
    const int anchor = label.box.x + label.box.width / 2;
    if (anchor >= 0 && anchor <= 200) visible.push_back(RulerFixture::Number(label.text));
  }
  // Zoom 2 at position 1 shows the upper half of the axis, so 50 lies at pixel 0 and 100 at pixel
  // 200.
  EXPECT_EQ(visible, (std::vector<std::string>{"50", "60", "70", "80", "90", "100"}));
}

TEST(Ruler, OnePositionDrawsNothingAndSettersRedrawOnChange) {
  RulerFixture f(0);
  OrvelTest::Notifications area(f.ruler.GetDrawer());
  f.ruler.GetDrawer().SetMargin(3);
  f.ruler.GetDrawer().SetMargin(3);
  f.ruler.GetDrawer().SetTextColor({1, 1, 1});
  f.ruler.GetDrawer().SetTextColor({1, 1, 1});
  EXPECT_EQ(area.areas, 2);
  f.ruler.GetConfig().SetStepsCount(1);
  // A single position gives no label at all, whereas the grid still draws its origin line in that
  // case.
  EXPECT_TRUE(f.Draw().empty());
  f.ruler.GetDrawer().FitHeightToText();
  EXPECT_EQ(f.ruler.GetDrawer().GetSize().width, 201);
  // The height comes out positive even while there are no labels to draw, and the width is left
  // alone.
  EXPECT_GT(f.ruler.GetDrawer().GetSize().height, 0);
}

// A colour scale over an axis, black to white unless set.
struct ScaleFixture {
  explicit ScaleFixture(const Objects::CParamInfo& axis, int width, int height) : info(axis), scale(info) {
    scale.GetDrawer().SetSize({width, height});
  }
  RecordingSurface Draw() {
    RecordingSurface surface;
    scale.GetDrawer().Draw(surface, nullptr);
    return surface;
  }
  Objects::CParamInfo info;
  CGUIColorScaleViewer scale;
};

TEST(ColorScale, ColoursFollowTheLinearFractionOfTheValue) {
  ScaleFixture f(RealAxis(0, 1, 0), 3, 10);
  // The draw comes before the colours are read, here and in the other tests that look at samples.
  f.Draw();
  const CColorScaleGraphics& d = f.scale.GetDrawer();
  EXPECT_EQ(CColorScaleGraphicsTestAccess::GetSampleColor(d, 0), (CRGBColor{0, 0, 0}));
  // The middle of three samples is half way, 127.5 of 255, and the fraction is cut off.
  EXPECT_EQ(CColorScaleGraphicsTestAccess::GetSampleColor(d, 1), (CRGBColor{127, 127, 127}));
  EXPECT_EQ(CColorScaleGraphicsTestAccess::GetSampleColor(d, 2), (CRGBColor{255, 255, 255}));
}

TEST(ColorScale, OneSamplePerPixelStretchedOverTheArea) {
  ScaleFixture f(RealAxis(0, 1, 0), 100, 10);
  const RecordingSurface s = f.Draw();
  ASSERT_EQ(s.calls.size(), 1u);
  EXPECT_EQ(s.calls[0].kind, OrvelTest::DrawCall::kStretchBitmap);
  // The strip is a single row with one sample per column, and stretching it fills the height of
  // 10.
  EXPECT_EQ(s.calls[0].source, Core::C2DRectangle(0, 0, 100, 1));
  EXPECT_EQ(s.calls[0].destination, Core::C2DRectangle(0, 0, 100, 10));
  EXPECT_EQ(f.scale.GetDrawer().GetStripLength(), 100);
}

TEST(ColorScale, VerticalPutsTheHighColourOnTop) {
  ScaleFixture f(RealAxis(0, 1, 0), 10, 50);
  f.scale.GetDrawer().SetVertical(1);
  f.scale.GetDrawer().SetLowColor({0, 0, 255});
  f.scale.GetDrawer().SetHighColor({255, 0, 0});
  const RecordingSurface s = f.Draw();
  ASSERT_EQ(s.calls.size(), 1u);
  // A vertical strip is one column wide with 50 samples down it. Sample 0 is the top row and
  // therefore takes the high colour, so the order is the reverse of the horizontal one.
  EXPECT_EQ(s.calls[0].source, Core::C2DRectangle(0, 0, 1, 50));
  EXPECT_EQ(CColorScaleGraphicsTestAccess::GetSampleColor(f.scale.GetDrawer(), 0), (CRGBColor{255, 0, 0}));
  EXPECT_EQ(CColorScaleGraphicsTestAccess::GetSampleColor(f.scale.GetDrawer(), 49), (CRGBColor{0, 0, 255}));
}

TEST(ColorScale, IntegerValuesMakeBands) {
  ScaleFixture f(OrvelTest::IntAxis(0, 4, 0), 200, 10);
  const RecordingSurface s = f.Draw();
  ASSERT_EQ(s.calls.size(), 1u);
  // The values 0 to 4 need only five samples. Stretched over 200 pixels, each makes a band 40
  // wide, with no colours in between.
  EXPECT_EQ(s.calls[0].source, Core::C2DRectangle(0, 0, 5, 1));
  EXPECT_EQ(CColorScaleGraphicsTestAccess::GetSampleColor(f.scale.GetDrawer(), 0), (CRGBColor{0, 0, 0}));
  EXPECT_EQ(CColorScaleGraphicsTestAccess::GetSampleColor(f.scale.GetDrawer(), 4), (CRGBColor{255, 255, 255}));
  EXPECT_EQ(CColorScaleGraphicsTestAccess::GetSampleColor(f.scale.GetDrawer(), 2), (CRGBColor{127, 127, 127}));
}

}  // namespace
}  // namespace Orvel::DataModel::GUIWidgets
