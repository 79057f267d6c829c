/*
 * Checks CSimple2DRegion and its in-place copy, CRegionCopy, through observable answers: bounds,
 * emptiness, rectangle test and bounds within a probe. One table holds a starting rectangle, a
 * change and the expected outcome. The first test runs it directly, and the copy test reuses its
 * rows as starting states for a second list of changes. Rectangles are x, y, width, height with
 * exclusive right and bottom edges, so {0, 0, 10, 10} ends at column 9.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "graphics/region/CRectRegion.h"
#include "graphics/region/CSimple2DRegion.h"
#include "tests/bitmaps/GeometryPrinters.h"
#include "tests/support/AllocCounter.h"

namespace {

using Orvel::Core::C2DRectangle;
using Orvel::Graphics::CRegionCopy;
using Orvel::Graphics::CSimple2DRegion;
using Orvel::Graphics::ISimple2DRegion;

// Two squares with a gap: columns 0-9 and 30-39, rows 0-9.
void TwoSquares(CSimple2DRegion& r) {
  r.UnionWithRect({0, 0, 10, 10});
  r.UnionWithRect({30, 0, 10, 10});
}

// One row: build a region from start, apply change, then compare with bounds and empty. An empty
// lambda as change tests the constructor alone.
struct RegionCase {
  const char* what;
  C2DRectangle start;
  std::function<void(CSimple2DRegion&)> change;
  C2DRectangle bounds;
  bool empty;
};

// Coordinates are clipped, not wrapped. The rectangle over the whole int range starts at INT_MIN
// with width INT_MAX, so its right edge is -1. The expected bounds keep that edge, since -(1 <<
// 30) + 1 plus (1 << 30) - 2 is -1, and only the left edge moves in.
const RegionCase kRegionCases[] = {
    {"empty start", {0, 0, 0, 0}, [](CSimple2DRegion&) {}, {0, 0, 0, 0}, true},
    {"negative size is empty", {5, 5, -3, 4}, [](CSimple2DRegion&) {}, {0, 0, 0, 0}, true},
    {"union into empty",
     {0, 0, 0, 0},
     [](CSimple2DRegion& r) {
       r.UnionWithRect({10, 20, 30, 40});
     },
     {10, 20, 30, 40},
     false},
    {"disjoint union covers both", {0, 0, 0, 0}, TwoSquares, {0, 0, 40, 10}, false},
    {"union of an empty rectangle",
     {1, 2, 3, 4},
     [](CSimple2DRegion& r) {
       // A zero width makes the rectangle empty despite its height of 9. Counting its corner at
       // 50, 50 would stretch the bounds.
       r.UnionWithRect({50, 50, 0, 9});
     },
     {1, 2, 3, 4},
     false},
    {"intersection that misses",
     {0, 0, 10, 10},
     [](CSimple2DRegion& r) {
       r.IntersectWithRect({20, 5, 5, 5});
     },
     {0, 0, 0, 0},
     true},
    {"intersection with an empty rectangle",
     {0, 0, 10, 10},
     [](CSimple2DRegion& r) {
       r.IntersectWithRect({2, 2, 0, 0});
     },
     {0, 0, 0, 0},
     true},
    {"partial intersection",
     {0, 0, 10, 10},
     [](CSimple2DRegion& r) {
       // Columns 5-14 meet columns 0-9 in 5-9, and the rows do likewise, which leaves a 5 by 5
       // square.
       r.IntersectWithRect({5, 5, 10, 10});
     },
     {5, 5, 5, 5},
     false},
    {"offset",
     {10, 20, 30, 40},
     [](CSimple2DRegion& r) {
       r.Offset({-5, 3});
     },
     {5, 23, 30, 40},
     false},
    {"offset there and back",
     {0, 0, 10, 10},
     [](CSimple2DRegion& r) {
       // Both steps stay within the kept range, so nothing is clipped and the second offset
       // restores the start exactly.
       r.Offset({1000000, -1000000});
       r.Offset({-1000000, 1000000});
     },
     {0, 0, 10, 10},
     false},
    {"rectangle over the whole int range",
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     [](CSimple2DRegion&) {},
     {-(1 << 30) + 1, -(1 << 30) + 1, (1 << 30) - 2, (1 << 30) - 2},
     false},
    {"rectangle beyond the kept range", {INT_MAX - 10, 0, INT_MAX, 10}, [](CSimple2DRegion&) {}, {0, 0, 0, 0}, true},
    {"offset by INT_MIN moves everything out",
     {0, 0, 10, 10},
     [](CSimple2DRegion& r) {
       r.Offset({INT_MIN, 0});
     },
     {0, 0, 0, 0},
     true},
    {"offset by INT_MAX moves everything out",
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     [](CSimple2DRegion& r) {
       // The start was already clipped to a left edge of -(1 << 30) + 1. Adding INT_MAX puts that
       // edge at 1 << 30, where nothing is kept.
       r.Offset({INT_MAX, INT_MAX});
     },
     {0, 0, 0, 0},
     true},
    {"edge regions meet the int limits",
     {0, 0, 0, 0},
     [](CSimple2DRegion& r) {
       r.UnionWithRect({INT_MIN, 0, 10, 10});
       // The right edge, INT_MAX - 5 + 10, does not fit in an int, so the sum must not wrap round
       // to a negative column.
       r.UnionWithRect({INT_MAX - 5, 0, 10, 10});
       // This rectangle reaches from INT_MIN up to column -2, so it would still show any part kept
       // from the first union.
       r.IntersectWithRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
     },
     {0, 0, 0, 0},
     true},
};

TEST(Region, Operations) {
  for (const RegionCase& c : kRegionCases) {
    SCOPED_TRACE(c.what);
    CSimple2DRegion region(c.start);
    c.change(region);
    EXPECT_EQ(region.GetBounds(), c.bounds);
    EXPECT_EQ(region.IsEmpty(), c.empty);
  }
}

TEST(Region, BoundsInRectLeaveTheRegionAlone) {
  CSimple2DRegion region({0, 0, 0, 0});
  TwoSquares(region);
  // The gap between the squares holds nothing.
  EXPECT_EQ(region.GetBoundsInRect({12, 0, 15, 10}).GetSize(), Orvel::Core::C2DSize(0, 0));
  // Columns 5-34 touch both squares, in 5-9 and 30-34. The bounds span the gap between them and
  // equal the probe.
  EXPECT_EQ(region.GetBoundsInRect({5, 2, 30, 3}), C2DRectangle(5, 2, 30, 3));
  EXPECT_EQ(region.GetBoundsInRect({-5, -5, INT_MAX, INT_MAX}), C2DRectangle(0, 0, 40, 10));
  // The right edge is INT_MIN + INT_MAX, which is -1, so the probe stops short of column 0.
  EXPECT_TRUE(region.GetBoundsInRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}).IsEmpty());
  EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 40, 10));
  // Only the part inside the squares: the gap is not part of the region.
  region.IntersectWithRect({5, 0, 30, 10});
  // What remains is columns 5-9 and 30-34. The probe covers 9-30 and catches one column of each,
  // while the next probe, 10-29, fits the gap exactly.
  EXPECT_EQ(region.GetBoundsInRect({9, 0, 22, 10}), C2DRectangle(9, 0, 22, 10));
  EXPECT_TRUE(region.GetBoundsInRect({10, 0, 20, 10}).IsEmpty());
}

TEST(Region, CloneIsIndependent) {
  CSimple2DRegion region({10, 20, 30, 40});
  std::unique_ptr<ISimple2DRegion> clone(region.Clone());
  EXPECT_EQ(clone->GetBounds(), C2DRectangle(10, 20, 30, 40));
  // The offset gives {15, 25, 30, 40}. Cutting that at column 20 and row 30 leaves {15, 25, 5, 5}.
  clone->Offset({5, 5});
  clone->IntersectWithRect({0, 0, 20, 30});
  EXPECT_EQ(clone->GetBounds(), C2DRectangle(15, 25, 5, 5));
  EXPECT_EQ(region.GetBounds(), C2DRectangle(10, 20, 30, 40));
  // Independence is checked the other way too: a change to the source must not reach the clone.
  region.UnionWithRect({0, 0, 1, 1});
  EXPECT_EQ(clone->GetBounds(), C2DRectangle(15, 25, 5, 5));
}

// A copy made in place, of one rectangle or several, answers as a clone of the region does through the same changes,
// and leaves the region as it was; one of a single rectangle takes no heap.
TEST(Region, CopyAnswersAsAClone) {
  using Change = std::function<void(ISimple2DRegion&)>;
  const Change changes[] = {
      [](ISimple2DRegion&) {},
      [](ISimple2DRegion& r) {
        r.Offset({-5, 3});
      },
      [](ISimple2DRegion& r) {
        r.IntersectWithRect({5, 5, 10, 10});
      },
      [](ISimple2DRegion& r) {
        r.IntersectWithRect({20, 5, 5, 5});
      },
      [](ISimple2DRegion& r) {
        r.IntersectWithRect({2, 2, -3, 4});
      },
      [](ISimple2DRegion& r) {
        r.Offset({INT_MIN, 0});
      },
      [](ISimple2DRegion& r) {
        r.Offset({INT_MAX, INT_MAX});
      },
      [](ISimple2DRegion& r) {
        // The first step carries columns from 0 upwards to 1 << 30 and beyond, so the way back
        // need not restore them. The test only asks that copy and clone agree.
        r.Offset({1 << 30, 0});
        r.Offset({-(1 << 30), 0});
      },
      [](ISimple2DRegion& r) {
        r.Offset({-7, -7});
        r.IntersectWithRect({0, 0, 4, 30});
      },
  };
  const C2DRectangle probes[] = {{0, 0, 5, 5}, {-5, -5, INT_MAX, INT_MAX},          {12, 0, 15, 10}, {5, 2, 30, 3},
                                 {3, 3, 0, 2}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
  for (const RegionCase& c : kRegionCases) {
    SCOPED_TRACE(c.what);
    for (std::size_t i = 0; i < std::size(changes); ++i) {
      SCOPED_TRACE(i);
      CSimple2DRegion region(c.start);
      c.change(region);
      std::unique_ptr<ISimple2DRegion> clone(region.Clone());
      // Declared outside the block because it is checked after the scope and the copy are gone.
      std::size_t allocations = 0;
      {
        OrvelTest::AllocScope scope;
        CRegionCopy copy(region);
        // Read straight after the construction, before the changes, the second clone and the
        // assertions can allocate.
        allocations = scope.Allocations();
        changes[i](*clone);
        changes[i](*copy.get());
        EXPECT_EQ(copy->GetBounds(), clone->GetBounds());
        EXPECT_EQ(copy->IsEmpty(), clone->IsEmpty());
        EXPECT_EQ(copy->IsRectangle(), clone->IsRectangle());
        for (const C2DRectangle& probe : probes) EXPECT_EQ(copy->GetBoundsInRect(probe), clone->GetBoundsInRect(probe));
        // A clone taken from the changed copy must carry the changes, not the source's shape.
        std::unique_ptr<ISimple2DRegion> again(copy->Clone());
        EXPECT_EQ(again->GetBounds(), clone->GetBounds());
      }
      if (region.IsRectangle()) {
        EXPECT_EQ(allocations, 0u);
      }
      // The changes went to the clone and the copy, so the source must still have the bounds of
      // its table row.
      EXPECT_EQ(region.GetBounds(), c.bounds);
    }
  }
  CSimple2DRegion two({0, 0, 0, 0});
  TwoSquares(two);
  EXPECT_FALSE(two.IsRectangle());
  // Only the first square lies within columns 0-19, so the region becomes a single rectangle
  // again.
  two.IntersectWithRect({0, 0, 20, 20});
  EXPECT_TRUE(two.IsRectangle());
}

}  // namespace
