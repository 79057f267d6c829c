#include "dsp/analysis/PeakMeterKernel.h"
#include "dsp/simd/SimdKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>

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

// The held level's sums for one pair of releases (their bits).
struct CHoldSums {
  std::uint32_t peakRelease = 0;
  std::uint32_t holdRelease = 0;
  double fromEnvelope = 0;
  double pairFromEnvelope = 0;
  float fromInputs[kMeterChunk] = {};
  float pairFromInputs[2 * kMeterChunk] = {};
};

// The sums of the last few release pairs, kept per process: meters of instances made with the same settings at one
// rate take them rather than a few hundred powers each. Never waited for: while another meter holds the lock, or for a
// pair not kept, the sums are computed as before (the same bits either way). Allocates nothing.
class CHoldSumsCache {
 public:
  bool Find(std::uint32_t peakRelease, std::uint32_t holdRelease, CHoldSums& sums) {
    const std::unique_lock hold(m_lock, std::try_to_lock);
    if (!hold.owns_lock()) return false;
    for (int i = 0; i < m_count; ++i) {
      if (m_entries[i].peakRelease != peakRelease || m_entries[i].holdRelease != holdRelease) continue;
      sums = m_entries[i];
      return true;
    }
    return false;
  }
  void Keep(const CHoldSums& sums) {
    const std::unique_lock hold(m_lock, std::try_to_lock);
    if (!hold.owns_lock()) return;
    m_entries[m_next] = sums;
    m_next = (m_next + 1) % kSize;
    m_count = std::min(m_count + 1, kSize);
  }

 private:
  static constexpr int kSize = 4;
  std::mutex m_lock;
  CHoldSums m_entries[kSize] = {};
  int m_count = 0;
  int m_next = 0;
};

constinit CHoldSumsCache gHoldSums;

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
  CHoldSums sums;
  sums.peakRelease = std::bit_cast<std::uint32_t>(peakRelease);
  sums.holdRelease = std::bit_cast<std::uint32_t>(holdRelease);
  if (!gHoldSums.Find(sums.peakRelease, sums.holdRelease, sums)) {
    sums.fromEnvelope = HoldFromPeak(peakRelease, holdRelease, kMeterChunk, sums.fromInputs);
    sums.pairFromEnvelope = HoldFromPeak(peakRelease, holdRelease, 2 * kMeterChunk, sums.pairFromInputs);
    gHoldSums.Keep(sums);
  }
  holdFromEnvelope = sums.fromEnvelope;
  holdPairFromEnvelope = sums.pairFromEnvelope;
  std::copy(std::begin(sums.fromInputs), std::end(sums.fromInputs), holdFromInputs);
  std::copy(std::begin(sums.pairFromInputs), std::end(sums.pairFromInputs), holdPairFromInputs);
  summed = true;
  summedPeakRelease = peakRelease;
  summedHoldRelease = holdRelease;
}

void MeterChannelPortable(const CMeterSettings& settings, const float* x, long stride, int count,
                          CMeterChannel& channel) {
  MeterBlock(settings, x, stride, count, channel);
}

}  // namespace Orvel::Audio::DSP::Algorithm
