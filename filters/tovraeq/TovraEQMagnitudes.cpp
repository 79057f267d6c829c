#include "filters/tovraeq/TovraEQMagnitudes.h"

#include <cmath>

namespace PluginsFilters {

void CTovraEQBinPositions::Prepare(const int* bins, int n) {
  mBand.assign(n, 8);
  mSharp.assign(n, 0.0f);
  mSmooth.assign(n, 0.0f);
  const int last = kTovraEQBandCount - 1;
  int b = 0;
  for (; b < n && b < bins[0]; ++b) mBand[b] = 0;
  int j = 1;
  for (; b < n; ++b) {
    // Segments that end left of b have no bin of their own (coinciding band bins): skip them.
    while (j <= last && bins[j] < b) ++j;
    if (j > last) break;
    const int c = bins[j - 1];
    const int d = bins[j];
    // A zero-width segment would divide 0 by 0; its only bin takes the right band's gain.
    const float t = d == c ? 1.0f : static_cast<float>(b - c) / static_cast<float>(d - c);
    mBand[b] = j;
    mSharp[b] = t;
    mSmooth[b] = static_cast<float>((1.0 - std::cos(static_cast<double>(t * 3.1415927f))) * 0.5);
    if (b == d) ++j;
  }
  // Bins past the last band bin keep band 8.
}

void ComputeTovraEQMagnitudes(const float* values, const CTovraEQBinPositions& positions, float* m) {
  const float* g = values;  // g[j] is the gain of band j - 1
  const bool shapeNotch = values[9] > 0.5f;
  const float* position = values[10] >= 0.5f ? positions.mSharp.data() : positions.mSmooth.data();
  const int n = positions.GetBinCount();
  for (int b = 0; b < n; ++b) {
    const int j = positions.mBand[b];
    if (j == 0) {
      m[b] = g[1];
    } else if (j == 8) {
      m[b] = g[8];
    } else if (shapeNotch) {
      m[b] = g[j] + position[b] * (g[j + 1] - g[j]);
    } else {
      const float p = position[b];
      const float q = 1.0f - p;
      m[b] = static_cast<float>(std::pow(static_cast<double>(g[j]), static_cast<double>(q)) *
                                std::pow(static_cast<double>(g[j + 1]), static_cast<double>(p)));
    }
  }
}

}  // namespace PluginsFilters
