#pragma once
// The non-finite values the tests feed everywhere, defined once so that test sources can share a batch.
#include <limits>

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
