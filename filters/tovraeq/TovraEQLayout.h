#pragma once
// Sizes of the mono equalizer for one sample rate: frequency bins, kernel length, latency and the
// bins that the eight band gains sit on.

namespace PluginsFilters {

constexpr int kTovraEQBandCount = 8;
// Upper bound on the bin count, so that an absurd host rate cannot ask for a giant kernel.
constexpr int kTovraEQMaxBinCount = 4096;

struct CTovraEQLayout {
  double sampleRate = 0.0;
  int binCount = 0;      // n: bins of the designed spectrum, also the latency in samples
  int kernelLength = 0;  // L = 2n: taps, transform length and minimum history
  int latency = 0;
  int bandBins[kTovraEQBandCount] = {};
};

// The bin count for a sample rate: fs / (2 * 160 / k) rounded to a power of two, the upper one only when
// the raw count lies above three quarters of it. Positive finite rates too low for one bin get one bin;
// rates that would exceed kTovraEQMaxBinCount are capped.
int ComputeTovraEQBinCount(double sampleRate, int resolutionFactor);

// Fills `layout` for a sample rate. Returns false, leaving `layout` untouched, when the rate is not a
// positive finite number.
bool ComputeTovraEQLayout(double sampleRate, int resolutionFactor, CTovraEQLayout& layout);

}  // namespace PluginsFilters
