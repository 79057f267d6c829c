#pragma once
// An origin (left-top corner) and a size. Right and bottom are exclusive edges and are computed in
// 64 bits, so a rectangle near the ends of the int range never overflows; results that have to be
// stored back saturate to the int range.
#include <cstdint>

#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DSize.h"

namespace Orvel::Core {

class C2DRectangle {
 public:
  constexpr C2DRectangle() = default;
  constexpr C2DRectangle(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
  constexpr C2DRectangle(const C2DPoint& origin, const C2DSize& size)
      : x(origin.x), y(origin.y), width(size.width), height(size.height) {}
  // Inclusive corners: the left-top and the right-bottom pixel; equal corners give 1 x 1.
  C2DRectangle(const C2DPoint& leftTop, const C2DPoint& rightBottom);

  constexpr C2DPoint GetOrigin() const { return {x, y}; }
  constexpr C2DSize GetSize() const { return {width, height}; }
  constexpr std::int64_t GetRight() const { return std::int64_t{x} + width; }
  constexpr std::int64_t GetBottom() const { return std::int64_t{y} + height; }
  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }

  constexpr bool operator==(const C2DRectangle&) const = default;

  // A negative width or height is turned into a positive one over the same columns or rows.
  void Normalize();
  // Half-open: the right and bottom edges are outside.
  bool Contains(const C2DPoint& p) const;
  // Origin at the larger left and top; only the size is clamped to 0 when they miss.
  C2DRectangle Intersect(const C2DRectangle& other) const;
  // Removes other only where it covers a whole side, so the rest is still one rectangle.
  void Subtract(const C2DRectangle& other);

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

}  // namespace Orvel::Core
