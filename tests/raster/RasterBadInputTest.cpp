// Coordinates from skins and curve data can be anything: the rasteriser writes inside its clip or
// nowhere.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/raster/RasterFixture.h"

namespace {

using Orvel::Core::C2DFloatPoint;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DVector;
using OrvelTest::RasterFixture;

// Draws lines, points and polylines with extreme, non-finite or translated coordinates on a small
// bitmap, then scans the raw pixels for ink outside the clip. Each test starts from a fresh
// fixture with a white pen, so a stray write differs from the zero background. Some tests also
// check the ink inside, so that drawing nothing at all does not pass.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// Every pixel outside the rectangle is still 0.
void ExpectNothingOutside(const RasterFixture& f, const C2DRectangle& inside) {
  // With the clip at 5 to 14 on both axes, the scan covers a border five pixels wide on each side.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      if (inside.Contains({x, y})) continue;
      EXPECT_EQ(f.Raw(x, y), 0u) << x << "," << y;
    }
  }
}

class RasterBadInput : public ::testing::TestWithParam<int> {
 protected:
  RasterBadInput() {
    f.surface->SetPenColor({255, 255, 255});
    f.surface->ClipToRect(kClip);
  }
  static constexpr C2DRectangle kClip{5, 5, 10, 10};
  RasterFixture f{GetParam()};
};

TEST_P(RasterBadInput, ExtremeIntegerLinesAreCutExactly) {
  // With 32-bit products these intersections overflow and land anywhere.
  f.surface->DrawLine(C2DPoint(kMin, kMin), C2DPoint(kMax, kMax));
  // The line is x = y, so it crosses the clip at (5,5) to (14,14): ten pixels. The count must come
  // before the other lines add ink.
  for (int i = 5; i < 15; ++i) EXPECT_NE(f.Raw(i, i), 0u) << i;
  EXPECT_EQ(f.InkCount(), 10);
  f.surface->DrawLine(C2DPoint(kMin, 7), C2DPoint(kMax, 7));
  f.surface->DrawLine(C2DPoint(kMax, kMin), C2DPoint(kMin, kMax));
  f.surface->DrawLine(C2DPoint(kMax, kMax), C2DPoint(kMax, kMin));
  // The point (3,3) is inside the scanned square but outside the clip, so an unclipped point would
  // show.
  const C2DPoint far[] = {{kMin, 0}, {0, kMax}, {kMax, kMax}, {3, 3}};
  f.surface->DrawPolyline(far, 4);
  f.surface->DrawPoints(far, 4);
  ExpectNothingOutside(f, kClip);
}

TEST_P(RasterBadInput, NonFiniteAndHugeFloatsWriteNothingOutside) {
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  // Good and bad points are mixed so that a non-finite end comes both before and after a finite
  // one.
  const C2DFloatPoint bad[] = {{nan, 7.0f},   {8.0f, 8.0f},   {inf, -inf},         {9.0f, 9.0f}, {-1e30f, 1e30f},
                               {1e30f, 7.5f}, {-1e30f, 7.5f}, {3.4e38f, -3.4e38f}, {8.0f, nan}};
  f.surface->DrawPolyline(bad, 9);
  f.surface->DrawPoints(bad, 9);
  f.surface->DrawLine(C2DFloatPoint(nan, nan), C2DFloatPoint(10.0f, 10.0f));
  f.surface->DrawLine(C2DFloatPoint(-inf, 10.0f), C2DFloatPoint(10.0f, 10.0f));
  ExpectNothingOutside(f, kClip);
  // The finite segment between (8, 8) and the far points still shows inside.
  EXPECT_GT(f.InkCount(), 0);
}

TEST_P(RasterBadInput, TranslationsToTheEndsOfTheRange) {
  // kMin + kMax is -1, so the integer line runs from (-1,-1) to (kMax,kMax), straight across the
  // clip.
  f.surface->Translate(C2DVector(kMax, kMax));
  f.surface->DrawLine(C2DPoint(kMin, kMin), C2DPoint(0, 0));
  f.surface->DrawPoint(C2DPoint(kMin, kMin));
  f.surface->DrawLine(C2DFloatPoint(-3e9f, -3e9f), C2DFloatPoint(0.0f, 0.0f));
  ExpectNothingOutside(f, kClip);
}

TEST_P(RasterBadInput, EmptyClipWritesNothing) {
  // The empty clip sits at (8,8), where the points below are drawn, so treating it as one pixel
  // would leave ink.
  f.surface->ClipToRect({8, 8, 0, 0});
  f.surface->DrawLine(C2DPoint(0, 0), C2DPoint(19, 19));
  f.surface->DrawLine(C2DFloatPoint(0.0f, 0.0f), C2DFloatPoint(19.0f, 19.0f));
  f.surface->DrawPoint(C2DPoint(8, 8));
  f.surface->DrawPoint(C2DFloatPoint(8.5f, 8.5f));
  f.surface->DrawRectangle({kMin, kMin, kMax, kMax});
  EXPECT_EQ(f.InkCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RasterBadInput, ::testing::Values(8, 16, 24, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

}  // namespace
