// The peak meter's per-channel block work, eight samples of one channel at a time: the peak follower and the
// hold follower it drives (see TPeakEnvelopeFollower). A stretch whose samples cannot raise the envelope is
// released in closed form, the others step sample by sample. The functions run the kernel table's set
// (dsp/simd/SimdKernels.h); each set gives the same bits.
#pragma once

namespace Orvel::Audio::DSP::Algorithm {

constexpr int kMeterChunk = 8;

// One follower's settings with what a chunk of kMeterChunk release steps needs.
struct CMeterFollowerSettings {
  float release = 0;
  float attack = 0;
  int holdLength = 0;
  // release^kMeterChunk: what a chunk keeps of its starting envelope.
  double chunkRelease = 0;
  // Below chunkRelease by more than the rounding of kMeterChunk float steps: an input at most envelope ·
  // chunkFloor cannot rise within the chunk.
  float chunkFloor = 0;
  // (1 − release) · release^(kMeterChunk − 1 − j): the weight of input j in the chunk's last envelope.
  float weights[kMeterChunk] = {};
  // Below chunkFloor by enough that an input at most envelope · unstalledFloor lowers every float step by at
  // least 32 units in the last place: there the steps round to no drift and release in closed form too.
  float unstalledFloor = -1;
  // The same for two chunks.
  double pairRelease = 0;
  float pairFloor = 0;
  float pairUnstalledFloor = -1;
  float pairWeights[2 * kMeterChunk] = {};
  // release^(j + 1): what the envelope after input j keeps of the chunk's starting envelope.
  float powers[kMeterChunk] = {};
  // With no attack and no hold every step is e' = max(a, r·e + (1 − r)·a), which composes over a chunk.
  bool instantAttack = false;

  void Set(float releaseCoefficient, float attackCoefficient, int hold);
};

// The peak follower and the hold follower it drives.
struct CMeterSettings {
  CMeterFollowerSettings peak, hold;
  // Over a quiet chunk the held level's inputs are the peak's closed-form envelopes, so its release sum
  // Σ (1 − rh)·rh^(7−j)·e_j is e_0 · holdFromEnvelope + Σ a_k · holdFromInputs[k]; the same for two chunks.
  double holdFromEnvelope = 0;
  double holdPairFromEnvelope = 0;
  float holdFromInputs[kMeterChunk] = {};
  float holdPairFromInputs[2 * kMeterChunk] = {};
  // The releases the sums above were made for: they cost a few thousand powers, and every prepare sets them again.
  bool summed = false;
  float summedPeakRelease = 0;
  float summedHoldRelease = 0;

  void Set(float peakRelease, float peakAttack, int peakHold, float holdRelease, float holdAttack, int holdHold);
};

// One channel's followers; highest and loudest only ever rise.
struct CMeterChannel {
  float peak = 0;
  int peakCounter = 0;
  float hold = 0;
  int holdCounter = 0;
  // The highest peak envelope and the largest magnitude seen.
  float highest = 0;
  float loudest = 0;
};

// Meters count samples x[i·stride] of one channel. Allocates nothing.
using MeterChannelFn = void (*)(const CMeterSettings& settings, const float* x, long stride, int count,
                                CMeterChannel& channel);

void MeterChannelPortable(const CMeterSettings& settings, const float* x, long stride, int count,
                          CMeterChannel& channel);
#if defined(__x86_64__)
// Reached only through the kernel table, after the processor was found to run AVX2.
void MeterChannelAVX2(const CMeterSettings& settings, const float* x, long stride, int count, CMeterChannel& channel);
#endif

}  // namespace Orvel::Audio::DSP::Algorithm
