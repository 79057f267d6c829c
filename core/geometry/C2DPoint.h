#pragma once
// Positions and displacements in whole pixels; x grows to the right, y downwards.
#include <cstdint>

namespace Orvel::Core {

namespace Geometry {
// Every sum of two coordinates is formed in 64 bits and brought back into the int range, so extreme
// values from skins or layouts saturate instead of wrapping.
constexpr int ClampToInt(std::int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}
}  // namespace Geometry

class C2DVector {
 public:
  constexpr C2DVector() = default;
  constexpr C2DVector(int x, int y) : x(x), y(y) {}

  constexpr int GetX() const { return x; }
  constexpr int GetY() const { return y; }
  constexpr void SetX(int value) { x = value; }
  constexpr void SetY(int value) { y = value; }

  constexpr bool operator==(const C2DVector&) const = default;

  int x = 0;
  int y = 0;
};

class C2DPoint {
 public:
  constexpr C2DPoint() = default;
  constexpr C2DPoint(int x, int y) : x(x), y(y) {}

  constexpr int GetX() const { return x; }
  constexpr int GetY() const { return y; }

  constexpr bool operator==(const C2DPoint&) const = default;

  constexpr C2DPoint& operator+=(const C2DVector& delta) {
    x = Geometry::ClampToInt(std::int64_t{x} + delta.x);
    y = Geometry::ClampToInt(std::int64_t{y} + delta.y);
    return *this;
  }
  constexpr C2DPoint& operator+=(const C2DPoint& delta) { return *this += C2DVector(delta.x, delta.y); }

  // Turns an offset into its inverse; the int minimum becomes the maximum.
  constexpr void Negate() {
    x = Geometry::ClampToInt(-std::int64_t{x});
    y = Geometry::ClampToInt(-std::int64_t{y});
  }

  int x = 0;
  int y = 0;
};

// Vertices of poly-lines handed to drawing surfaces.
class C2DFloatPoint {
 public:
  constexpr C2DFloatPoint() = default;
  constexpr C2DFloatPoint(float x, float y) : x(x), y(y) {}

  constexpr bool operator==(const C2DFloatPoint&) const = default;

  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace Orvel::Core
