/*
 * Computes with integer rectangles stored as an origin and a size, whose right and bottom edges
 * lie just outside. Sizes may be negative until Normalize flips them; Intersect and Subtract cut
 * negative results to 0.
 */
#include "core/geometry/C2DRectangle.h"

#include <algorithm>

namespace Orvel::Core {

using Geometry::ClampToInt;

// Both corners lie inside, hence the + 1: (2,3) and (5,3) give width 4 and height 1.
C2DRectangle::C2DRectangle(const C2DPoint& leftTop, const C2DPoint& rightBottom)
    : x(leftTop.x),
      y(leftTop.y),
      width(ClampToInt(std::int64_t{rightBottom.x} - leftTop.x + 1)),
      height(ClampToInt(std::int64_t{rightBottom.y} - leftTop.y + 1)) {}

void C2DRectangle::Normalize() {
  // The old origin becomes the exclusive right (bottom) edge.
  if (width < 0) {
    const std::int64_t right = x;
    x = ClampToInt(right + width);
    // Measured from the clamped x so that the old edge stays put: x 10 and width -4 give x 6 and
    // width 4.
    width = ClampToInt(right - x);
  }
  if (height < 0) {
    const std::int64_t bottom = y;
    y = ClampToInt(bottom + height);
    height = ClampToInt(bottom - y);
  }
}

bool C2DRectangle::Contains(const C2DPoint& p) const {
  return p.x >= x && p.x < GetRight() && p.y >= y && p.y < GetBottom();
}

C2DRectangle C2DRectangle::Intersect(const C2DRectangle& other) const {
  const int left = std::max(x, other.x);
  const int top = std::max(y, other.y);
  // Never more than either width, so it fits an int.
  const std::int64_t w = std::min(GetRight(), other.GetRight()) - left;
  const std::int64_t h = std::min(GetBottom(), other.GetBottom()) - top;
  return {left, top, ClampToInt(std::max<std::int64_t>(0, w)), ClampToInt(std::max<std::int64_t>(0, h))};
}

// The result must stay one rectangle, so b cuts only when it spans the full width or height and
// reaches an edge; a hole or a corner overlap changes nothing. With y 0 and height 10, a
// full-width b from 0 to 3 leaves y 3 and height 7.
void C2DRectangle::Subtract(const C2DRectangle& b) {
  const std::int64_t right = GetRight();
  const std::int64_t bottom = GetBottom();
  if (b.x <= x && b.GetRight() >= right) {
    if (b.y <= y) {
      const std::int64_t overlap = b.GetBottom() - y;
      if (overlap > 0) {
        y = ClampToInt(y + overlap);
        height = ClampToInt(height - overlap);
      }
    } else if (b.GetBottom() >= bottom) {
      const std::int64_t overlap = bottom - b.y;
      if (overlap > 0) height = ClampToInt(height - overlap);
    }
  } else if (b.y <= y && b.GetBottom() >= bottom) {
    if (b.x <= x) {
      const std::int64_t overlap = b.GetRight() - x;
      if (overlap > 0) {
        x = ClampToInt(x + overlap);
        width = ClampToInt(width - overlap);
      }
    } else if (b.GetRight() >= right) {
      const std::int64_t overlap = right - b.x;
      if (overlap > 0) width = ClampToInt(width - overlap);
    }
  }
  // A b reaching past the far edge can overlap by more than the size: height 10 minus 15 gives -5,
  // stored as 0.
  width = std::max(width, 0);
  height = std::max(height, 0);
}

}  // namespace Orvel::Core
