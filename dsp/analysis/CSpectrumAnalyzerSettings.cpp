/*
 * Converts user-facing parameter values into per-sample and linear settings for the analyzer
 * cores. Compute clamps the values first, then derives the frame size through AnalysisSize, and
 * from that size the number of overlapping frames.
 */
#include "dsp/analysis/CSpectrumAnalyzerSettings.h"

#include <algorithm>
#include <cmath>

namespace Orvel::Audio::DSP::Filters {
namespace {

constexpr double kAnalyzerMin[CSpectrumAnalyzerSettings::kParamCount] = {1, 0, 0, 0, 0, -120, 0};
constexpr double kAnalyzerMax[CSpectrumAnalyzerSettings::kParamCount] = {10, 200, 5000, 5000, 60, 0, 100};

// NaN fails the comparison and infinity fails isfinite, so divisions by an accepted rate are well
// defined.
bool IsValidRate(double sampleRate) {
  return sampleRate > 0 && std::isfinite(sampleRate);
}

}  // namespace

int CSpectrumAnalyzerSettings::AnalysisSize(double precision, double sampleRate) {
  if (!IsValidRate(sampleRate)) return 2;
  // The cast drops fractions, so precision 7.9 counts as 7; NaN counts as the lowest precision.
  const int steps = static_cast<int>(std::isnan(precision)
                                         ? kAnalyzerMin[kPrecision]
                                         : std::clamp(precision, kAnalyzerMin[kPrecision], kAnalyzerMax[kPrecision]));
  // Capped well above any real rate (16384 at 44.1 kHz and precision 10) so the integer stays sane.
  const double scaled = std::min((1.0 / 44100) * sampleRate * std::ldexp(1.0, steps + 4) + 0.5, double(1 << 22));
  const int f = static_cast<int>(scaled);
  if (f < 2) return 2;
  // A power of two shares no bit with its predecessor and is returned as it is.
  if ((f & (f - 1)) == 0) return f;
  int above = 2;
  while (above <= f) above *= 2;
  const int below = above / 2;
  // At 48 kHz and precision 7, f is 2229, between 2048 and 4096; it is not above the midpoint
  // 3072, so the result is 2048.
  return f > (below + above) / 2 ? above : below;
}

bool CSpectrumAnalyzerSettings::Compute(const double* values, double sampleRate) {
  if (values == nullptr || !IsValidRate(sampleRate)) return false;
  double v[kParamCount];
  for (int i = 0; i < kParamCount; ++i)
    v[i] = std::isnan(values[i]) ? kAnalyzerMin[i] : std::clamp(values[i], kAnalyzerMin[i], kAnalyzerMax[i]);
  const double fs = sampleRate;

  size = AnalysisSize(v[kPrecision], fs);
  releaseSamples = v[kRelease] * 0.001 * fs;
  attackSamples = v[kAttack] * 0.001 * fs;
  // About `speed` transforms per second once the frames overlap.
  const double speed = v[kSpeed] * 0.095 + 1;
  // At 44.1 kHz, speed 100 gives 10.5 transforms per second: size 16384 needs 3.9 frames, rounded
  // to 4, while size 2048 needs 0.49 and is raised to 1.
  frames = static_cast<int>(std::min(0.5 + std::max(1.0, size * speed / fs), 1e6));
  maximumFall = v[kPeakReset] / fs;
  // Doubling the dB value squares the amplitude into power: -120 dB gives 1e-12.
  absoluteThreshold = std::pow(10.0, 0.05 * (2 * v[kAbsThreshold]));
  relativeThreshold = 0.01 * v[kRelThreshold];
  return true;
}

}  // namespace Orvel::Audio::DSP::Filters
