// The rasteriser's quick paths (short segments well inside the clip, columns on a pixel column) give the pixels of
// the path that tests every write, over backgrounds of every colour and alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "graphics/bitmaps/PixelFormats.h"
#include "graphics/raster/Rasteriser.h"

namespace {

using Orvel::Graphics::CDIB16BGRIterator;
using Orvel::Graphics::CDIB24BGRIterator;
using Orvel::Graphics::CDIB32BGRIterator;
using Orvel::Graphics::CDIB8MonoIterator;
using Orvel::Graphics::Raster::PixelClip;
using Orvel::Graphics::Raster::TPixelFormat;
using Orvel::Graphics::Raster::TRasterTarget;

constexpr int kBitmapSide = 80;

std::uint32_t Next(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// A coordinate in [low, high), in steps of 1/64 with some exact pixel centres and halves among them.
double Coordinate(std::uint32_t& seed, double low, double high) {
  const double v = low + (high - low) * static_cast<double>(Next(seed)) / 16777216.0;
  switch (Next(seed) % 4) {
    case 0:
      return std::floor(v);
    case 1:
      return std::floor(v) + 0.5;
    default:
      return std::floor(v * 64.0) / 64.0;
  }
}

template <class Format>
struct Bitmap {
  static constexpr std::size_t kBytes = TPixelFormat<Format>::kBytes;
  std::vector<std::uint8_t> bits;

  // Noise: every colour and alpha under the lines, so that every blend shows.
  explicit Bitmap(std::uint32_t seed) {
    static const std::vector<std::uint8_t> noise = [] {
      std::vector<std::uint8_t> v(kBitmapSide * kBitmapSide * 4 + 64);
      std::uint32_t s = 5;
      for (std::uint8_t& b : v) b = static_cast<std::uint8_t>(Next(s));
      return v;
    }();
    const std::size_t offset = seed % 64;
    bits.assign(noise.begin() + static_cast<std::ptrdiff_t>(offset),
                noise.begin() + static_cast<std::ptrdiff_t>(offset + kBitmapSide * kBitmapSide * kBytes));
  }
  TRasterTarget<Format> Target(const PixelClip& clip, std::uint32_t pen) {
    return TRasterTarget<Format>(bits.data(), kBitmapSide * kBytes, clip, pen);
  }
};

const PixelClip kClips[] = {
    {0, 0, kBitmapSide - 1, kBitmapSide - 1}, {10, 20, 69, 54}, {30, 30, 31, 60}, {5, 40, 74, 40}};

template <class Format>
void CompareSegments(std::uint32_t pen) {
  std::uint32_t seed = 7;
  int quick = 0;
  for (const PixelClip& clip : kClips) {
    for (int i = 0; i < 1500; ++i) {
      // Mostly a curve's steps of one column, shallow and steep, some longer, some beyond the bitmap.
      const double x1 = Coordinate(seed, -6.0, kBitmapSide + 6.0);
      const double y1 = Coordinate(seed, -6.0, kBitmapSide + 6.0);
      const double reach = i % 4 == 0 ? 70.0 : 12.0;
      const double x2 = i % 2 == 0 ? x1 + 1.0 : x1 + Coordinate(seed, -reach, reach);
      const double y2 = y1 + Coordinate(seed, -reach, reach);
      Bitmap<Format> checked(seed);
      Bitmap<Format> drawn(seed);
      Orvel::Graphics::Raster::DrawAntialiasedLineChecked(checked.Target(clip, pen), x1, y1, x2, y2);
      Orvel::Graphics::Raster::DrawAntialiasedLine(drawn.Target(clip, pen), x1, y1, x2, y2);
      quick += Orvel::Graphics::Raster::Detail::WellInside(clip, x1, y1, x2, y2);
      ASSERT_EQ(checked.bits, drawn.bits) << x1 << "," << y1 << " to " << x2 << "," << y2 << " in clip " << clip.left
                                          << "," << clip.top << " " << clip.right << "," << clip.bottom;
    }
  }
  // The table reaches the quick path often, and the checked one too.
  EXPECT_GT(quick, 600);
  EXPECT_LT(quick, 4000);
}

TEST(QuickPaths, ShortSegmentsWellInsideGiveTheCheckedPixels) {
  CompareSegments<CDIB32BGRIterator>(0xFF000000u | 200u << 16 | 60u << 8 | 120u);
  CompareSegments<CDIB32BGRIterator>(0xFF000000u);
  CompareSegments<CDIB16BGRIterator>(0x7C1Fu);
  CompareSegments<CDIB8MonoIterator>(0xA0u);
}

// The segment's edges of the quick path: the margin and the span, just inside and just beyond.
TEST(QuickPaths, TheQuickPathsEdges) {
  const PixelClip small{10, 10, 69, 69};
  const PixelClip whole{0, 0, kBitmapSide - 1, kBitmapSide - 1};
  struct Case {
    PixelClip clip;
    double x1, y1, x2, y2;
    bool quick;
  };
  const Case cases[] = {
      {small, 12.0, 12.0, 13.0, 30.5, true},   {small, 67.0, 67.0, 66.0, 12.0, true},
      {small, 11.99, 30.0, 13.0, 31.0, false}, {small, 30.0, 67.01, 31.0, 60.0, false},
      {small, 20.0, 33.0, 21.0, 33.0, true},   {small, 20.0, 33.5, 21.0, 33.5, true},
      {whole, 5.0, 20.0, 69.0, 21.0, true},    {whole, 5.0, 20.0, 69.01, 21.0, false},
      {whole, 40.0, 3.0, 40.5, 67.0, true},    {whole, 40.0, 3.0, 40.5, 67.5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Orvel::Graphics::Raster::Detail::WellInside(c.clip, c.x1, c.y1, c.x2, c.y2), c.quick)
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    Bitmap<CDIB32BGRIterator> checked(3);
    Bitmap<CDIB32BGRIterator> drawn(3);
    Orvel::Graphics::Raster::DrawAntialiasedLineChecked(checked.Target(c.clip, 0xFF3070B0u), c.x1, c.y1, c.x2, c.y2);
    Orvel::Graphics::Raster::DrawAntialiasedLine(drawn.Target(c.clip, 0xFF3070B0u), c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(checked.bits, drawn.bits) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

// A column, as a bar is, gives the pixels of the segment drawn by the checked line path.
TEST(QuickPaths, ColumnsGiveTheCheckedLinesPixels) {
  std::uint32_t seed = 11;
  for (const PixelClip& clip : kClips) {
    for (int i = 0; i < 1500; ++i) {
      // Mostly on pixel columns, ends inside, beyond and far beyond the clip, some between columns.
      const double x = i % 3 == 0 ? Coordinate(seed, -3.0, kBitmapSide + 3.0)
                                  : static_cast<double>(static_cast<int>(Next(seed) % (kBitmapSide + 4)) - 2);
      const double y1 = Coordinate(seed, -300.0, kBitmapSide + 300.0);
      const double y2 = i % 2 == 0 ? Coordinate(seed, -10.0, kBitmapSide + 10.0) : y1 + Coordinate(seed, -3.0, 3.0);
      if (y1 == y2) continue;
      Bitmap<CDIB32BGRIterator> checked(seed);
      Bitmap<CDIB32BGRIterator> drawn(seed);
      const std::uint32_t pen = 0xFF000000u | Next(seed);
      Orvel::Graphics::Raster::DrawAntialiasedLineChecked(checked.Target(clip, pen), x, y1, x, y2);
      Orvel::Graphics::Raster::DrawAntialiasedColumn(drawn.Target(clip, pen), x, y1, y2);
      ASSERT_EQ(checked.bits, drawn.bits) << x << ": " << y1 << " to " << y2 << " in clip " << clip.left << ","
                                          << clip.top << " " << clip.right << "," << clip.bottom;
    }
  }
}

// Calls compare(format, pen) for each pixel layout with pens of it, an opaque white among them.
template <class Compare>
void InEveryFormat(const Compare& compare) {
  compare(std::type_identity<CDIB32BGRIterator>(), 0xFF000000u | 200u << 16 | 60u << 8 | 120u);
  compare(std::type_identity<CDIB32BGRIterator>(), 0xFFFFFFFFu);
  compare(std::type_identity<CDIB24BGRIterator>(), 200u << 16 | 60u << 8 | 120u);
  compare(std::type_identity<CDIB16BGRIterator>(), 0x7C1Fu);
  compare(std::type_identity<CDIB8MonoIterator>(), 0xA0u);
}

// A curve's run of short steps drawn by one line drawer, steps overlapping, shallow and steep, their ends between
// pixels, the run crossing every edge of the clip: the pixels of each step drawn by the checked path in turn.
template <class Format>
void CompareRuns(std::uint32_t pen) {
  std::uint32_t seed = 13;
  int quick = 0;
  int steps = 0;
  for (const PixelClip& clip : kClips) {
    for (int run = 0; run < 12; ++run) {
      Bitmap<Format> checked(seed);
      Bitmap<Format> drawn(seed);
      const auto target = drawn.Target(clip, pen);
      const Orvel::Graphics::Raster::TAntialiasedLines lines(target);
      // Along x or along y, forwards or backwards, from beyond one edge to beyond the other.
      const bool alongY = run % 2 == 1;
      const double advance = (run % 4 < 2 ? 1.0 : -1.0) * (run % 3 == 0 ? 1.0 : run % 3 == 1 ? 0.41 : 0.25);
      const double across = Coordinate(seed, 0.0, kBitmapSide);
      // Short runs start inside the clips, so that batches short of four are set up together too.
      double a = run < 6 ? kBitmapSide / 2.0 : advance > 0 ? -5.0 : kBitmapSide + 5.0;
      double b = across;
      while (a > -6.0 && a < kBitmapSide + 6.0) {
        const double nextA = a + advance;
        // Jumps of up to 8 pixels, drifting across the whole bitmap and beyond it.
        double nextB = b + Coordinate(seed, -8.0, 8.0);
        if (nextB < -6.0 || nextB > kBitmapSide + 6.0) nextB = across;
        const double x1 = alongY ? b : a;
        const double y1 = alongY ? a : b;
        const double x2 = alongY ? nextB : nextA;
        const double y2 = alongY ? nextA : nextB;
        lines(x1, y1, x2, y2);
        Orvel::Graphics::Raster::DrawAntialiasedLineChecked(checked.Target(clip, pen), x1, y1, x2, y2);
        quick += Orvel::Graphics::Raster::Detail::WellInside(clip, x1, y1, x2, y2);
        ++steps;
        a = nextA;
        b = nextB;
      }
      ASSERT_EQ(checked.bits, drawn.bits)
          << "run " << run << " in clip " << clip.left << "," << clip.top << " " << clip.right << "," << clip.bottom;
    }
  }
  // Most steps take the quick path, some the checked one.
  EXPECT_GT(quick, steps / 8);
  EXPECT_LT(quick, steps);
}

TEST(QuickPaths, RunsOfShortStepsGiveTheCheckedPixels) {
  InEveryFormat([](auto format, std::uint32_t pen) { CompareRuns<typename decltype(format)::type>(pen); });
}

TEST(QuickPaths, FracIsTheFractionAboveTheFloor) {
  const float values[] = {0.0f,      0.25f,    0.5f,  0.999f, 1.0f,       7.5f,        -0.25f,      -0.5f, -1.0f, -1.5f,
                          -4095.75f, 65535.5f, 1e-7f, -1e-7f, 8388607.5f, 16777216.0f, -8388608.0f, 1e9f,  -2e9f};
  for (const float v : values) EXPECT_EQ(Orvel::Graphics::Raster::Frac(v), v - std::floor(v) + 0.0f) << v;
}

// A polyline drawn by the line drawer at once, its segments' set-up worked out several at a time: the pixels of
// each segment drawn by the checked path in turn. Float points as a curve gives them, shifted by whole pixels,
// some not finite (their segments left out), runs of every count, the last one short of a whole batch.
template <class Format>
void ComparePolylines(std::uint32_t pen) {
  struct Point {
    float x;
    float y;
  };
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  std::uint32_t seed = 17;
  for (const PixelClip& clip : kClips) {
    for (int run = 0; run < 24; ++run) {
      Bitmap<Format> checked(seed);
      Bitmap<Format> drawn(seed);
      const bool alongY = run % 2 == 1;
      const double advance = (run % 4 < 2 ? 1.0 : -1.0) * (run % 3 == 0 ? 1.0 : run % 3 == 1 ? 0.41 : 0.25);
      const double dx = run % 5 == 0 ? 3.0 : 0.0;
      const double dy = run % 7 == 0 ? -2.0 : 0.0;
      std::vector<Point> points;
      // Short runs start inside the clips, so that batches short of four are set up together too.
      double a = run < 6 ? kBitmapSide / 2.0 : advance > 0 ? -5.0 : kBitmapSide + 5.0;
      double b = Coordinate(seed, 0.0, kBitmapSide);
      const std::size_t count = run < 6 ? static_cast<std::size_t>(run) : 1000;
      while (points.size() < count && a > -6.0 && a < kBitmapSide + 6.0) {
        Point p{static_cast<float>(alongY ? b : a), static_cast<float>(alongY ? a : b)};
        // Now and then a gap, a flat step, or a long jump.
        switch (Next(seed) % 40) {
          case 0:
            p.y = kNaN;
            break;
          case 1:
            p.x = run % 2 == 0 ? kInfinity : -kInfinity;
            break;
          case 2:
            if (!points.empty()) p.y = points.back().y;
            break;
          case 3:
            p.x += 30.0f;
            break;
          default:
            break;
        }
        points.push_back(p);
        a += advance;
        b += Coordinate(seed, -8.0, 8.0);
        if (b < -6.0 || b > kBitmapSide + 6.0) b = kBitmapSide / 2.0;
      }
      const auto target = drawn.Target(clip, pen);
      Orvel::Graphics::Raster::TAntialiasedLines(target).Polyline(points.data(), static_cast<int>(points.size()), dx,
                                                                  dy);
      for (std::size_t i = 1; i < points.size(); ++i) {
        const Point& from = points[i - 1];
        const Point& to = points[i];
        if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) continue;
        Orvel::Graphics::Raster::DrawAntialiasedLineChecked(checked.Target(clip, pen), from.x + dx, from.y + dy,
                                                            to.x + dx, to.y + dy);
      }
      ASSERT_EQ(checked.bits, drawn.bits) << "run " << run << " of " << points.size() << " points in clip " << clip.left
                                          << "," << clip.top << " " << clip.right << "," << clip.bottom;
    }
  }
}

TEST(QuickPaths, PolylinesGiveTheCheckedPixels) {
  InEveryFormat([](auto format, std::uint32_t pen) { ComparePolylines<typename decltype(format)::type>(pen); });
}

}  // namespace
