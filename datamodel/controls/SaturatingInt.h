#pragma once
#include <climits>
#include <cmath>

namespace Orvel::DataModel::Controls {

// The integer part of x (truncated toward zero), limited to the int range; NaN gives 0. Values from infos,
// skins and hosts may be anything, and a plain conversion of an out-of-range double is undefined.
inline int SaturatingInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}

}  // namespace Orvel::DataModel::Controls
