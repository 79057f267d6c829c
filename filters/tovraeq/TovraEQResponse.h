#pragma once

namespace PluginsFilters {

// The response display's table from n magnitudes: n + 3 points in dB, point i + 1 for magnitude i
// (floored at -60 dB, and -60 for magnitudes that are not above 0), the last two repeating point n as
// guards for the spline, and point 0 at 0 dB.
void ComputeTovraEQResponsePoints(const float* magnitudes, int binCount, double* points);

}  // namespace PluginsFilters
