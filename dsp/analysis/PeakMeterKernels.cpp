#include "dsp/analysis/PeakMeterKernel.h"
#include "dsp/simd/SimdKernels.h"

#include <cmath>

namespace Orvel::Audio::DSP::Algorithm {

namespace {

// (1 − r)·r^(n − 1 − j) for j < n; returns r^n.
double ReleaseWeights(double r, int n, float* weights) {
  double power = 1;
  for (int j = n - 1; j >= 0; --j) {
    weights[j] = static_cast<float>((1 - r) * power);
    power *= r;
  }
  return power;
}

// A float release step keeps at least release·(1 − 2^-24)^3 of the envelope: a wide margin under r^n.
float Floor(double power) {
  return static_cast<float>(power * (1 - 1e-5));
}

// The floor less what keeps every float step at least 32 units in the last place.
float Unstalled(float floor, double r) {
  return r < 1 ? static_cast<float>(floor - std::ldexp(1.0, -18) / (1 - r)) : -1.0f;
}

// The held level's release sum over n quiet steps of the peak (release r) in terms of the peak's start and inputs.
double HoldFromPeak(double r, double rh, int n, float* fromInputs) {
  double fromEnvelope = 0;
  for (int j = 0; j < n; ++j) fromEnvelope += (1 - rh) * std::pow(rh, n - 1 - j) * std::pow(r, j + 1);
  for (int k = 0; k < n; ++k) {
    double sum = 0;
    for (int j = k; j < n; ++j) sum += (1 - rh) * std::pow(rh, n - 1 - j) * std::pow(r, j - k);
    fromInputs[k] = static_cast<float>((1 - r) * sum);
  }
  return fromEnvelope;
}

}  // namespace

void CMeterFollowerSettings::Set(float releaseCoefficient, float attackCoefficient, int hold) {
  release = releaseCoefficient;
  attack = attackCoefficient;
  holdLength = hold;
  chunkRelease = ReleaseWeights(release, kMeterChunk, weights);
  chunkFloor = Floor(chunkRelease);
  unstalledFloor = Unstalled(chunkFloor, release);
  pairRelease = ReleaseWeights(release, 2 * kMeterChunk, pairWeights);
  pairFloor = Floor(pairRelease);
  pairUnstalledFloor = Unstalled(pairFloor, release);
  double power = 1;
  for (float& p : powers) p = static_cast<float>(power *= release);
  instantAttack = attack == 0 && hold == 0;
}

void CMeterSettings::Set(float peakRelease, float peakAttack, int peakHold, float holdRelease, float holdAttack,
                         int holdHold) {
  peak.Set(peakRelease, peakAttack, peakHold);
  hold.Set(holdRelease, holdAttack, holdHold);
  if (summed && peakRelease == summedPeakRelease && holdRelease == summedHoldRelease) return;
  holdFromEnvelope = HoldFromPeak(peakRelease, holdRelease, kMeterChunk, holdFromInputs);
  holdPairFromEnvelope = HoldFromPeak(peakRelease, holdRelease, 2 * kMeterChunk, holdPairFromInputs);
  summed = true;
  summedPeakRelease = peakRelease;
  summedHoldRelease = holdRelease;
}

void MeterChannelPortable(const CMeterSettings& settings, const float* x, long stride, int count,
                          CMeterChannel& channel) {
  MeterBlock(settings, x, stride, count, channel);
}

}  // namespace Orvel::Audio::DSP::Algorithm
