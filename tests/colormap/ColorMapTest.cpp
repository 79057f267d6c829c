/*
 * These tests drive a colour map that plots a curve's values over time, using a fake clock so that
 * each step lands on a known column or row. A fixture changes the curve, size or settings,
 * advances the clock and calls the drawer's timer handler. Results are then read in two ways: from
 * the grid cells directly, or from pixels after drawing into an off-screen bitmap. Expected
 * colours come from a separate colour range with the drawer's blue and red ends. The last test
 * runs the whole widget through a fake timer provider instead.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "datamodel/objects/CParamInfo.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "math/functions/CConstant.h"
#include "tests/colormap/CColorMapCellsTestAccess.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/timed/TimedFakes.h"
#include "widgets/graphs/CGUICurveOverTimeColorMap.h"

namespace Orvel::DataModel::GUIWidgets {
namespace {

using Graphics::CRGBColor;
using Graphics::PackRGB;
using OrvelTest::CClockScope;
using OrvelTest::CFakeClock;

// y = slope · x, counting its evaluations.
class CountedLine : public Math::IFunction {
 public:
  explicit CountedLine(double slope) : mSlope(slope) {}
  double GetValue(double x) const override {
    ++sCalls;
    return mSlope * x;
  }
  // Clones add to the same static counter, so evaluations are counted whichever copy the curve
  // ends up calling.
  IFunction* Clone() const override { return new CountedLine(mSlope); }
  const char* GetClassId() const override { return "{test-counted-line}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
  // Shared by all instances and carried from one test to the next, so it has to be zeroed just
  // before a stretch that is measured.
  static inline long sCalls = 0;

 private:
  double mSlope;
};

Objects::CParamInfo Axis() {
  return Objects::CParamInfo(Objects::kParamTypeReal, "a", "", "", nullptr, 0, 1, 0);
}

// A curve on the unit square, its viewer, a drawer of 300 × 100 from blue to red, and the clock.
struct MapFixture {
  // Both axes get their 0 to 1 range before a value is set, so position 0 maps to blue and
  // position 1 to red.
  MapFixture() {
    curve.GetInfo().SetXInfo(Axis());
    curve.GetInfo().SetYInfo(Axis());
    SetConstant(0);
    drawer.SetLowColor({0, 0, 255});
    drawer.SetHighColor({255, 0, 0});
    drawer.SetSize({300, 100});
  }
  void SetConstant(double y) { curve.SetValue(Math::CConstantFunction(y)); }
  // The clock moves before the handler runs, so the drawer sees the new time. Tick(0) runs the
  // handler without time passing, which the tests use to fit the grid and fix the starting moment.
  void Tick(int ms) {
    clock.AdvanceMilliseconds(ms);
    drawer.OnTimer();
  }
  // Packed the same way as the cell reader packs its result, so the two can be compared directly.
  std::uint32_t Colour(double position) const {
    const CRGBColor c = range.GetColorBytes(position);
    return PackRGB(c.red, c.green, c.blue);
  }

  // Declaration order matters from here on: the scope refers to the clock, the viewer to the curve
  // and the drawer to the viewer. Each must be built after what it refers to and destroyed before
  // it.
  CFakeClock clock;
  CClockScope scope{clock};
  Objects::CCaptureCurve curve;
  Controls::CCurveViewer viewer{curve};
  CGUICurveOverTimeColorMapDrawer drawer{viewer};
  // Must keep the same end colours as the constructor gives the drawer, or every expected colour
  // goes wrong.
  Graphics::CHSVColorRange range = [] {
    Graphics::CHSVColorRange r;
    r.SetStartColor(0, 0, 255);
    r.SetEndColor(255, 0, 0);
    return r;
  }();
};

// Draws into a fresh off-screen picture and reads pixels back.
struct Shot {
  // An empty drawer still draws, onto one pixel.
  explicit Shot(CGUICurveOverTimeColorMapDrawer& drawer)
      : bitmap({std::max(drawer.GetSize().width, 1), std::max(drawer.GetSize().height, 1)}, 32) {
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
    drawer.Draw(*surface, nullptr);
    // The pixel access is taken once drawing is done. It is declared after the bitmap, so it is
    // released first.
    access.reset(bitmap.CreatePixelAccess());
  }
  std::uint32_t At(int x, int y) const { return access->GetPixel({x, y}); }
  Graphics::CDIBBitmap bitmap;
  std::unique_ptr<Graphics::IRGBPixelAccess> access;
};

// At rate 0.5 the 300 × 100 drawer gives 150 × 50 cells. Eight X steps replace the 50 on the value
// axis; turning the map puts those 8 across and time down the height, 100 · 0.5 = 50.
TEST(CurveOverTimeColorMap, GridFollowsSizeRateAndSteps) {
  MapFixture f;
  f.drawer.SetSampleRate(0.5f);
  f.Tick(0);
  EXPECT_EQ(f.drawer.GetGridSize(), Core::C2DSize(150, 50));
  f.viewer.GetXConfig().SetStepsCount(8);
  f.Tick(0);
  EXPECT_EQ(f.drawer.GetGridSize(), Core::C2DSize(150, 8));
  f.drawer.SetOrientation(1);
  f.Tick(0);
  EXPECT_EQ(f.drawer.GetGridSize(), Core::C2DSize(8, 50));
}

TEST(CurveOverTimeColorMap, ALateTickSamplesTheNewestStepAndInterpolatesTheOthers) {
  MapFixture f;
  f.drawer.SetSampleRate(0.5f);  // 150 steps of 33.3 ms
  EXPECT_EQ(f.drawer.GetWriteIndex(), -1);
  f.Tick(0);
  // 100 ms / 33.3 ms = 3 steps, hence index 3.
  f.Tick(100);
  EXPECT_EQ(f.drawer.GetWriteIndex(), 3);
  f.SetConstant(1);
  OrvelTest::EventCounter redraws(f.drawer.GetExtraPixelsChangedEvent());
  // Three more steps pass in one tick. Only column 6 gets the new sample, 1; columns 4 and 5 lie
  // between it and the 0 in column 3, so they get 1/3 and 2/3.
  f.Tick(100);
  EXPECT_EQ(f.drawer.GetWriteIndex(), 6);
  for (int row : {0, 25, 49}) {
    EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, 3, row), f.Colour(0));
    EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, 4, row), f.Colour(1.0 / 3));
    EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, 5, row), f.Colour(2.0 / 3));
    EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, 6, row), f.Colour(1));
    // Time has not reached column 7, so it is still blank.
    EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, 7, row), 0u);
  }
  // Drawn at 2 × 2 pixels per cell with the newest step at the right edge.
  const Shot shot(f.drawer);
  for (int y : {0, 50, 99}) {
    EXPECT_EQ(shot.At(299, y), f.Colour(1)) << y;
    EXPECT_EQ(shot.At(292, y), f.Colour(0)) << y;  // 7 cells drawn from pixel 286, cell 3 at 292..293
    // Left of pixel 286 there is no history yet, so nothing is painted.
    EXPECT_EQ(shot.At(280, y), 0u) << y;
  }
}

TEST(CurveOverTimeColorMap, LinesRunBottomToTopOrLeftToRight) {
  for (int orientation : {0, 1}) {
    MapFixture f;
    // With y = x, a cell's colour shows which end of the curve it came from.
    f.curve.SetValue(CountedLine(1));
    f.drawer.SetOrientation(orientation);
    if (orientation == 1) f.drawer.SetSize({100, 300});
    f.Tick(0);
    f.Tick(50);
    const int w = f.drawer.GetWriteIndex();
    const Core::C2DSize grid = f.drawer.GetGridSize();
    if (orientation == 0) {
      // Row 0 is the top, so the start of the curve is in the last row.
      EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, w, grid.height - 1), f.Colour(0));
      EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, w, 0), f.Colour(1));
    } else {
      EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, 0, w), f.Colour(0));
      EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, grid.width - 1, w), f.Colour(1));
      const Shot shot(f.drawer);
      EXPECT_EQ(shot.At(99, 299), f.Colour(1));  // the newest step at the bottom
      EXPECT_EQ(shot.At(0, 0), 0u);
    }
  }
}

TEST(CurveOverTimeColorMap, ACurveAtTheTopPaintsEverythingHigh) {
  MapFixture f;
  f.SetConstant(5);  // beyond the range: clamped
  f.Tick(0);
  f.Tick(5000);
  // 5000 ms is the full time span, so every cell is refilled in one tick by interpolating between
  // two equal samples.
  f.Tick(5000);  // a whole turn between two samples at the top
  const Shot shot(f.drawer);
  for (int x : {0, 150, 299}) {
    for (int y : {0, 99}) EXPECT_EQ(shot.At(x, y), PackRGB(255, 0, 0)) << x << "," << y;
  }
}

TEST(CurveOverTimeColorMap, PauseKeepsThePictureResumeAndResizeClearIt) {
  MapFixture f;
  f.SetConstant(1);
  f.Tick(0);
  f.Tick(100);
  const int written = f.drawer.GetWriteIndex();
  f.drawer.SetPaused(true);
  f.Tick(1000);
  EXPECT_EQ(f.drawer.GetWriteIndex(), written);
  EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, written, 0), f.Colour(1));
  f.drawer.SetPaused(false);
  // Resuming clears the map at once, before another tick.
  EXPECT_EQ(f.drawer.GetWriteIndex(), -1);
  EXPECT_EQ(CGUICurveOverTimeColorMapDrawerTestAccess::GetCellColor(f.drawer, written, 0), 0u);
  f.Tick(100);
  f.drawer.SetSize({200, 100});
  // No tick follows the resize, so the shot has to be taken before the index is checked.
  const Shot shot(f.drawer);  // Draw refits the grid: a new size starts empty
  EXPECT_EQ(f.drawer.GetWriteIndex(), -1);
  EXPECT_EQ(shot.At(199, 50), 0u);
}

TEST(CurveOverTimeColorMap, HostileSettingsGiveBoundedWork) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    float rate;
    int duration;
    Core::C2DSize size;
    int stallMs;
  };
  const Case cases[] = {
      {"huge rate", 1e9f, 5000, {300, 100}, 50},
      {"NaN rate", static_cast<float>(nan), 5000, {300, 100}, 50},
      {"negative rate", -1.0f, 5000, {300, 100}, 50},
      {"zero duration", 1.0f, 0, {300, 100}, 50},
      {"longest duration", 1.0f, INT_MAX, {300, 100}, 50},
      {"one-hour stall", 1.0f, 5000, {300, 100}, 3600 * 1000},
      {"1 x 1", 1.0f, 5000, {1, 1}, 50},
      {"0 x 0", 1.0f, 5000, {0, 0}, 50},
  };
  for (const Case& c : cases) {
    MapFixture f;
    f.curve.SetValue(CountedLine(1));
    f.drawer.SetSampleRate(c.rate);
    f.drawer.SetDuration(c.duration);
    f.drawer.SetSize(c.size);
    f.Tick(0);
    // Zeroed after the fitting tick, so the limit covers just the two ticks below. A one-hour
    // stall is 720 turns of 5000 ms, yet must cost no more evaluations than a short one.
    CountedLine::sCalls = 0;
    f.Tick(c.stallMs);
    f.Tick(c.stallMs);
    const Core::C2DSize grid = f.drawer.GetGridSize();
    EXPECT_LE(grid.width, CGUICurveOverTimeColorMapDrawer::kMaxGridSide) << c.what;
    EXPECT_LE(grid.height, CGUICurveOverTimeColorMapDrawer::kMaxGridSide) << c.what;
    // One evaluation per line per tick at most.
    EXPECT_LE(CountedLine::sCalls, 2L * CGUICurveOverTimeColorMapDrawer::kMaxGridSide) << c.what;
    // No pixel is checked here; drawing just has to complete with each setting, even at 0 × 0.
    const Shot shot(f.drawer);
  }
  // A NaN or negative rate gives an empty grid.
  MapFixture f;
  f.drawer.SetSampleRate(-1.0f);
  f.Tick(0);
  EXPECT_EQ(f.drawer.GetGridSize(), Core::C2DSize(0, 0));
}

TEST(CurveOverTimeColorMap, WidgetTicksItsDrawerEvery50Ms) {
  CFakeClock clock;
  CClockScope scope(clock);
  OrvelTest::CTickingTimerProvider timers(clock);
  Objects::CCaptureCurve curve;
  {
    CGUICurveOverTimeColorMap widget(timers, curve);
    EXPECT_EQ(timers.OnlyPeriod(), 50);
    EXPECT_FALSE(widget.AcceptsMouse());
    widget.GetDrawer().SetSize({100, 50});
    timers.Tick();
    timers.Tick(100);
    EXPECT_GE(widget.GetDrawer().GetWriteIndex(), 1);
  }
  // Destroying the widget at the end of the block must also remove its timer from the provider,
  // which outlives it.
  EXPECT_TRUE(timers.periods.empty());
}

}  // namespace
}  // namespace Orvel::DataModel::GUIWidgets
