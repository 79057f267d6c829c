#include "filters/tovraeq/TovraEQLayout.h"

#include <cmath>

namespace PluginsFilters {

namespace {

bool IsUsableRate(double sampleRate) {
  return std::isfinite(sampleRate) && sampleRate > 0.0;
}

// The bins are placed with the constant 160 whatever the resolution factor: the band positions do not
// move with the transform size.
void ComputeBandBins(double sampleRate, int kernelLength, int* bins) {
  for (int i = 0; i < kTovraEQBandCount; ++i) {
    const float scaled = static_cast<float>(static_cast<float>((1 << i) * kernelLength) * 160.0f);
    const double position = static_cast<double>(scaled) / sampleRate + 0.6;
    // position is positive and below 2^31 here: kernelLength is capped and the rate is at least 1e-300.
    int bin = position < 2147483647.0 ? static_cast<int>(position) - 1 : 2147483646;
    bins[i] = bin < 0 ? 0 : bin;
  }
  const int last = kTovraEQBandCount - 1;
  bins[last] -= (bins[last] - bins[last - 1]) / 2;
}

}  // namespace

int ComputeTovraEQBinCount(double sampleRate, int resolutionFactor) {
  if (!IsUsableRate(sampleRate)) return 0;
  const int k = resolutionFactor > 0 ? resolutionFactor : 1;
  const float base = static_cast<float>(160.0 / k);
  const double raw = sampleRate / static_cast<double>(static_cast<float>(2.0f * base));
  if (raw >= static_cast<double>(kTovraEQMaxBinCount)) return kTovraEQMaxBinCount;
  const int r = static_cast<int>(raw);
  if (r < 1) return 1;  // below one bin: keep a two-tap kernel rather than none
  if (r >= 2 && (r & (r - 1)) == 0) return r;
  int d = 2;
  while (d <= r) d <<= 1;
  return r > (d / 2 + d) / 2 ? d : d / 2;
}

bool ComputeTovraEQLayout(double sampleRate, int resolutionFactor, CTovraEQLayout& layout) {
  if (!IsUsableRate(sampleRate)) return false;
  CTovraEQLayout result;
  result.sampleRate = sampleRate;
  result.binCount = ComputeTovraEQBinCount(sampleRate, resolutionFactor);
  result.kernelLength = 2 * result.binCount;
  result.latency = result.binCount;
  ComputeBandBins(sampleRate, result.kernelLength, result.bandBins);
  layout = result;
  return true;
}

}  // namespace PluginsFilters
