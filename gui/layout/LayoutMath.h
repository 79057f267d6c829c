#pragma once
// Layout arithmetic. Skins are untrusted: ratios, flex values, margins and spacings may be huge or
// not numbers at all. Every sum is formed in 64 bits and every float product is brought back into
// the int range, so no conversion is ever undefined.
#include <cmath>
#include <cstdint>

#include "core/geometry/C2DPoint.h"

namespace Orvel::Layout::Math {

using Core::Geometry::ClampToInt;

inline int Add(int a, int b) {
  return ClampToInt(std::int64_t{a} + b);
}
inline int Sub(int a, int b) {
  return ClampToInt(std::int64_t{a} - b);
}
inline int Twice(int a) {
  return ClampToInt(std::int64_t{a} * 2);
}

// A double that fits neither end of int saturates; not a number gives 0.
inline int Saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int>(v);
}

// Rounded half away from zero, from the float value in double precision.
inline int Round(double v) {
  return Saturate(v >= 0 ? v + 0.5 : v - 0.5);
}

// Truncated toward zero, the product formed in float as the arrangement defines it.
inline int TruncProduct(int extent, float ratio) {
  return Saturate(static_cast<double>(static_cast<float>(extent) * ratio));
}

// A ratio that is not finite counts as absent: the child keeps its natural size.
inline bool HasRatio(float ratio) {
  return std::isfinite(ratio) && ratio >= 0.0f;
}

// A flex that is not finite counts as 0: the child keeps its natural size.
inline float Flex(float flex) {
  return std::isfinite(flex) ? flex : 0.0f;
}

inline Core::C2DPoint Offset(Core::C2DPoint p, int dx, int dy) {
  p += Core::C2DVector(dx, dy);
  return p;
}

}  // namespace Orvel::Layout::Math
