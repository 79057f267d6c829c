// The periphery widgets on a recording surface: the surface colour map's grid, orientation and colours, the x/y
// curves' points and styles with their published properties, the group box's nine parts, and the string viewers'
// text, reset and dialog.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/properties/DrawerOwnerAdapters.h"
#include "SkinEngine/properties/DrawerProperties.h"
#include "datamodel/objects/CCaptureString.h"
#include "graphics/region/CSimple2DRegion.h"
#include "tests/colormap/CColorMapCellsTestAccess.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/properties/OwnersSupport.h"
#include "tests/raster/DrawerNotifications.h"
#include "tests/widgets/CImageGroupBoxGraphicsTestAccess.h"
#include "tests/widgets/PeripheryFixtures.h"
#include "widgets/CGUIImageGroupBox.h"
#include "widgets/CGUIStringViewer.h"
#include "widgets/graphs/CGUISurfaceColorMap.h"
#include "widgets/graphs/CXYCurvesViewer.h"

namespace Orvel::DataModel::GUIWidgets {
namespace {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CRGBColor;
using OrvelTest::CurveOf;
using OrvelTest::DrawCall;
using OrvelTest::EventCounter;
using OrvelTest::RealAxis;
using OrvelTest::RecordingSurface;
using OrvelTest::ShapeCall;
using OrvelTest::SurfaceOf;

constexpr std::uint32_t kBlack = Graphics::PackRGB(0, 0, 0);
// Half of 255 is 127.5, and the tests expect the fraction dropped, hence 127 and not 128.
constexpr std::uint32_t kGrey = Graphics::PackRGB(127, 127, 127);
constexpr std::uint32_t kWhite = Graphics::PackRGB(255, 255, 255);

// A map over a unit square with z in 0 … 1.
struct MapFixture {
  // The three RealAxis(0, 1, 0) arguments give x, y and z the same range, so a z of 0 maps to the
  // low colour and a z of 1 to the high one.
  explicit MapFixture(std::function<double(double, double)> f)
      : data(RealAxis(0, 1, 0), RealAxis(0, 1, 0), RealAxis(0, 1, 0), std::move(f)), map(data.surface) {}
  // Draws without a clip onto a fresh recording surface, so the calls in the result belong to this
  // draw alone. Tests that go on to read Cells draw first, because changed settings reach the
  // cells at a draw.
  RecordingSurface Draw() {
    RecordingSurface surface;
    map.GetDrawer().Draw(surface, nullptr);
    return surface;
  }
  // The grid's colours row by row from the top.
  std::vector<std::uint32_t> Cells() {
    // The cell at (column, row) lands at index row * width + column. In a grid three cells wide,
    // column 1 of row 2 is entry 7.
    std::vector<std::uint32_t> cells;
    const C2DSize grid = map.GetDrawer().GetGridSize();
    for (int row = 0; row < grid.height; ++row) {
      for (int column = 0; column < grid.width; ++column)
        cells.push_back(CGUISurfaceColorMapDrawerTestAccess::GetCellColor(map.GetDrawer(), column, row));
    }
    return cells;
  }
  // Must stay declared before map: map is constructed from data.surface, and members are destroyed
  // in reverse order, so the surface outlives the map that refers to it.
  SurfaceOf data;
  CGUISurfaceColorMap map;
};

TEST(SurfaceColorMap, SamplesAGridFromRateOrStepsAndStretchesItOverTheMap) {
  // An xSteps of -1 leaves the viewer's x configuration untouched, so the grid comes from size
  // times rate: 200 x 100 at 0.5 gives 100 x 50. A positive xSteps replaces that product along the
  // x axis. In the vertical case the five steps become the grid's height, while its width stays
  // 200 * 1.0.
  struct Case {
    const char* name;
    C2DSize size;
    float rate;
    int xSteps;
    int vertical;
    C2DSize grid;
  };
  const Case cases[] = {
      {"200 x 100 at rate 0.5", {200, 100}, 0.5f, -1, 0, {100, 50}},
      {"rate 2", {100, 50}, 2.0f, -1, 0, {200, 100}},
      {"5 visible x steps", {200, 100}, 1.0f, 5, 0, {5, 100}},
      {"vertical: the x steps run upward", {200, 100}, 1.0f, 5, 1, {200, 5}},
  };
  for (const Case& c : cases) {
    MapFixture f([](double x, double y) { return x * y; });
    // Skipped for -1, which here means that the case sets no step count.
    if (c.xSteps > 0) f.map.GetViewer().GetXConfig().SetStepsCount(c.xSteps);
    f.map.GetDrawer().SetSampleRate(c.rate);
    f.map.GetDrawer().SetVertical(c.vertical);
    f.map.GetDrawer().SetSize(c.size);
    const RecordingSurface surface = f.Draw();
    EXPECT_EQ(f.map.GetDrawer().GetGridSize(), c.grid) << c.name;
    // However fine or coarse the grid is, the map paints in one call that scales the whole grid
    // onto the whole widget. At rate 2 a 200 x 100 grid is shrunk to 100 x 50; with five steps,
    // five columns are widened to 200 pixels.
    ASSERT_EQ(surface.calls.size(), 1u) << c.name;
    EXPECT_EQ(surface.calls[0].kind, DrawCall::kStretchBitmap) << c.name;
    EXPECT_EQ(surface.calls[0].source, C2DRectangle(C2DPoint(), c.grid)) << c.name;
    EXPECT_EQ(surface.calls[0].destination, C2DRectangle(C2DPoint(), c.size)) << c.name;
  }
}

// Checks orientation with a surface that depends on one axis at a time, so a swapped or mirrored
// axis gives a different cell pattern.
TEST(SurfaceColorMap, TheFirstSampleRowIsTheBottomAndVerticalMapsSwapTheAxes) {
  using Cells = std::vector<std::uint32_t>;
  // Three by three cells, row by row from the top.
  const Cells rising = {kBlack, kGrey, kWhite, kBlack, kGrey, kWhite, kBlack, kGrey, kWhite};
  // Row 0 is the top of the picture, so the largest sample comes first and the sample at 0 fills
  // the last row.
  const Cells upward = {kWhite, kWhite, kWhite, kGrey, kGrey, kGrey, kBlack, kBlack, kBlack};
  struct Case {
    const char* name;
    bool byX;
    int vertical;
    Cells expected;
  };
  // Swapping the axes swaps the two expected patterns: a surface rising with x looks upright like
  // one rising with y, and the reverse.
  const Case cases[] = {
      {"x runs right", true, 0, rising},
      {"y runs up", false, 0, upward},
      {"vertical: x runs up", true, 1, upward},
      {"vertical: y runs right", false, 1, rising},
  };
  for (const Case& c : cases) {
    // The lambda captures c by reference. That holds because the fixture is destroyed at the end
    // of the same loop pass.
    MapFixture f([&](double x, double y) { return c.byX ? x : y; });
    f.map.GetViewer().GetXConfig().SetStepsCount(3);
    f.map.GetViewer().GetYConfig().SetStepsCount(3);
    f.map.GetDrawer().SetVertical(c.vertical);
    // The size has no influence on the 3 x 3 grid here, since both axes have a fixed number of
    // steps.
    f.map.GetDrawer().SetSize({90, 60});
    f.Draw();
    EXPECT_EQ(f.Cells(), c.expected) << c.name;
  }
}

TEST(SurfaceColorMap, ValuesBeyondTheZRangeShowTheEndColoursAndTheMiddleGrey) {
  // The z axis runs from 0 to 1, so 5 and -5 lie outside it and must clamp to white and black;
  // they must not wrap round or extrapolate the colour.
  const struct {
    double z;
    std::uint32_t colour;
  } rows[] = {{5, kWhite}, {1, kWhite}, {0.5, kGrey}, {0, kBlack}, {-5, kBlack}};
  for (const auto& row : rows) {
    MapFixture f([&](double, double) { return row.z; });
    f.map.GetDrawer().SetSize({8, 4});
    f.Draw();
    // With no steps set and the rate left alone, the 8 x 4 map has one cell per pixel, 32 in all.
    // Comparing whole vectors checks the count as well as the colours.
    EXPECT_EQ(f.Cells(), std::vector<std::uint32_t>(32, row.colour)) << row.z;
  }
}

TEST(SurfaceColorMap, NewColoursAskForNoRedrawAndShowAtTheNextDraw) {
  MapFixture f([](double x, double) { return x; });
  f.map.GetDrawer().SetSize({3, 1});
  // Two y steps give a grid of 3 x 2 although the map is a single pixel high, so the bottom row
  // can be read as row 1 further down.
  f.map.GetViewer().GetYConfig().SetStepsCount(2);
  f.Draw();
  // Starts counting after the size is set and the first draw is done, so the numbers below come
  // from the setters alone.
  OrvelTest::Notifications seen(f.map.GetDrawer());
  f.map.GetDrawer().SetLowColor({0, 0, 255});
  f.map.GetDrawer().SetHighColor({255, 255, 0});
  f.map.GetDrawer().SetSampleRate(0.5f);
  // Covers the sample rate too: neither the two colours nor the rate asks for a redraw, so a
  // caller that wants the change on screen at once has to ask for one itself.
  EXPECT_EQ(seen.areas, 0);
  f.map.GetDrawer().SetVertical(1);
  f.map.GetDrawer().SetVertical(0);
  EXPECT_EQ(seen.areas, 2) << "orientation redraws";
  // Back to one column per pixel. At rate 0.5 the three pixels would not give three columns, and
  // column 2, read below, would not exist.
  f.map.GetDrawer().SetSampleRate(1.0f);
  f.Draw();
  // Column 0 samples x = 0 and takes the low colour; column 2 samples x = 1 and takes the high
  // one. Both setters have thus reached the cells through the draw just above.
  EXPECT_EQ(CGUISurfaceColorMapDrawerTestAccess::GetCellColor(f.map.GetDrawer(), 0, 1), Graphics::PackRGB(0, 0, 255));
  EXPECT_EQ(CGUISurfaceColorMapDrawerTestAccess::GetCellColor(f.map.GetDrawer(), 2, 0), Graphics::PackRGB(255, 255, 0));
  // The surface changing redraws the whole map.
  f.data.surface.SetValue(OrvelTest::LambdaSurface([](double, double) { return 0.0; }));
  // The two orientation changes counted before plus one for the new surface value.
  EXPECT_EQ(seen.areas, 3);
  EXPECT_EQ(seen.lastArea, C2DRectangle(0, 0, 3, 1));
}

// Extra pixels are the part of the zoomed plot that does not fit the widget: size * (zoom - 1).
// For 200 pixels at zoom 3 that is 400, and for 100 pixels at zoom 1.5 it is 50.
TEST(SurfaceColorMap, ExtraPixelsFollowZoomAndSize) {
  MapFixture f([](double, double) { return 0.0; });
  EventCounter changes(f.map.GetDrawer().GetExtraPixelsChangedEvent());
  f.map.GetDrawer().SetSize({200, 100});
  EXPECT_EQ(changes.Take(), 1);
  EXPECT_EQ(f.map.GetDrawer().GetXExtraPixels(), 0.0);
  f.map.GetViewer().GetXConfig().SetZoom(3);
  f.map.GetViewer().GetYConfig().SetZoom(1.5);
  // One event for each axis's zoom. Take starts the count afresh, so the event from SetSize is not
  // included.
  EXPECT_EQ(changes.Take(), 2);
  EXPECT_EQ(f.map.GetDrawer().GetXExtraPixels(), 400.0);
  EXPECT_EQ(f.map.GetDrawer().GetYExtraPixels(), 50.0);
  EXPECT_FALSE(f.map.GetDrawer().IsTransparent());
  EXPECT_FALSE(f.map.AcceptsMouse());
}

// Two curves over unit axes plotted against each other on W x H.
struct XYFixture {
  // The default 101 x 51 puts the last pixel at 100 and 50, so t = 0.5 falls exactly on (50, 25)
  // and the expected points stay simple. The first curve supplies the horizontal position and the
  // second the vertical.
  XYFixture(std::function<double(double)> first, std::function<double(double)> second, C2DSize size = {101, 51})
      : a(RealAxis(0, 1, 0), RealAxis(0, 1, 0), std::move(first)),
        b(RealAxis(0, 1, 0), RealAxis(0, 1, 0), std::move(second)),
        viewer(a.curve, b.curve) {
    viewer.GetDrawer().SetSize(size);
  }
  RecordingSurface Draw() {
    RecordingSurface surface;
    viewer.GetDrawer().Draw(surface, nullptr);
    return surface;
  }
  // Both curves come before viewer, which is built from them, so they are constructed earlier and
  // destroyed later than it.
  CurveOf a;
  CurveOf b;
  CXYCurvesViewer viewer;
};

// Used for both curves it makes x and y equal t, so the plot is the diagonal from the bottom left
// to the top right.
double Identity(double x) {
  return x;
}

TEST(XYCurvesGraph, PointsSampleTFromZeroToOneAsDotsOrOnePolyline) {
  using Points = std::vector<Core::C2DFloatPoint>;
  struct Case {
    const char* name;
    int count;
    bool antiAlias;
    int style;
    ShapeCall::Kind kind;
    Points points;
  };
  // Point i of n has t = i / (n - 1), drawn at x = 100 * t and y = 50 - 50 * t. For count 5 and i
  // = 1, t is 0.25 and y is 37.5, which integer drawing cuts to 37. A style that is neither dots
  // nor curve falls back to dots.
  const Case cases[] = {
      {"count 2, integer dots", 2, false, CXYCurvesGraphics::kDots, ShapeCall::kPoints, {{0, 50}, {100, 0}}},
      {"count 3, float curve: the diagonal",
       3,
       true,
       CXYCurvesGraphics::kCurve,
       ShapeCall::kPolyline,
       {{0, 50}, {50, 25}, {100, 0}}},
      {"count 5, integer curve",
       5,
       false,
       CXYCurvesGraphics::kCurve,
       ShapeCall::kPolyline,
       {{0, 50}, {25, 37}, {50, 25}, {75, 12}, {100, 0}}},
      {"style 2 draws dots", 2, true, 2, ShapeCall::kPoints, {{0, 50}, {100, 0}}},
  };
  for (const Case& c : cases) {
    XYFixture f(Identity, Identity);
    CXYCurvesGraphics& d = f.viewer.GetDrawer();
    d.SetColor({1, 2, 3});
    d.SetPositionsCount(c.count);
    d.SetAntiAlias(c.antiAlias);
    d.SetGraphStyle(c.style);
    const RecordingSurface surface = f.Draw();
    // All dots travel in one call and a curve without gaps is one polyline, so each case must
    // leave exactly one shape.
    ASSERT_EQ(surface.shapes.size(), 1u) << c.name;
    const ShapeCall& shape = surface.shapes[0];
    EXPECT_EQ(shape.kind, c.kind) << c.name;
    // The flag also picks the coordinate type: floating-point positions with anti-aliasing on,
    // integers with it off.
    EXPECT_EQ(shape.real, c.antiAlias) << c.name;
    EXPECT_EQ(shape.pen, (CRGBColor{1, 2, 3})) << c.name;
    ASSERT_EQ(shape.points.size(), c.points.size()) << c.name;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_NEAR(shape.points[i].x, c.points[i].x, 1e-4) << c.name << " point " << i;
      EXPECT_NEAR(shape.points[i].y, c.points[i].y, 1e-4) << c.name << " point " << i;
    }
    // The drawing changes surface state such as the pen, so its one save must be matched by one
    // restore.
    EXPECT_EQ(surface.saves, 1) << c.name;
    EXPECT_EQ(surface.restores, 1) << c.name;
  }
}

// The step between positions is 1 / (count - 1), which does not exist for a count of 1. The
// smallest int is included because subtracting 1 from it would overflow.
TEST(XYCurvesGraph, ACountOfOneOrLessDrawsNothing) {
  for (int count : {1, 0, -2, std::numeric_limits<int>::min()}) {
    XYFixture f(Identity, Identity);
    f.viewer.GetDrawer().SetPositionsCount(count);
    const RecordingSurface surface = f.Draw();
    EXPECT_TRUE(surface.shapes.empty()) << count;
    // The count is rejected before the surface state is touched, so there is no save that would
    // need a restore.
    EXPECT_EQ(surface.saves, 0) << count;
  }
}

TEST(XYCurvesGraph, NonFinitePositionsAreSkippedAndBreakTheCurve) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Only the second curve goes bad, so a single non-finite coordinate is enough to drop a
  // position. NaN and both infinities are tried because a plain range comparison treats them
  // differently.
  for (double bad : {nan, inf, -inf}) {
    // t = 0.5 is missing from 5 points: two runs of two.
    XYFixture f(Identity, [&](double x) { return std::fabs(x - 0.5) < 0.01 ? bad : x; });
    CXYCurvesGraphics& d = f.viewer.GetDrawer();
    d.SetPositionsCount(5);
    // Both settings run because integer and floating-point points are separate cases; a NaN turned
    // into an int would be undefined behaviour.
    for (bool antiAlias : {false, true}) {
      d.SetAntiAlias(antiAlias);
      d.SetGraphStyle(CXYCurvesGraphics::kCurve);
      RecordingSurface curve = f.Draw();
      const auto lines = curve.Shapes(ShapeCall::kPolyline);
      // Positions 0 and 1 form the first run, 3 and 4 the second. A single polyline would draw a
      // line across the gap at position 2.
      ASSERT_EQ(lines.size(), 2u) << bad;
      EXPECT_EQ(lines[0].points.size(), 2u);
      EXPECT_EQ(lines[1].points.size(), 2u);
      d.SetGraphStyle(CXYCurvesGraphics::kDots);
      RecordingSurface dots = f.Draw();
      ASSERT_EQ(dots.shapes.size(), 1u);
      // Dots have no connection to break, so the four good positions still go out in one call.
      EXPECT_EQ(dots.shapes[0].points.size(), 4u) << bad;
    }
  }
}

TEST(XYCurvesGraph, PublishesExtraPixelsStylePositionsAndAntiAliasing) {
  XYFixture f(Identity, Identity, {100, 50});
  CXYCurvesGraphics& d = f.viewer.GetDrawer();
  AppEngine::Properties::TExtraPixelsOwnerAdapter<CXYCurvesGraphics> extra(d);
  AppEngine::Properties::TAntiAliasOwnerAdapter<CXYCurvesGraphics> antiAlias(d);
  AppEngine::Properties::TXYCurvesOwnerAdapter<CXYCurvesGraphics> xy(d);
  AppEngine::CSkinModel model{nullptr, nullptr, nullptr};
  // The properties are requested from the model before publishing, and the pointers to them are
  // looked up afterwards.
  PropertiesTest::Request(
      model, {"xy.x_extra_pixels", "xy.y_extra_pixels", "xy.anti_alias", "xy.graph_style", "xy.positions_count"});
  AppEngine::Properties::CPropertyPublisher publisher(model, "xy");
  ASSERT_TRUE(AppEngine::Properties::PublishDrawerProperties(publisher, {extra, &antiAlias, &xy}));
  const auto* x = PropertiesTest::ConstParam(model, "xy.x_extra_pixels");
  const auto* y = PropertiesTest::ConstParam(model, "xy.y_extra_pixels");
  auto* style = PropertiesTest::Param(model, "xy.graph_style");
  auto* positions = PropertiesTest::Param(model, "xy.positions_count");
  auto* smooth = PropertiesTest::Param(model, "xy.anti_alias");
  // The tests below dereference all five pointers, so a property that was not published has to
  // stop the test here.
  ASSERT_TRUE(x && y && style && positions && smooth);

  // The first curve's y axis is the plot's x axis.
  f.viewer.GetFirstViewer().GetYConfig().SetZoom(3);
  // The plot is 100 pixels wide, so zoom 3 leaves 100 * (3 - 1) = 200 extra pixels.
  EXPECT_EQ(x->GetValue(), 200.0);
  f.viewer.GetSecondViewer().GetYConfig().SetZoom(2);
  // The second curve's y axis is the plot's vertical one: 50 * (2 - 1) = 50.
  EXPECT_EQ(y->GetValue(), 50.0);
  f.viewer.GetFirstViewer().GetXConfig().SetZoom(5);
  EXPECT_EQ(x->GetValue(), 200.0) << "the x axes choose t, not the plot's extent";

  // Created after the zoom changes, so the count below belongs to the style change alone.
  OrvelTest::Notifications seen(d);
  style->SetValue(1);
  EXPECT_EQ(d.GetGraphStyle(), CXYCurvesGraphics::kCurve);
  EXPECT_EQ(seen.areas, 1) << "the plot redraws";
  EXPECT_EQ(seen.lastArea, C2DRectangle(0, 0, 100, 50));
  smooth->SetValue(0);
  EXPECT_FALSE(d.GetAntiAlias());

  positions->SetValue(3.9);
  // The property holds a double and the drawer an int; the fraction is cut off, not rounded, so
  // 3.9 becomes 3.
  EXPECT_EQ(d.GetPositionsCount(), 3);
  positions->SetValue(2147483647.0);
  // The value is the largest int, so without the cap one property write could demand over two
  // billion points per draw.
  EXPECT_EQ(d.GetPositionsCount(), CXYCurvesGraphics::kMaxPositionsCount) << "held to the cap";
  // The limit is written back to the property, so the model shows the count in use and not the one
  // asked for.
  EXPECT_EQ(positions->GetValue(), CXYCurvesGraphics::kMaxPositionsCount);
  const RecordingSurface surface = f.Draw();
  ASSERT_EQ(surface.shapes.size(), 1u);
  // Many neighbouring points share a pixel on a plot of 100 x 50, yet none are merged: the
  // polyline holds the full count.
  EXPECT_EQ(surface.shapes[0].points.size(), static_cast<std::size_t>(CXYCurvesGraphics::kMaxPositionsCount));
  // Disconnects while the drawer and its adapters, declared earlier, still exist.
  model.Disconnect();
}

// Nine 10 x 10 parts of distinct colours.
struct GroupBoxFixture {
  GroupBoxFixture() {
    for (int i = 0; i < 9; ++i) {
      images[i] = OrvelTest::MakeImage(10, 10, CRGBColor{static_cast<std::uint8_t>(20 * i), 0, 0});
    }
  }
  // Parts are numbered row by row from the top left, so part = 3 * row + column and 4 is the
  // centre. Setting images does not lay the box out; a SetSize must follow before positions and
  // sizes are meaningful.
  void SetAll(std::initializer_list<int> parts) {
    for (int i : parts) box.GetDrawer().SetImage(i, images[i].get(), nullptr);
  }
  // The part whose image a draw call painted; -1 for another.
  int PartOf(const DrawCall& call) const {
    // Compares platform image handles, not colours. The null check keeps an empty slot from being
    // dereferenced.
    for (int i = 0; i < 9; ++i) {
      if (images[i] && call.image == images[i]->GetPlatformImage()) return i;
    }
    return -1;
  }
  // Declared before box, which is handed raw pointers to these images, so that they are destroyed
  // after it.
  std::array<std::unique_ptr<Graphics::ISharedImage>, 9> images;
  CGUIImageGroupBox box;
};

TEST(ImageGroupBox, NineTenPixelPartsInAHundredBySixty) {
  GroupBoxFixture f;
  f.SetAll({0, 1, 2, 3, 4, 5, 6, 7, 8});
  f.box.GetDrawer().SetSize({100, 60});
  // The corners keep their 10 x 10, and the rest is shared out: 100 - 10 - 10 = 80 across and 60 -
  // 10 - 10 = 40 down.
  const std::array<C2DRectangle, 9> expected = {
      C2DRectangle(0, 0, 10, 10),  C2DRectangle(10, 0, 80, 10),  C2DRectangle(90, 0, 10, 10),
      C2DRectangle(0, 10, 10, 40), C2DRectangle(10, 10, 80, 40), C2DRectangle(90, 10, 10, 40),
      C2DRectangle(0, 50, 10, 10), C2DRectangle(10, 50, 80, 10), C2DRectangle(90, 50, 10, 10)};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(C2DRectangle(CImageGroupBoxGraphicsTestAccess::GetPartPosition(f.box.GetDrawer(), i),
                           CImageGroupBoxGraphicsTestAccess::GetPartSize(f.box.GetDrawer(), i)),
              expected[i])
        << "part " << i;
  }
  EXPECT_FALSE(f.box.GetDrawer().IsTransparent());
  EXPECT_FALSE(f.box.AcceptsMouse());
}

TEST(ImageGroupBox, ABoxSmallerThanItsCornersDrawsOnlyOverlappingCorners) {
  GroupBoxFixture f;
  f.SetAll({0, 1, 2, 3, 4, 5, 6, 7, 8});
  f.box.GetDrawer().SetSize({15, 15});
  // The right and bottom corners are placed from the far edge, 15 - 10 = 5, so they overlap the
  // left and top ones by five pixels and are not shrunk.
  const std::array<C2DPoint, 4> corners = {C2DPoint(0, 0), C2DPoint(5, 0), C2DPoint(0, 5), C2DPoint(5, 5)};
  const int cornerParts[] = {0, 2, 6, 8};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(CImageGroupBoxGraphicsTestAccess::GetPartPosition(f.box.GetDrawer(), cornerParts[k]), corners[k]);
    EXPECT_EQ(CImageGroupBoxGraphicsTestAccess::GetPartSize(f.box.GetDrawer(), cornerParts[k]), C2DSize(10, 10));
  }
  // Between the corners 15 - 20 = -5 pixels remain, which must end as an empty size and not as a
  // negative one that still draws.
  for (int i : {1, 3, 4, 5, 7})
    EXPECT_TRUE(C2DRectangle(C2DPoint(), CImageGroupBoxGraphicsTestAccess::GetPartSize(f.box.GetDrawer(), i)).IsEmpty())
        << i;
  RecordingSurface surface;
  f.box.GetDrawer().Draw(surface, nullptr);
  for (const DrawCall& call : surface.calls) {
    const int part = f.PartOf(call);
    EXPECT_TRUE(part == 0 || part == 2 || part == 6 || part == 8) << part;
  }
}

TEST(ImageGroupBox, TransparencyFollowsWhatThePartsCover) {
  struct Case {
    const char* name;
    std::vector<int> parts;
    int translucent;
    bool transparent;
  };
  // The centre alone counts as opaque because it then fills the box. A missing left column makes
  // the box transparent, and so does one translucent part among nine.
  const Case cases[] = {
      {"all nine", {0, 1, 2, 3, 4, 5, 6, 7, 8}, -1, false},
      {"none", {}, -1, true},
      {"centre only", {4}, -1, false},
      {"no left column", {1, 2, 4, 5, 7, 8}, -1, true},
      {"a translucent corner", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 8, true},
      {"a translucent centre alone", {}, 4, true},
  };
  for (const Case& c : cases) {
    GroupBoxFixture f;
    // SetAll takes an initializer_list, to which a vector does not convert, so the parts are set
    // one by one.
    for (int i : c.parts) f.box.GetDrawer().SetImage(i, f.images[i].get(), nullptr);
    // Replaces the plain image when the part was already set. Even 255 as the last argument leaves
    // the part translucent for this check.
    if (c.translucent >= 0) f.box.GetDrawer().SetAlphaImage(c.translucent, f.images[c.translucent].get(), nullptr, 255);
    f.box.GetDrawer().SetSize({100, 60});
    EXPECT_EQ(f.box.GetDrawer().IsTransparent(), c.transparent) << c.name;
  }
}

TEST(ImageGroupBox, ACentreAloneFillsTheBoxAndMissingLeftPartsLeaveTheRestAtXZero) {
  GroupBoxFixture f;
  f.SetAll({4});
  f.box.GetDrawer().SetSize({100, 60});
  // With no other parts the borders are zero wide and zero high, so the centre gets the full 100 x
  // 60.
  EXPECT_EQ(C2DRectangle(CImageGroupBoxGraphicsTestAccess::GetPartPosition(f.box.GetDrawer(), 4),
                         CImageGroupBoxGraphicsTestAccess::GetPartSize(f.box.GetDrawer(), 4)),
            C2DRectangle(0, 0, 100, 60));
  GroupBoxFixture g;
  g.SetAll({1, 2, 4, 5, 7, 8});
  g.box.GetDrawer().SetSize({100, 60});
  for (int i : {1, 4, 7}) EXPECT_EQ(CImageGroupBoxGraphicsTestAccess::GetPartPosition(g.box.GetDrawer(), i).x, 0) << i;
  // No left column leaves 100 - 0 - 10 = 90 across; the top and bottom rows are still there, so
  // the height is 60 - 10 - 10 = 40.
  EXPECT_EQ(CImageGroupBoxGraphicsTestAccess::GetPartSize(g.box.GetDrawer(), 4), C2DSize(90, 40));
}

TEST(ImageGroupBox, AClipOnOneCornerDrawsOnlyThatPart) {
  GroupBoxFixture f;
  f.SetAll({0, 1, 2, 3, 4, 5, 6, 7, 8});
  f.box.GetDrawer().SetSize({100, 60});
  // Covers x 2 to 7 and y 3 to 8, wholly inside the 10 x 10 top left corner.
  const Graphics::CSimple2DRegion corner(C2DRectangle(2, 3, 5, 5));
  RecordingSurface surface;
  f.box.GetDrawer().Draw(surface, &corner);
  // Without this the loop below would pass on a box that drew nothing at all.
  ASSERT_FALSE(surface.calls.empty());
  for (const DrawCall& call : surface.calls) EXPECT_EQ(f.PartOf(call), 0);
  EXPECT_EQ(surface.origin, Core::C2DVector(0, 0)) << "the origin is put back";
  // Without a clip every part draws, each in its own coordinates.
  RecordingSurface all;
  f.box.GetDrawer().Draw(all, nullptr);
  std::array<int, 9> seen{};
  for (const DrawCall& call : all.calls) {
    const int part = f.PartOf(call);
    ASSERT_GE(part, 0);
    ++seen[part];
  }
  // Each tile is 10 x 10, so an 80-pixel edge takes 8, a 40-pixel edge 4 and the centre 8 * 4 =
  // 32.
  EXPECT_EQ(seen, (std::array<int, 9>{1, 8, 1, 4, 32, 4, 1, 8, 1})) << "corners once, the rest tiled";
}

TEST(ImageGroupBox, StretchingAppliesToEdgesAndCentreAndLayoutWaitsForTheNextSize) {
  GroupBoxFixture f;
  f.SetAll({0, 1, 2, 3, 4, 5, 6, 7, 8});
  f.box.GetDrawer().SetSize({100, 60});
  OrvelTest::Notifications seen(f.box.GetDrawer());
  f.box.GetDrawer().SetDrawMode(Graphics::CImageGraphics::kStretched);
  f.box.GetDrawer().SetDrawMode(Graphics::CImageGraphics::kStretched);
  // Setting the same mode a second time asks for no redraw.
  EXPECT_EQ(seen.areas, 1);
  RecordingSurface surface;
  f.box.GetDrawer().Draw(surface, nullptr);
  int stretched = 0;
  int plain = 0;
  // The conditional picks which counter to increment; any call other than a plain image counts as
  // stretched.
  for (const DrawCall& call : surface.calls) (call.kind == DrawCall::kImage ? plain : stretched)++;
  EXPECT_EQ(plain, 4) << "corners";
  EXPECT_EQ(stretched, 5) << "edges and centre, one piece each";

  // A bigger corner takes its place only at the next SetSize.
  const auto big = OrvelTest::MakeImage(20, 20);
  f.box.GetDrawer().SetImage(0, big.get(), nullptr);
  // The new image asks for a redraw at once, but the part sizes still come from the last layout,
  // as the next check shows.
  EXPECT_EQ(seen.areas, 2);
  EXPECT_EQ(CImageGroupBoxGraphicsTestAccess::GetPartSize(f.box.GetDrawer(), 1), C2DSize(80, 10));
  // The same size again still runs the layout, which is how a changed image takes its place.
  f.box.GetDrawer().SetSize({100, 60});
  EXPECT_EQ(CImageGroupBoxGraphicsTestAccess::GetPartPosition(f.box.GetDrawer(), 1), C2DPoint(20, 0));
  // The top left corner is now 20 high, so the left edge keeps 60 - 20 - 10 = 30.
  EXPECT_EQ(CImageGroupBoxGraphicsTestAccess::GetPartSize(f.box.GetDrawer(), 3), C2DSize(10, 30));
  f.box.GetDrawer().SetImage(9, big.get(), nullptr);
  f.box.GetDrawer().SetImage(-1, big.get(), nullptr);
  // Indices 9 and -1 are ignored without a redraw, and the repeated SetSize above added none
  // either.
  EXPECT_EQ(seen.areas, 2) << "no tenth part";
}

TEST(ImageGroupBox, HitsAskEachPartInItsOwnCoordinates) {
  GroupBoxFixture corners;
  corners.SetAll({0, 2, 6, 8});
  corners.box.GetDrawer().SetSize({100, 60});
  GroupBoxFixture centre;
  centre.SetAll({4});
  centre.box.GetDrawer().SetSize({100, 60});
  const struct {
    C2DPoint point;
    bool cornersHit;
    bool centreHit;
  } rows[] = {{{5, 5}, true, true},   {{95, 55}, true, true},    {{92, 3}, true, true},   {{50, 30}, false, true},
              {{50, 5}, false, true}, {{100, 30}, false, false}, {{-1, 0}, false, false}, {{99, 59}, true, true}};
  for (const auto& row : rows) {
    EXPECT_EQ(corners.box.GetDrawer().HitTest(row.point), row.cornersHit) << row.point.x << "," << row.point.y;
    EXPECT_EQ(centre.box.GetDrawer().HitTest(row.point), row.centreHit) << row.point.x << "," << row.point.y;
  }
}

struct StringFixture {
  // The value and the default differ, so putting the default back is visible as a change.
  StringFixture() {
    text.GetInfo().SetName("Preset Name");
    text.GetInfo().SetDefaultText("Untitled");
    text.SetValue("My sound");
  }
  Objects::CCaptureString text;
};

TEST(StringViewers, ARightPressSetsTheDefaultTextInOneGesture) {
  StringFixture f;
  CGUIStringEditableViewer field(f.text, true);
  EventCounter begun(f.text.GetCaptureBegunEvent());
  EventCounter ended(f.text.GetCaptureEndedEvent());
  int changesInGesture = 0;
  // Counts a change only while the string is captured. Together with one change in total, this
  // proves that the write falls between the begin and end of the gesture.
  EventCounter changes(f.text.GetValueChangedEvent(), [&] { changesInGesture += f.text.IsCaptured() ? 1 : 0; });
  field.GetMouseTarget()->OnRightButtonDown(OrvelTest::CFakeMouseEvent(C2DPoint(3, 3), false, true));
  EXPECT_STREQ(f.text.GetValue(), "Untitled");
  EXPECT_EQ(begun.Count(), 1);
  EXPECT_EQ(ended.Count(), 1);
  EXPECT_EQ(changes.Count(), 1);
  EXPECT_EQ(changesInGesture, 1);
  EXPECT_TRUE(field.AcceptsMouse());
  EXPECT_TRUE(field.GetTextDrawer().IsTransparent());
}

TEST(StringViewers, EachClickReplacesTheDialogOfThePreviousOne) {
  StringFixture f;
  CGUIStringEditableViewer field(f.text, false);
  EXPECT_EQ(field.GetDialog(), nullptr);
  field.GetMouseTarget()->OnLeftClick(OrvelTest::CFakeMouseEvent(C2DPoint(3, 3), true));
  // Kept as a bare address for the null check and not to be dereferenced after the next click,
  // which may destroy the dialog behind it.
  const void* first = field.GetDialog();
  ASSERT_NE(first, nullptr);
  field.GetMouseTarget()->OnLeftClick(OrvelTest::CFakeMouseEvent(C2DPoint(4, 3), true));
  ASSERT_NE(field.GetDialog(), nullptr);
  EXPECT_FALSE(f.text.IsCaptured()) << "no window to open in: no gesture is left open";
}

TEST(StringViewers, TextFollowsTheStringAndItsSizeFitsIt) {
  StringFixture f;
  Objects::CCaptureString other;  // outlives the label that follows it
  CGUIStringViewer label(f.text, true);
  const C2DSize before = label.GetSize();
  EXPECT_GT(before.width, 0);
  f.text.SetValue("My sound with a much longer name");
  // The label was created to fit its text, so a longer value must widen it without any call on the
  // label.
  EXPECT_GT(label.GetSize().width, before.width) << "refits";
  RecordingSurface surface;
  label.GetTextDrawer().Draw(surface, nullptr);
  const auto texts = surface.Shapes(ShapeCall::kTextInRect);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "My sound with a much longer name");
  EXPECT_EQ(texts[0].rect, C2DRectangle(C2DPoint(), label.GetSize())) << "the whole text's box";

  // Connected to another string, it shows that one.
  other.SetValue("B");
  label.GetViewer().Connect(other);
  // A fresh surface, because the first one still holds the old text as its entry 0.
  RecordingSurface again;
  label.GetTextDrawer().Draw(again, nullptr);
  // Uses at(0), which throws if no text was drawn, where an index would read past the end.
  EXPECT_EQ(again.Shapes(ShapeCall::kTextInRect).at(0).text, "B");
}

}  // namespace
}  // namespace Orvel::DataModel::GUIWidgets
