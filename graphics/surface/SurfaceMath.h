#pragma once
// Conversions the drawing surface shares between its files.
#include <cmath>
#include <cstdint>

#include "core/geometry/C2DPoint.h"

namespace Orvel::Graphics::SurfaceMath {

// A colour or alpha byte as a component: byte x (1/255 as float).
inline double Component(std::uint8_t byte) {
  return static_cast<double>(static_cast<float>(byte) * (1.0f / 255.0f));
}

// Truncated towards zero into the int range; NaN gives 0.
inline int TruncateToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int>(value);
}

}  // namespace Orvel::Graphics::SurfaceMath
