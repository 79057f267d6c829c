#include "filters/tovraeq/TovraEQResponse.h"

#include <cmath>

namespace PluginsFilters {

void ComputeTovraEQResponsePoints(const float* magnitudes, int n, double* points) {
  if (n < 1) return;
  constexpr double kFloor = -60.0;
  points[0] = 0.0;
  for (int i = 0; i < n; ++i) {
    const double m = magnitudes[i];
    const double dB = m > 0.0 ? 20.0 * std::log10(m) : kFloor;  // also NaN
    points[i + 1] = dB > kFloor ? dB : kFloor;
  }
  points[n + 1] = points[n];
  points[n + 2] = points[n];
}

}  // namespace PluginsFilters
