// The meter kernel's body, shared by PeakMeterKernels.cpp and PeakMeterKernelsAVX2.cpp: each includes it once and
// builds it with its own flags (unnamed namespace: one copy per instruction set). Only vector operations that
// round alike on every set, in a fixed order, so every set gives the same bits.
#pragma once

#include "dsp/analysis/PeakMeterKernels.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// The vectors pass only between inlined functions of one file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace Orvel::Audio::DSP::Algorithm {
namespace {

using V8 = float __attribute__((vector_size(32)));
using V8i = std::int32_t __attribute__((vector_size(32)));

static_assert(kMeterChunk == 8);

[[gnu::always_inline]] inline bool AllLanes(V8i mask) {
#if defined(__AVX__)
  return _mm256_movemask_ps(reinterpret_cast<__m256>(mask)) == 0xff;
#elif defined(__SSE2__)
  const auto both = __builtin_shufflevector(mask, mask, 0, 1, 2, 3) & __builtin_shufflevector(mask, mask, 4, 5, 6, 7);
  return _mm_movemask_ps(reinterpret_cast<__m128>(both)) == 0xf;
#else
  std::int32_t all = -1;
  for (int k = 0; k < kMeterChunk; ++k) all &= mask[k];
  return all != 0;
#endif
}

[[gnu::always_inline]] inline V8 Splat(float value) {
  return V8{} + value;
}

// Sum of the eight lanes, always in the same order.
[[gnu::always_inline]] inline float Sum(V8 v) {
  using V4 = float __attribute__((vector_size(16)));
  const V4 four = __builtin_shufflevector(v, v, 0, 1, 2, 3) + __builtin_shufflevector(v, v, 4, 5, 6, 7);
  return (four[0] + four[2]) + (four[1] + four[3]);
}

[[gnu::always_inline]] inline float Largest(V8 v) {
  float m = v[0];
  for (int k = 1; k < kMeterChunk; ++k) m = v[k] > m ? v[k] : m;
  return m;
}

// TPeakEnvelopeFollower::Advance: the same arithmetic in the same order.
struct CStep {
  float envelope;
  int counter;

  [[gnu::always_inline]] float Advance(const CMeterFollowerSettings& s, float a) {
    const float e = envelope;
    const bool rise = a > e;
    const bool held = !rise && counter < s.holdLength;
    float next = (e - a) * (rise ? s.attack : s.release) + a;
    next = held ? e : next;
    counter = rise ? 0 : counter + (held ? 1 : 0);
    envelope = next >= std::numeric_limits<float>::min() ? next : 0.0f;
    return envelope;
  }
};

template <bool kUnitStride>
[[gnu::always_inline]] inline V8 LoadMagnitudes(const float* x, long stride) {
  V8 v;
  if constexpr (kUnitStride) {
    std::memcpy(&v, x, sizeof v);
  } else {
    for (int k = 0; k < kMeterChunk; ++k) v[k] = x[k * stride];
  }
  return reinterpret_cast<V8>(reinterpret_cast<V8i>(v) & 0x7fffffff);
}

template <bool kUnitStride>
void MeterRun(const CMeterSettings& settings, const float* x, long stride, int count, CMeterChannel& channel) {
  const CMeterFollowerSettings& ps = settings.peak;
  const CMeterFollowerSettings& hs = settings.hold;
  V8 weights;
  std::memcpy(&weights, ps.weights, sizeof weights);
  // A run of quiet chunks carries the envelope in double: a float rounding, the same in every chunk of a long
  // release, would add up.
  double envelope = channel.peak;
  CStep peak{channel.peak, channel.peakCounter};
  CStep hold{channel.hold, channel.holdCounter};
  float highest = channel.highest;
  V8 loudest{};
  long i = 0;
  for (; i + kMeterChunk <= count; i += kMeterChunk) {
    const V8 a = LoadMagnitudes<kUnitStride>(x + i * stride, stride);
    loudest = a > loudest ? a : loudest;  // a NaN leaves the loudest
    const float e = static_cast<float>(envelope);
    // The hold follower only counts while no envelope of the chunk can rise above it (they start at e and fall).
    const bool holdCounts = e <= hold.envelope && hold.counter <= hs.holdLength - kMeterChunk;
    if (holdCounts && peak.counter >= ps.holdLength) {
      // No input rises (NaN never passes) and the envelope stays normal and finite, or everything is silent:
      // released in closed form, e_8 = r^8·e_0 + Σ (1 − r)·r^(7−j)·a_j.
      const float threshold = e * ps.chunkFloor;
      const bool normal =
          threshold >= 2 * std::numeric_limits<float>::min() && threshold <= std::numeric_limits<float>::max();
      if ((normal || e == 0) && AllLanes(a <= Splat(threshold))) {
        // The envelope only falls over the chunk: its first value is its highest.
        if (e > highest) {
          const float first = (e - a[0]) * ps.release + a[0];
          highest = first > highest ? first : highest;
        }
        envelope = ps.chunkRelease * envelope + static_cast<double>(Sum(a * weights));
        hold.counter += kMeterChunk;
        continue;
      }
    } else if (holdCounts && peak.counter <= ps.holdLength - kMeterChunk && AllLanes(a <= Splat(e))) {
      // Both followers hold the whole chunk.
      highest = e > highest ? e : highest;
      peak.counter += kMeterChunk;
      hold.counter += kMeterChunk;
      continue;
    }
    peak.envelope = e;
    for (int j = 0; j < kMeterChunk; ++j) {
      const float next = peak.Advance(ps, a[j]);
      highest = next > highest ? next : highest;
      hold.Advance(hs, next);
    }
    envelope = peak.envelope;
  }
  peak.envelope = static_cast<float>(envelope);
  float loud = Largest(loudest);
  for (; i < count; ++i) {
    const float a = std::fabs(x[i * stride]);
    loud = a > loud ? a : loud;
    const float next = peak.Advance(ps, a);
    highest = next > highest ? next : highest;
    hold.Advance(hs, next);
  }
  channel.peak = peak.envelope;
  channel.peakCounter = peak.counter;
  channel.hold = hold.envelope;
  channel.holdCounter = hold.counter;
  channel.highest = highest;
  channel.loudest = loud > channel.loudest ? loud : channel.loudest;
}

void MeterBlock(const CMeterSettings& settings, const float* x, long stride, int count, CMeterChannel& channel) {
  if (stride == 1)
    MeterRun<true>(settings, x, 1, count, channel);
  else
    MeterRun<false>(settings, x, stride, count, channel);
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm
