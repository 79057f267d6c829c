// What skins, presets and published parameters can throw at the periphery widgets: huge, NaN and negative sample
// rates, huge positions counts, one-pixel and empty areas, parts larger than their box, a very long string. Each
// draw stays bounded (counted surface evaluations, recorded shapes) and nothing crashes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "datamodel/objects/CCaptureString.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/widgets/CImageGroupBoxGraphicsTestAccess.h"
#include "tests/widgets/PeripheryFixtures.h"
#include "widgets/CGUIImageGroupBox.h"
#include "widgets/CGUIStringViewer.h"
#include "widgets/graphs/CGUISurfaceColorMap.h"
#include "widgets/graphs/CXYCurvesViewer.h"

namespace Orvel::DataModel::GUIWidgets {
namespace {

using Core::C2DRectangle;
using Core::C2DSize;
using OrvelTest::RealAxis;
using OrvelTest::RecordingSurface;

TEST(PeripheryBadInput, SampleRatesAndSizesKeepTheMapsWorkBounded) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    C2DSize size;
    float rate;
    bool draws;
  };
  // An infinite or enormous rate still draws, with the grid held to its limit, while NaN, zero and
  // negative rates draw nothing. The huge box has 2e9 x 2e9 = 4e18 pixels, far beyond a 32-bit
  // int, so its size cannot simply be multiplied out in int.
  const Case cases[] = {
      {"rate 1e9", {400, 200}, 1e9f, true}, {"rate inf", {400, 200}, inf, true},
      {"rate NaN", {400, 200}, nan, false}, {"rate -1", {400, 200}, -1.0f, false},
      {"rate 0", {400, 200}, 0.0f, false},  {"width 1", {1, 200}, 1.0f, true},
      {"0 x 0", {0, 0}, 1.0f, false},       {"huge box", {2000000000, 2000000000}, 1.0f, true},
  };
  for (const Case& c : cases) {
    // The surface function counts its own calls through this reference, so the limit is checked on
    // work really done and not only on the reported grid size.
    long evaluations = 0;
    OrvelTest::SurfaceOf data(RealAxis(0, 1, 0), RealAxis(0, 1, 0), RealAxis(0, 1, 0), [&](double x, double y) {
      ++evaluations;
      return x * y;
    });
    CGUISurfaceColorMap map(data.surface);
    map.GetDrawer().SetSampleRate(c.rate);
    map.GetDrawer().SetSize(c.size);
    RecordingSurface surface;
    map.GetDrawer().Draw(surface, nullptr);
    const C2DSize grid = map.GetDrawer().GetGridSize();
    EXPECT_LE(grid.width, CGUISurfaceColorMapDrawer::kMaxGridSide) << c.name;
    EXPECT_LE(grid.height, CGUISurfaceColorMapDrawer::kMaxGridSide) << c.name;
    EXPECT_LE(evaluations, CGUISurfaceColorMapDrawer::kMaxCells) << c.name;
    EXPECT_EQ(!surface.calls.empty(), c.draws) << c.name;
    for (const auto& call : surface.calls) {
      EXPECT_LE(call.source.width, CGUISurfaceColorMapDrawer::kMaxGridSide) << c.name;
      // The source shrinks to the limited grid but the destination stays the full box, so a coarse
      // grid is stretched over the area and leaves no part of it bare.
      EXPECT_EQ(call.destination, C2DRectangle(0, 0, c.size.width, c.size.height)) << c.name;
    }
  }
}

TEST(PeripheryBadInput, StepsCountsOfAnyMagnitudeKeepTheGridBounded) {
  // The largest int on both axes is the hard case: the product of the two counts would overflow an
  // int, so each side has to be limited before they are multiplied.
  for (int steps : {1, 2, std::numeric_limits<int>::max()}) {
    OrvelTest::SurfaceOf data(RealAxis(0, 1, 0), RealAxis(0, 1, 0), RealAxis(0, 1, 0),
                              [](double x, double) { return x; });
    CGUISurfaceColorMap map(data.surface);
    map.GetViewer().GetXConfig().SetStepsCount(steps);
    map.GetViewer().GetYConfig().SetStepsCount(steps);
    map.GetDrawer().SetSize({300, 200});
    RecordingSurface surface;
    map.GetDrawer().Draw(surface, nullptr);
    const C2DSize grid = map.GetDrawer().GetGridSize();
    EXPECT_LE(static_cast<long>(grid.width) * grid.height, CGUISurfaceColorMapDrawer::kMaxCells) << steps;
  }
}

TEST(PeripheryBadInput, PositionsCountsAndAreasKeepTheXYPlotBounded) {
  struct Case {
    const char* name;
    int count;
    C2DSize size;
    std::size_t points;
  };
  // The number of points follows the positions count alone: 16 positions give 16 points even in a
  // box one pixel wide or without any area. A huge count stops at kMaxPositionsCount, and a
  // negative one gives no points.
  const Case cases[] = {
      {"2^31 - 1 positions", std::numeric_limits<int>::max(), {100, 100}, CXYCurvesGraphics::kMaxPositionsCount},
      {"width 1", 16, {1, 100}, 16},
      {"0 x 0", 16, {0, 0}, 16},
      {"negative", -7, {100, 100}, 0},
  };
  for (const Case& c : cases) {
    OrvelTest::CurveOf a(RealAxis(0, 1, 0), RealAxis(0, 1, 0), [](double x) { return x; });
    // The second curve reaches 1e300, which no float can hold. Its coordinates have to be limited
    // before they get to the surface, or the finite check below would meet infinity.
    OrvelTest::CurveOf b(RealAxis(0, 1, 0), RealAxis(0, 1, 0), [](double x) { return 1e300 * x; });
    CXYCurvesViewer viewer(a.curve, b.curve);
    viewer.GetDrawer().SetPositionsCount(c.count);
    viewer.GetDrawer().SetSize(c.size);
    for (bool antiAlias : {false, true}) {
      viewer.GetDrawer().SetAntiAlias(antiAlias);
      RecordingSurface surface;
      viewer.GetDrawer().Draw(surface, nullptr);
      // Points are added up over all shapes, so the test does not depend on how many shapes a
      // curve is split into. The sum starts again for each pass, with and without smoothing.
      std::size_t points = 0;
      for (const auto& shape : surface.shapes) {
        points += shape.points.size();
        for (const auto& p : shape.points) {
          EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
          EXPECT_LE(std::fabs(p.y), 2e6) << c.name << ": held to the pixel limit";
        }
      }
      EXPECT_EQ(points, c.points) << c.name;
    }
  }
}

TEST(PeripheryBadInput, PartsLargerThanTheBoxAndAnEmptyBoxDrawSafely) {
  // One image serves all nine parts. It is declared outside the loop so that it outlives each box
  // that is given its raw pointer.
  const auto big = OrvelTest::MakeImage(300, 300);
  for (C2DSize size : {C2DSize(0, 0), C2DSize(1, 1), C2DSize(50, 20), C2DSize(-5, -5)}) {
    CGUIImageGroupBox box;
    for (int i = 0; i < 9; ++i) box.GetDrawer().SetImage(i, big.get(), nullptr);
    box.GetDrawer().SetSize(size);
    for (int i = 0; i < 9; ++i) {
      // Two sides 300 wide in a box of 50 would leave 50 - 600 = -550 for a middle part. Sizes
      // have to stop at zero, also when the box itself is negative.
      EXPECT_GE(CImageGroupBoxGraphicsTestAccess::GetPartSize(box.GetDrawer(), i).width, 0);
      EXPECT_GE(CImageGroupBoxGraphicsTestAccess::GetPartSize(box.GetDrawer(), i).height, 0);
    }
    for (int mode : {1, 2}) {
      box.GetDrawer().SetDrawMode(mode);
      RecordingSurface surface;
      box.GetDrawer().Draw(surface, nullptr);
      if (size.width <= 0) {
        EXPECT_TRUE(surface.calls.empty()) << "an empty box draws nothing";
      }
      // Whatever shift of the origin drawing a part needs has to be undone by the end of Draw, or
      // what is drawn next on the same surface would land in the wrong place.
      EXPECT_EQ(surface.origin, Core::C2DVector(0, 0));
    }
    // The point lies outside every size here. The box of -5 x -5 is the telling one: -1 falls
    // between its corners at -5 and 0, yet it must not count as a hit.
    EXPECT_FALSE(box.GetDrawer().HitTest({-1, -1}));
  }
}

TEST(PeripheryBadInput, AHundredThousandCharacterStringShowsAndResets) {
  Objects::CCaptureString text;
  // The default is set before the long text because the right click further down puts the string
  // back to it.
  text.GetInfo().SetDefaultText("");
  const std::string longText(100000, 'W');
  text.SetValue(longText.c_str());
  CGUIStringViewer label(text, true);
  CGUIStringEditableViewer field(text, true);
  RecordingSurface surface;
  label.GetTextDrawer().Draw(surface, nullptr);
  field.GetTextDrawer().Draw(surface, nullptr);
  // Two text shapes mean one for each viewer: the long string goes to the surface as a single
  // piece, not as one call for each character.
  EXPECT_EQ(surface.Shapes(OrvelTest::ShapeCall::kTextInRect).size(), 2u);
  EXPECT_GT(label.GetSize().width, 0);
  field.GetMouseTarget()->OnRightButtonDown(OrvelTest::CFakeMouseEvent({0, 0}, false, true));
  EXPECT_STREQ(text.GetValue(), "");
  // No button release is sent, so the reset has to begin and end its gesture within the press
  // itself.
  EXPECT_FALSE(text.IsCaptured());
}

}  // namespace
}  // namespace Orvel::DataModel::GUIWidgets
