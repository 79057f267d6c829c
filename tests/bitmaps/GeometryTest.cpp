/*
 * Checks integer rectangle and point arithmetic, above all at the ends of the int range. A table
 * of rectangle cases is run by one loop that picks the operation from each row and compares the
 * outcome. Results that do not fit an int are expected to stop at the nearest limit instead of
 * wrapping round. Points get the same treatment in a test of their own.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/geometry/C2DRectangle.h"
#include "tests/bitmaps/GeometryPrinters.h"

namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DVector;

enum class Op { Contains, Corners, Normalize, Intersect, Subtract };

struct RectCase {
  const char* what;
  Op op;
  C2DRectangle a;
  C2DRectangle b;  // Contains and Corners read their points from b.x, b.y (and a.x, a.y)
  // Not read for Contains, whose answer is in inside.
  C2DRectangle expected;
  bool inside = false;
};

// Contains leaves out the right and bottom edges: x 2 with width 4 covers 2 to 5. Corners are both
// included, so 0 and 9 give width 10. A missed Intersect keeps the larger left and top and cuts a
// negative size to 0. Subtract trims only where the other rectangle spans a whole side; when it
// covers everything, the top moves to its bottom edge, -5 + 20 = 15, and the height becomes 0. In
// the last row that edge is INT_MIN + INT_MAX = -1.
const RectCase kRectCases[] = {
    {"last pixel inside", Op::Contains, {2, 3, 4, 5}, {5, 7, 0, 0}, {}, true},
    {"first pixel inside", Op::Contains, {2, 3, 4, 5}, {2, 3, 0, 0}, {}, true},
    {"right edge outside", Op::Contains, {2, 3, 4, 5}, {6, 3, 0, 0}, {}, false},
    {"bottom edge outside", Op::Contains, {2, 3, 4, 5}, {2, 8, 0, 0}, {}, false},
    {"left of it outside", Op::Contains, {2, 3, 4, 5}, {1, 3, 0, 0}, {}, false},
    {"zero width holds nothing", Op::Contains, {2, 3, 0, 5}, {2, 3, 0, 0}, {}, false},
    {"right edge past INT_MAX", Op::Contains, {INT_MAX - 1, 0, INT_MAX, 1}, {INT_MAX, 0, 0, 0}, {}, true},
    {"right edge at -1 from INT_MIN", Op::Contains, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-1, -1, 0, 0}, {}, false},

    {"equal corners", Op::Corners, {2, 3, 0, 0}, {2, 3, 0, 0}, {2, 3, 1, 1}},
    {"corners 0,0 and 9,4", Op::Corners, {0, 0, 0, 0}, {9, 4, 0, 0}, {0, 0, 10, 5}},
    {"corners across the int range", Op::Corners, {INT_MIN, 0, 0, 0}, {INT_MAX, 0, 0, 0}, {INT_MIN, 0, INT_MAX, 1}},

    {"negative size", Op::Normalize, {10, 10, -4, -6}, {}, {6, 4, 4, 6}},
    {"positive size unchanged", Op::Normalize, {1, 2, 3, 4}, {}, {1, 2, 3, 4}},
    {"left past INT_MIN", Op::Normalize, {INT_MIN, 0, -1, 1}, {}, {INT_MIN, 0, 0, 1}},
    {"INT_MIN sizes", Op::Normalize, {0, 0, INT_MIN, INT_MIN}, {}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},

    {"miss keeps the origin", Op::Intersect, {0, 0, 10, 10}, {20, 5, 5, 5}, {20, 5, 0, 5}},
    {"overlap", Op::Intersect, {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
    {"edges past INT_MAX", Op::Intersect, {INT_MAX - 5, 0, INT_MAX, 10}, {0, 0, INT_MAX, 10}, {INT_MAX - 5, 0, 5, 10}},
    {"whole int range",
     Op::Intersect,
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},

    {"covering: horizontal wins", Op::Subtract, {0, 0, 10, 10}, {-5, -5, 20, 20}, {0, 15, 10, 0}},
    {"bottom band", Op::Subtract, {0, 0, 10, 10}, {0, 8, 10, 5}, {0, 0, 10, 8}},
    {"top band", Op::Subtract, {0, 0, 10, 10}, {0, -2, 10, 4}, {0, 2, 10, 8}},
    {"right band", Op::Subtract, {0, 0, 10, 10}, {7, -1, 5, 12}, {0, 0, 7, 10}},
    {"left band", Op::Subtract, {0, 0, 10, 10}, {-2, -1, 5, 12}, {3, 0, 7, 10}},
    {"inside leaves it", Op::Subtract, {0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}},
    {"part of a side leaves it", Op::Subtract, {0, 0, 10, 10}, {-1, 8, 5, 5}, {0, 0, 10, 10}},
    {"touching nothing clears negatives", Op::Subtract, {0, 0, -3, 5}, {100, 100, 1, 1}, {0, 0, 0, 5}},
    {"top past INT_MAX", Op::Subtract, {0, INT_MAX - 1, 10, 1}, {0, INT_MAX - 1, 10, INT_MAX}, {0, INT_MAX, 10, 0}},
    {"overlap of INT_MAX",
     Op::Subtract,
     {INT_MIN, INT_MIN, 5, 5},
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     {INT_MIN, -1, 5, 0}},
};

TEST(Geometry, RectangleOperations) {
  for (const RectCase& c : kRectCases) {
    SCOPED_TRACE(c.what);
    // A copy, because Normalize and Subtract change the rectangle in place and the table is const.
    C2DRectangle r = c.a;
    switch (c.op) {
      case Op::Contains:
        EXPECT_EQ(r.Contains({c.b.x, c.b.y}), c.inside);
        // Contains yields no rectangle, so the comparison after the switch is skipped.
        continue;
      case Op::Corners:
        r = C2DRectangle(C2DPoint(c.a.x, c.a.y), C2DPoint(c.b.x, c.b.y));
        break;
      case Op::Normalize:
        r.Normalize();
        break;
      case Op::Intersect:
        r = c.a.Intersect(c.b);
        // Intersect must give the same result with its operands swapped.
        EXPECT_EQ(c.b.Intersect(c.a), c.expected);
        break;
      case Op::Subtract:
        r.Subtract(c.b);
        break;
    }
    EXPECT_EQ(r, c.expected);
  }
}

TEST(Geometry, PointArithmeticSaturates) {
  C2DPoint p(3, -4);
  p += C2DVector(10, 20);
  EXPECT_EQ(p, C2DPoint(13, 16));
  p.Negate();
  EXPECT_EQ(p, C2DPoint(-13, -16));
  p += C2DPoint(13, 16);
  EXPECT_EQ(p, C2DPoint(0, 0));

  C2DPoint far(INT_MAX - 1, INT_MIN + 1);
  far += C2DVector(5, -5);
  // INT_MAX - 1 + 5 and INT_MIN + 1 - 5 both pass the range and stop at its ends.
  EXPECT_EQ(far, C2DPoint(INT_MAX, INT_MIN));
  far.Negate();
  // INT_MIN has no positive counterpart in int, so its negation becomes INT_MAX, whereas INT_MAX
  // negates exactly.
  EXPECT_EQ(far, C2DPoint(-INT_MAX, INT_MAX));
}

}  // namespace
