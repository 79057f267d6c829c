// A row of lines in one call: the same pixels as one line at a time, vertical ones written a column at a time.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "graphics/bitmaps/PixelFormats.h"
#include "graphics/raster/TDIBSurface.h"
#include "graphics/surface/LayerBlending.h"
#include "tests/raster/RasterFixture.h"

namespace {

using Orvel::Core::C2DFloatPoint;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DVector;
using OrvelTest::RasterFixture;

constexpr int kSide = 24;

struct Case {
  const char* name;
  std::vector<C2DFloatPoint> ends;
  C2DRectangle clip{0, 0, 0, 0};
  C2DVector shift{0, 0};
  bool draws = true;
  int width = kSide;
};

// Stripes of three colours under the lines, so every blend shows.
void Paint(RasterFixture& f, int width) {
  const Orvel::Graphics::CRGBColor colours[] = {{0, 0, 0}, {250, 240, 230}, {30, 140, 70}};
  for (int x = 0; x < width; ++x) {
    f.surface->SetFillColor(colours[x % 3]);
    f.surface->FillRectangle({x, 0, 1, kSide});
  }
  f.surface->SetPenColor({200, 60, 120});
}

// The pixels the lines changed.
template <class Point>
int Compare(const Case& c, const std::vector<Point>& ends, int bits, bool checkDrawn = true) {
  RasterFixture one(bits, c.width, kSide);
  RasterFixture row(bits, c.width, kSide);
  RasterFixture plain(bits, c.width, kSide);
  Paint(plain, c.width);
  for (RasterFixture* f : {&one, &row}) {
    Paint(*f, c.width);
    if (!c.clip.IsEmpty()) f->surface->ClipToRect(c.clip);
    f->surface->Translate(c.shift);
  }
  for (std::size_t i = 0; i + 1 < ends.size(); i += 2) one.surface->DrawLine(ends[i], ends[i + 1]);
  row.surface->DrawLines(ends.data(), static_cast<int>(ends.size() / 2));
  int differences = 0;
  int drawn = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < c.width; ++x) {
      differences += one.Raw(x, y) != row.Raw(x, y);
      drawn += one.Raw(x, y) != plain.Raw(x, y);
    }
  }
  EXPECT_EQ(differences, 0) << c.name << ", " << bits << " bits";
  if (checkDrawn) {
    EXPECT_EQ(drawn > 0, c.draws) << c.name << ", " << bits << " bits";
  }
  return drawn;
}

// Bars side by side from a base to tips that rise and fall, as a spectrum draws them: x from first by step.
std::vector<C2DFloatPoint> Bars(float first, float step, int count, float base) {
  std::vector<C2DFloatPoint> ends;
  for (int i = 0; i < count; ++i) {
    const float x = first + step * static_cast<float>(i);
    ends.push_back({x, base});
    ends.push_back({x, 1.3f + static_cast<float>((i * 7) % 19) + 0.1f * static_cast<float>(i % 10)});
  }
  return ends;
}

std::vector<C2DFloatPoint> Joined(std::initializer_list<std::vector<C2DFloatPoint>> parts) {
  std::vector<C2DFloatPoint> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a row of bars", Bars(1, 1, 22, 21.5f)},
      {"bars downward and at the edges", Joined({Bars(0, 1, 24, 0.4f), Bars(0, 1, 24, 23)})},
      {"a line across bars, then bars over it",
       Joined({Bars(2, 1, 12, 22), {{0, 0}, {23, 23}, {20, 2}, {3, 18.5f}}, Bars(1, 1, 20, 12.5f)})},
      {"the same columns again, right to left, apart and overlapping",
       Joined({Bars(4, 1, 8, 10), {{9, 14}, {9, 20}, {6, 2}, {6, 12}, {5, 11.5f}, {5, 22}}, Bars(20, -1, 18, 23)})},
      {"bars between columns", Bars(0.5f, 1.25f, 18, 20.2f)},
      {"bars far apart", {{0, 2}, {0, 22}, {23, 1}, {23, 3}, {12, 22}, {12, 21}}},
      {"clipped bars", Bars(0, 1, 24, 21.7f), {3, 4, 15, 12}},
      {"bars across a band", Joined({Bars(0, 1, 24, 23.5f), Bars(0, 1, 24, -2.5f)}), {0, 6, 24, 5}},
      {"bars far beyond a band",
       {{2, -5000}, {2, 5000}, {3, -3.5f}, {3, 2.5f}, {4, 9.5f}, {4, 30}, {5, -4}, {5, 4}, {6, 15}, {6, 14.2f}},
       {0, 6, 24, 5}},
      {"translated bars", Bars(0, 1, 24, 20), {0, 0, 0, 0}, {-2, 3}},
      {"wider than a batch, both ways",
       Joined({Bars(0, 1, 600, 22.5f), Bars(599, -1, 600, 0)}),
       {0, 0, 0, 0},
       {0, 0},
       true,
       600},
      {"fractional ends", {{5, 3.3f}, {5, 15.7f}, {6, 15.7f}, {6, 3.3f}, {7, 0.5f}, {7, 22.5f}}},
      {"between columns", {{7.25f, 2}, {7.25f, 12.6f}, {8.5f, 1.1f}, {8.5f, 9.9f}, {9.002f, 4}, {9.002f, 20}}},
      {"short", {{4, 5.2f}, {4, 5.4f}, {10, 5.6f}, {10, 6.3f}, {11, 7}, {11, 8}}},
      {"zero height and other lines", {{4, 5}, {4, 5}, {1, 1}, {10, 3}, {2, 20}, {22, 2}, {12, 3}, {12, 9}}},
      {"area edges",
       {{0, -5}, {0, 30}, {23, -0.4f}, {23, 10}, {-0.3f, 2}, {-0.3f, 12}, {23.6f, 1}, {23.6f, 9}, {8, -5}, {8, 0}}},
      {"outside",
       {{30, 0}, {30, 10}, {-3, 0}, {-3, 10}, {5, -10}, {5, -2}, {6, 25}, {6, 40}},
       {0, 0, 0, 0},
       {0, 0},
       false},
      {"clipped",
       {{2, 0}, {2, 23}, {3.5f, 1.5f}, {3.5f, 30}, {16, 4.2f}, {16, 12}, {9, 16.6f}, {9, 22}},
       {2, 2, 15, 15}},
      {"translated", {{0, 1.5f}, {0, 9.5f}, {20.7f, 3}, {20.7f, 18}, {5, -1}, {5, 26}}, {0, 0, 0, 0}, {3, -2}},
  };
  return cases;
}

class ColumnLines : public ::testing::TestWithParam<int> {};

TEST_P(ColumnLines, SamePixelsAsOneLineAtATime) {
  for (const Case& c : Cases()) {
    Compare(c, c.ends, GetParam());
    std::vector<C2DPoint> whole;
    for (const C2DFloatPoint& p : c.ends) whole.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    Compare(c, whole, GetParam());
  }
}

// Rows of bars as a spectrum hands them over, at random: whole columns left to right with gaps, bases and tips on
// rows, between rows, both in one pixel, beyond the clip, in bands of rows and shifted; now and then a column taken
// again or left of the last, a sloped line between the bars, and rows wider than one batch of held columns.
TEST_P(ColumnLines, RandomBarRowsSamePixelsAsOneLineAtATime) {
  std::mt19937 random(20261221);
  const auto uniform = [&random](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  const auto integer = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  int drawn = 0;
  for (int n = 0; n < 150; ++n) {
    Case c{"random bars", {}};
    c.width = integer(0, 3) == 0 ? 300 : 40;
    const float base = integer(0, 3) == 0 ? static_cast<float>(integer(-4, 28)) : uniform(-6.0f, 30.0f);
    // Half the rows go plainly left to right, so that a wide one fills a whole batch of held columns.
    const bool odd = integer(0, 1) == 0;
    int x = integer(-3, 2);
    while (x < c.width + 3) {
      float tip = uniform(-8.0f, 32.0f);
      if (integer(0, 5) == 0) tip = base + uniform(-0.9f, 0.9f);
      if (integer(0, 7) == 0) tip = static_cast<float>(integer(-2, 26)) + 0.5f * static_cast<float>(integer(0, 1));
      if (tip != base) {
        c.ends.push_back({static_cast<float>(x), base});
        c.ends.push_back({static_cast<float>(x), tip});
      }
      switch (odd ? integer(0, 23) : 23) {
        case 0:
          break;  // the same column again
        case 1:
          x -= 2;
          break;
        case 2:
          c.ends.push_back({static_cast<float>(x) + 0.3f, uniform(-2.0f, 26.0f)});
          c.ends.push_back({static_cast<float>(x) + 2.7f, uniform(-2.0f, 26.0f)});
          // After the line, a bar far left of the columns held before it.
          x += integer(0, 3) == 0 ? -40 : 1;
          break;
        default:
          x += integer(1, 3) == 1 ? 2 : 1;
      }
    }
    if (integer(0, 2) != 0) {
      const int top = integer(-2, kSide - 1);
      c.clip = {integer(-2, 10), top, integer(1, c.width), integer(1, kSide)};
    }
    if (integer(0, 3) == 0) c.shift = {integer(-3, 3), integer(-3, 3)};
    drawn += Compare(c, c.ends, GetParam(), false);
  }
  EXPECT_GT(drawn, 150 * 40);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ColumnLines, ::testing::Values(8, 16, 24, 32));

// Translucent rows of bars laid straight over the pixels give what the same bars drawn into a clear layer and that
// laid over them give: rows wider than one batch of held columns, clips narrower than the row, tips on rows,
// between them, within a pixel of the base and beyond the clip, over premultiplied noise of every alpha.
TEST(ColumnLines, FadedBarRowsGiveWhatALayerGives) {
  std::mt19937 random(20261222);
  const auto uniform = [&random](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  const auto integer = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  int changed = 0;
  for (int n = 0; n < 120; ++n) {
    const int width = integer(0, 2) == 0 ? 40 : 300;
    const C2DVector shift(integer(0, 3), integer(0, 3));
    const float base = integer(0, 3) == 0 ? static_cast<float>(integer(-4, 28)) : uniform(-6.0f, 30.0f);
    std::vector<C2DFloatPoint> ends;
    for (int x = integer(0, 2); x < width; x += integer(1, 4) == 1 ? 2 : 1) {
      float tip = uniform(-8.0f, 32.0f);
      if (integer(0, 5) == 0) tip = base + uniform(-0.9f, 0.9f);
      if (integer(0, 7) == 0) tip = static_cast<float>(integer(-2, 26)) + 0.5f * static_cast<float>(integer(0, 1));
      if (tip == base) continue;
      ends.push_back({static_cast<float>(x), base});
      ends.push_back({static_cast<float>(x), tip});
    }
    C2DRectangle clip(0, 0, width, kSide);
    if (integer(0, 2) != 0) {
      const int left = integer(0, width / 2);
      const int top = integer(0, kSide - 1);
      clip = {left, top, integer(1, width - left), integer(1, kSide - top)};
    }
    const auto alpha = static_cast<std::uint8_t>(integer(1, 255));
    SCOPED_TRACE(testing::Message() << "row " << n << ", alpha " << int{alpha});
    RasterFixture direct(32, width + 4, kSide + 4);
    RasterFixture layered(32, width + 4, kSide + 4);
    RasterFixture plain(32, width + 4, kSide + 4);
    for (RasterFixture* f : {&direct, &layered, &plain}) {
      std::mt19937 noise(static_cast<unsigned>(n));
      for (int y = 0; y < kSide + 4; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(f->bitmap.GetBits() + static_cast<std::size_t>(y) * f->RowBytes());
        for (int x = 0; x < width + 4; ++x) {
          const std::uint32_t a = noise() % 4 == 0 ? 0u : noise() % 256;
          std::uint32_t word = a << 24;
          for (const int byte : {0, 8, 16}) word |= (a == 0 ? 0u : noise() % (a + 1)) << byte;
          row[x] = word;
        }
      }
      f->surface->Translate(shift);
      f->surface->ClipToRect(clip);
      f->surface->SetPenColor({63, 198, 207});
    }
    RasterFixture layer(32, width, kSide);
    layer.surface->ClipToRect(clip);
    layer.surface->SetPenColor({63, 198, 207});
    layer.surface->DrawLines(ends.data(), static_cast<int>(ends.size() / 2));
    ASSERT_TRUE(Orvel::Graphics::BlendLayerAndClear(*layered.surface, layer.bitmap, clip, alpha));
    ASSERT_TRUE(direct.surface->DrawFadedLines(ends.data(), static_cast<int>(ends.size() / 2), alpha));
    for (int y = 0; y < kSide + 4; ++y) {
      for (int x = 0; x < width + 4; ++x) {
        ASSERT_EQ(direct.Raw(x, y), layered.Raw(x, y)) << "pixel " << x << "," << y;
        changed += direct.Raw(x, y) != plain.Raw(x, y);
      }
    }
  }
  // The bars showed in most rows, not a refusal or an empty draw.
  EXPECT_GT(changed, 120 * 40);
}

// A row with one line that is not such a bar, at any place in the row, is refused with nothing drawn; the row
// without it is drawn.
TEST(ColumnLines, FadedBarsRefuseARowWithOneOtherLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Fault {
    const char* name;
    C2DFloatPoint from;
    C2DFloatPoint to;
  };
  // Each in place of the bar at column x = 2 + place, from 20 to 4.5.
  const auto faults = [nan, inf](float x) {
    return std::vector<Fault>{{"sloped", {x, 20}, {x + 0.5f, 4.5f}},
                              {"left of the last", {x - 2, 20}, {x - 2, 4.5f}},
                              {"the column again", {x - 1, 20}, {x - 1, 4.5f}},
                              {"between columns", {x + 0.25f, 20}, {x + 0.25f, 4.5f}},
                              {"no height", {x, 20}, {x, 20}},
                              {"a NaN end", {x, nan}, {x, 4.5f}},
                              {"a NaN column", {nan, 20}, {nan, 4.5f}},
                              {"an infinite end", {x, 20}, {x, -inf}},
                              {"beyond reach", {x, 20}, {x, 9000}}};
  };
  constexpr int kBars = 11;
  for (int place = 0; place < kBars; ++place) {
    for (const Fault& fault : faults(static_cast<float>(2 + place))) {
      // The first bar has no column before it to take again or to lie left of.
      if (place == 0 && fault.from.x < 2) continue;
      std::vector<C2DFloatPoint> ends;
      for (int i = 0; i < kBars; ++i) {
        const auto x = static_cast<float>(2 + i);
        ends.push_back(i == place ? fault.from : C2DFloatPoint(x, 20));
        ends.push_back(i == place ? fault.to : C2DFloatPoint(x, 4.5f));
      }
      RasterFixture f(32, kSide, kSide);
      EXPECT_FALSE(f.surface->DrawFadedLines(ends.data(), kBars, 128)) << fault.name << " at " << place;
      EXPECT_EQ(f.InkCount(), 0) << fault.name << " at " << place;
    }
  }
  std::vector<C2DFloatPoint> ends;
  for (int i = 0; i < kBars; ++i) {
    ends.push_back({static_cast<float>(2 + i), 20});
    ends.push_back({static_cast<float>(2 + i), 4.5f});
  }
  RasterFixture f(32, kSide, kSide);
  EXPECT_TRUE(f.surface->DrawFadedLines(ends.data(), kBars, 128));
  EXPECT_GT(f.InkCount(), kBars * 15);
}

TEST(ColumnLines, OnlyVerticalLinesGoDownAColumn) {
  RasterFixture f(32, kSide, kSide);
  const C2DFloatPoint ends[] = {{5, 3.3f}, {5, 15.7f}, {1, 1}, {10, 3}, {4, 5}, {4, 5}, {7.5f, 0}, {7.5f, 9}};
  f.surface->DrawLines(ends, 4);
  auto& surface = dynamic_cast<Orvel::Graphics::TDIBSurface<Orvel::Graphics::CDIB32BGRIterator>&>(*f.surface);
  EXPECT_EQ(surface.GetColumnLineCount(), 2u);
  const C2DPoint whole[] = {{5, 3}, {5, 15}, {1, 1}, {10, 3}, {4, 5}, {4, 5}};
  f.surface->DrawLines(whole, 3);
  EXPECT_EQ(surface.GetColumnLineCount(), 4u);
}

}  // namespace
