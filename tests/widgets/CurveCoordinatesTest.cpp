// The row kernels that turn a spectrum frame's positions into pixel coordinates and find the span a new frame
// changes agree, bit for bit, with the same work done one value at a time, on rows that hold NaN gaps, bars at
// the base, values past the pixel limit and odd lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "widgets/graphs/CurveCoordinates.h"

namespace OrvelTest {
namespace {

using namespace Orvel::DataModel::GUIWidgets;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Bars: both tips where they differ, a missing bar (NaN) or one at the base counting as a tip at the base.
CoordinateSpan ReferenceBars(const std::vector<double>& now, const std::vector<double>& drawn, double base) {
  CoordinateSpan span;
  auto tip = [base](double v) { return std::isnan(v) || v == base ? base : v; };
  for (std::size_t i = 0; i < now.size(); ++i) {
    const double n = tip(now[i]);
    const double d = tip(drawn[i]);
    if (n == d) continue;
    span.low = std::min({span.low, n, d});
    span.high = std::max({span.high, n, d});
  }
  return span;
}

// Segments: the ends in either where one moved, appeared or vanished.
CoordinateSpan ReferenceSegments(const std::vector<double>& now, const std::vector<double>& drawn) {
  CoordinateSpan span;
  for (std::size_t i = 1; i < now.size(); ++i) {
    const bool was = !std::isnan(drawn[i - 1]) && !std::isnan(drawn[i]);
    const bool is = !std::isnan(now[i - 1]) && !std::isnan(now[i]);
    if (was == is && (!is || (now[i - 1] == drawn[i - 1] && now[i] == drawn[i]))) continue;
    for (const double v :
         {was ? drawn[i - 1] : kNaN, was ? drawn[i] : kNaN, is ? now[i - 1] : kNaN, is ? now[i] : kNaN}) {
      if (std::isnan(v)) continue;
      span.low = std::min(span.low, v);
      span.high = std::max(span.high, v);
    }
  }
  return span;
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(CurveCoordinates, RowsMatchOneValueAtATime) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-0.2, 1.2);
  const int acrossCases[] = {1, 2, 196, 255};
  for (const std::size_t count : {0u, 1u, 2u, 3u, 8u, 601u}) {
    for (const int across : acrossCases) {
      SCOPED_TRACE(testing::Message() << count << " values across " << across);
      // Positions with gaps, exact pixel edges, huge values and frames that differ in places only.
      std::vector<double> positions(count);
      std::vector<double> lastPositions(count);
      for (std::size_t i = 0; i < count; ++i) {
        const int kind = static_cast<int>(random() % 12);
        positions[i] = kind == 0   ? kNaN
                       : kind == 1 ? 1e300
                       : kind == 2 ? -1e300
                       : kind == 3 ? 0.5
                       : kind == 4 ? kInf
                       : kind == 5 ? -kInf
                                   : unit(random);
        lastPositions[i] = random() % 3 == 0 ? positions[i] : random() % 8 == 0 ? kNaN : unit(random);
      }
      for (const bool flip : {false, true}) {
        for (const bool antiAlias : {false, true}) {
          SCOPED_TRACE(testing::Message() << "flip " << flip << ", anti-aliased " << antiAlias);
          std::vector<double> now(count);
          std::vector<double> drawn(count);
          CurveCoordinates(positions.data(), now.data(), count, across, flip, antiAlias, kNaN);
          CurveCoordinates(lastPositions.data(), drawn.data(), count, across, flip, antiAlias, kNaN);
          for (std::size_t i = 0; i < count; ++i) {
            const double one = CurveCoordinate(positions[i], across, flip, antiAlias);
            ASSERT_TRUE(SameBits(now[i], one) || (std::isnan(now[i]) && std::isnan(one))) << i;
          }
          // Bars hold the base's coordinate where nothing is drawn.
          const double base = CurveCoordinate(0.5, across, flip, antiAlias);
          std::vector<double> barsNow(count);
          std::vector<double> barsDrawn(count);
          CurveCoordinates(positions.data(), barsNow.data(), count, across, flip, antiAlias, base);
          CurveCoordinates(lastPositions.data(), barsDrawn.data(), count, across, flip, antiAlias, base);
          for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(SameBits(barsNow[i], std::isnan(now[i]) ? base : now[i]));
          const CoordinateSpan bars = ChangedBarsSpan(barsNow.data(), barsDrawn.data(), count);
          const CoordinateSpan barsWanted = ReferenceBars(now, drawn, base);
          EXPECT_EQ(bars.low, barsWanted.low);
          EXPECT_EQ(bars.high, barsWanted.high);
          const CoordinateSpan line = ChangedSegmentsSpan(now.data(), drawn.data(), count);
          const CoordinateSpan lineWanted = ReferenceSegments(now, drawn);
          EXPECT_EQ(line.low, lineWanted.low);
          EXPECT_EQ(line.high, lineWanted.high);
          // A frame drawn as it was changes nothing.
          const CoordinateSpan sameBars = ChangedBarsSpan(barsNow.data(), barsNow.data(), count);
          const CoordinateSpan sameLine = ChangedSegmentsSpan(now.data(), now.data(), count);
          EXPECT_GT(sameBars.low, sameBars.high);
          EXPECT_GT(sameLine.low, sameLine.high);
        }
      }
    }
  }
}

// Short rows where one point decides the span: a point shown by no segment, a segment that vanishes or appears
// beside a gap, a moved end, a gap whose hidden value changed.
TEST(CurveCoordinates, ChangedSpansOfShortRows) {
  struct Case {
    const char* what;
    std::vector<double> now;
    std::vector<double> drawn;
    bool bars;
    double low;
    double high;
  };
  const Case cases[] = {
      {"a drawn point between gaps shows nothing", {3, 4, kNaN}, {kNaN, 5, kNaN}, false, 3, 4},
      {"a segment vanishes", {kNaN, 2, 2}, {1, 2, 2}, false, 1, 2},
      {"a segment appears", {1, 2, 2, 2}, {kNaN, 2, 2, 2}, false, 1, 2},
      {"a moved end", {0, 10, 10, 10}, {0, 12, 10, 10}, false, 0, 12},
      {"gaps alike", {1, kNaN, 3}, {1, kNaN, 3}, false, kInf, -kInf},
      {"a hidden value changed", {kNaN, 7, kNaN}, {kNaN, 9, kNaN}, false, kInf, -kInf},
      {"a bar grew", {1, 2, 3}, {1, 5, 3}, true, 2, 5},
      {"bars alike", {1, 2, 3}, {1, 2, 3}, true, kInf, -kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CoordinateSpan span = c.bars ? ChangedBarsSpan(c.now.data(), c.drawn.data(), c.now.size())
                                       : ChangedSegmentsSpan(c.now.data(), c.drawn.data(), c.now.size());
    EXPECT_EQ(span.low, c.low);
    EXPECT_EQ(span.high, c.high);
    if (!c.bars) {
      const CoordinateSpan wanted = ReferenceSegments(c.now, c.drawn);
      EXPECT_EQ(wanted.low, c.low);
      EXPECT_EQ(wanted.high, c.high);
    }
  }
}

// Bar coordinates held in the same pass are, bit for bit, each coordinate (or none) held one at a time: tips past
// either side, at the limit and NaN, on both axes' rounding, odd lengths, and a none that is itself held.
TEST(CurveCoordinates, BarCoordinatesHoldEachTipAsBarEnd) {
  const double positions[] = {kNaN, kInf,  -kInf, 1e300, -1e300, -0.05, -4.0 / 195, -0.0,
                              0.0,  0.005, 0.5,   1.0,   1.02,   1.5,   -3.0};
  for (const int across : {1, 2, 196}) {
    for (const double none : {kNaN, 7.0, 1e6}) {
      for (const std::size_t count : {0u, 1u, 2u, 3u, 601u}) {
        std::vector<double> row(count);
        for (std::size_t i = 0; i < count; ++i) row[i] = positions[(i * 7 + count) % std::size(positions)];
        for (const bool flip : {false, true}) {
          for (const bool antiAlias : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << " across " << across << ", none " << none << ", flip " << flip
                                            << ", anti-aliased " << antiAlias);
            std::vector<double> held(count);
            BarCoordinates(row.data(), held.data(), count, across, flip, antiAlias, none);
            for (std::size_t i = 0; i < count; ++i) {
              const double one = CurveCoordinate(row[i], across, flip, antiAlias);
              const double wanted = BarEnd(std::isnan(one) ? none : one, across);
              ASSERT_TRUE(SameBits(held[i], wanted) || (std::isnan(held[i]) && std::isnan(wanted))) << i;
            }
          }
        }
      }
    }
  }
}

// The one-value form as the drawer rounds: pixels held to the limit, integer coordinates truncated after adding
// a half, a horizontal graph's value turned upward.
TEST(CurveCoordinates, OneValueAsTheDrawerRounds) {
  struct Case {
    double position;
    int across;
    bool flip;
    bool antiAlias;
    double wanted;
  };
  const Case cases[] = {
      {0.5, 101, false, false, 50.0},       {0.5, 101, true, false, 50.0},   {0.0, 101, true, false, 100.0},
      {0.004, 101, false, false, 0.0},      {0.006, 101, false, false, 1.0}, {0.25, 11, false, true, 2.5},
      {0.25, 11, true, true, 7.5},          {1e300, 11, false, true, 1e6},   {-1e300, 11, false, false, -999999.0},
      {-1e300, 11, true, true, 1e6 + 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " across " << c.across);
    EXPECT_EQ(CurveCoordinate(c.position, c.across, c.flip, c.antiAlias), c.wanted);
  }
  EXPECT_TRUE(std::isnan(CurveCoordinate(kNaN, 11, true, true)));
  EXPECT_TRUE(std::isnan(CurveCoordinate(kNaN, 11, false, false)));
}

}  // namespace
}  // namespace OrvelTest
