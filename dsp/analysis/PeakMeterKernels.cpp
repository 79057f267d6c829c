#include "dsp/analysis/PeakMeterKernel.h"
#include "dsp/simd/SimdKernels.h"

#include <cmath>

namespace Orvel::Audio::DSP::Algorithm {

void CMeterFollowerSettings::Set(float releaseCoefficient, float attackCoefficient, int hold) {
  release = releaseCoefficient;
  attack = attackCoefficient;
  holdLength = hold;
  double power = 1;
  for (int j = kMeterChunk - 1; j >= 0; --j) {
    weights[j] = static_cast<float>((1.0 - release) * power);
    power *= release;
  }
  chunkRelease = power;
  power = 1;
  for (int j = 2 * kMeterChunk - 1; j >= 0; --j) {
    pairWeights[j] = static_cast<float>((1.0 - release) * power);
    power *= release;
  }
  pairRelease = power;
  pairFloor = static_cast<float>(power * (1 - 1e-5));
  power = 1;
  for (float& p : powers) p = static_cast<float>(power *= release);
  instantAttack = attack == 0 && hold == 0;
  // A float release step keeps at least release·(1 − 2^-24)^3 of the envelope; a wide margin over that.
  chunkFloor = static_cast<float>(power * (1 - 1e-5));
  unstalledFloor = release < 1 ? static_cast<float>(chunkFloor - std::ldexp(1.0, -18) / (1.0 - release)) : -1.0f;
}

void MeterChannelPortable(const CMeterSettings& settings, const float* x, long stride, int count,
                          CMeterChannel& channel) {
  MeterBlock(settings, x, stride, count, channel);
}

void MeterChannel(const CMeterSettings& settings, const float* x, long stride, int count, CMeterChannel& channel) {
  BestSimdKernels().meterChannel(settings, x, stride, count, channel);
}

}  // namespace Orvel::Audio::DSP::Algorithm
