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
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace Orvel::Audio::DSP::Algorithm {
namespace {

using V4 = float __attribute__((vector_size(16)));
using V4i = std::int32_t __attribute__((vector_size(16)));

static_assert(kMeterChunk == 8);

#if defined(__AVX__)
using V8 = float __attribute__((vector_size(32)));
using V8i = std::int32_t __attribute__((vector_size(32)));

[[gnu::always_inline]] inline V4 Low(V8 v) {
  return __builtin_shufflevector(v, v, 0, 1, 2, 3);
}
[[gnu::always_inline]] inline V4 High(V8 v) {
  return __builtin_shufflevector(v, v, 4, 5, 6, 7);
}

[[gnu::always_inline]] inline bool AllLanes(V8i mask) {
  return _mm256_movemask_ps(reinterpret_cast<__m256>(mask)) == 0xff;
}

[[gnu::always_inline]] inline V8 Splat(float value) {
  return reinterpret_cast<V8>(_mm256_set1_ps(value));
}

[[gnu::always_inline]] inline V8 Magnitudes(V8 v) {
  return reinterpret_cast<V8>(reinterpret_cast<V8i>(v) & 0x7fffffff);
}

[[gnu::always_inline]] inline V8 Max(V8 x, V8 y) {
  return x > y ? x : y;
}

// The lanes moved up by `shift`, zeros coming in.
template <int kShift>
[[gnu::always_inline]] inline V8 Later(V8 v) {
  const V8 zero{};
  if constexpr (kShift == 1) return __builtin_shufflevector(zero, v, 0, 8, 9, 10, 11, 12, 13, 14);
  if constexpr (kShift == 2) return __builtin_shufflevector(zero, v, 0, 1, 8, 9, 10, 11, 12, 13);
  if constexpr (kShift == 4) return __builtin_shufflevector(zero, v, 0, 1, 2, 3, 8, 9, 10, 11);
}
#else
// Where the registers hold four lanes, eight go as two halves: a wider vector type would be taken apart lane by
// lane through the stack. The lanes see the same operations in the same order as in one wide register.
struct V8i {
  V4i low, high;
};
struct V8 {
  V4 low, high;
  float operator[](int k) const { return k < 4 ? low[k] : high[k - 4]; }
};

[[gnu::always_inline]] inline V8 operator+(V8 x, V8 y) {
  return {x.low + y.low, x.high + y.high};
}
[[gnu::always_inline]] inline V8 operator-(V8 x, V8 y) {
  return {x.low - y.low, x.high - y.high};
}
[[gnu::always_inline]] inline V8 operator*(V8 x, V8 y) {
  return {x.low * y.low, x.high * y.high};
}
[[gnu::always_inline]] inline V8i operator<=(V8 x, V8 y) {
  return {x.low <= y.low, x.high <= y.high};
}
[[gnu::always_inline]] inline V8i operator>=(V8 x, V8 y) {
  return {x.low >= y.low, x.high >= y.high};
}
[[gnu::always_inline]] inline V8i operator&(V8i x, V8i y) {
  return {x.low & y.low, x.high & y.high};
}

[[gnu::always_inline]] inline V4 Low(V8 v) {
  return v.low;
}
[[gnu::always_inline]] inline V4 High(V8 v) {
  return v.high;
}

[[gnu::always_inline]] inline bool AllLanes(V8i mask) {
  const V4i both = mask.low & mask.high;
#if defined(__SSE2__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(both)) == 0xf;
#else
  return (both[0] & both[1] & both[2] & both[3]) != 0;
#endif
}

[[gnu::always_inline]] inline V8 Splat(float value) {
#if defined(__SSE2__)
  const V4 four = _mm_set1_ps(value);
#else
  const V4 four{value, value, value, value};
#endif
  return {four, four};
}

[[gnu::always_inline]] inline V8 Magnitudes(V8 v) {
  return {reinterpret_cast<V4>(reinterpret_cast<V4i>(v.low) & 0x7fffffff),
          reinterpret_cast<V4>(reinterpret_cast<V4i>(v.high) & 0x7fffffff)};
}

[[gnu::always_inline]] inline V8 Max(V8 x, V8 y) {
  return {x.low > y.low ? x.low : y.low, x.high > y.high ? x.high : y.high};
}

template <int kShift>
[[gnu::always_inline]] inline V8 Later(V8 v) {
  const V4 zero{};
  if constexpr (kShift == 1)
    return {__builtin_shufflevector(zero, v.low, 0, 4, 5, 6), __builtin_shufflevector(v.low, v.high, 3, 4, 5, 6)};
  if constexpr (kShift == 2)
    return {__builtin_shufflevector(zero, v.low, 0, 1, 4, 5), __builtin_shufflevector(v.low, v.high, 2, 3, 4, 5)};
  if constexpr (kShift == 4) return {zero, v.low};
}
#endif

// Sum of the eight lanes, always in the same order.
[[gnu::always_inline]] inline float Sum(V8 v) {
  const V4 four = Low(v) + High(v);
  return (four[0] + four[2]) + (four[1] + four[3]);
}

// The largest lane of lanes that hold no NaN.
[[gnu::always_inline]] inline float Largest(V8 v) {
  const V4 low = Low(v);
  const V4 high = High(v);
  const V4 four = low > high ? low : high;
  const V4 swapped = __builtin_shufflevector(four, four, 2, 3, 0, 1);
  const V4 two = four > swapped ? four : swapped;
  return two[0] > two[1] ? two[0] : two[1];
}

// Eight lanes from memory. The halves of the four-lane form load one by one: a copy of the whole pair would go
// through the stack.
[[gnu::always_inline]] inline void Load8(V8& v, const float* p) {
#if defined(__AVX__)
  std::memcpy(&v, p, sizeof v);
#else
  std::memcpy(&v.low, p, sizeof v.low);
  std::memcpy(&v.high, p + 4, sizeof v.high);
#endif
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

  // Advance over a chunk of normal, finite inputs v past the hold, without attack: the steps release until an
  // input rises above the envelope, which then holds the largest input from there on. The same bits as eight
  // Advance calls, with only the release's own operations on the chain from one step to the next. False (and
  // nothing done) where that does not apply.
  [[gnu::always_inline]] bool ReleaseThenHold(const CMeterFollowerSettings& s, V8 v) {
    const float e0 = envelope;
    if (counter < s.holdLength || s.holdLength < kMeterChunk || s.attack != 0.0f ||
        !(e0 >= std::numeric_limits<float>::min() && e0 <= std::numeric_limits<float>::max()) ||
        !AllLanes((v >= Splat(std::numeric_limits<float>::min())) & (v <= Splat(std::numeric_limits<float>::max()))))
      return false;
    float e = e0;
    int j = 0;
    // Each release lands between its input and the envelope: normal, never flushed.
    for (; j < kMeterChunk && !(v[j] > e); ++j) e = (e - v[j]) * s.release + v[j];
    if (j < kMeterChunk) {
      // A rise takes the input as it is and restarts the count, which the rest of the chunk cannot complete.
      int at = j;
      for (int k = j + 1; k < kMeterChunk; ++k) at = v[k] > v[at] ? k : at;
      e = v[at];
      counter = kMeterChunk - 1 - at;
    }
    envelope = e;
    return true;
  }
};

template <bool kUnitStride>
[[gnu::always_inline]] inline V8 LoadMagnitudes(const float* x, long stride) {
  V8 v;
  if constexpr (kUnitStride) {
    Load8(v, x);
  } else {
    float lanes[kMeterChunk];
    for (int k = 0; k < kMeterChunk; ++k) lanes[k] = x[k * stride];
    Load8(v, lanes);
  }
  return Magnitudes(v);
}

// The composition of the chunk's first j + 1 steps, e -> max(c_j, r^(j+1)·e + d_j), for every j at once: step j
// alone is (a_j, (1 − r)·a_j), and two stretches compose into one in three doublings. With instant attack and
// no hold, c_j are the envelopes after a rise within the chunk, d_j the releases of its inputs.
struct CChunkSteps {
  V8 c, d;

  [[gnu::always_inline]] CChunkSteps(const CMeterFollowerSettings& s, V8 a) : c(a), d(a * Splat(s.weights[7])) {
    Double<1>(s.release);
    Double<2>(s.powers[1]);
    Double<4>(s.powers[3]);
  }

  template <int kShift>
  [[gnu::always_inline]] void Double(float power) {
    const V8 p = Splat(power);
    c = Max(c, p * Later<kShift>(c) + d);
    d = p * Later<kShift>(d) + d;
  }

  // The envelopes after each input from the starting envelope e.
  [[gnu::always_inline]] V8 Envelopes(const CMeterFollowerSettings& s, float e) const {
    V8 powers;
    Load8(powers, s.powers);
    return Max(c, powers * Splat(e) + d);
  }
};

template <bool kUnitStride>
void MeterRun(const CMeterSettings& settings, const float* x, long stride, int count, CMeterChannel& channel) {
  const CMeterFollowerSettings& ps = settings.peak;
  const CMeterFollowerSettings& hs = settings.hold;
  V8 weights, holdWeights, holdFromInputs, holdPairFromInputs[2];
  Load8(weights, ps.weights);
  Load8(holdWeights, hs.weights);
  Load8(holdFromInputs, settings.holdFromInputs);
  Load8(holdPairFromInputs[0], settings.holdPairFromInputs);
  Load8(holdPairFromInputs[1], settings.holdPairFromInputs + kMeterChunk);
  // A run of chunks carries the envelope in double: a float rounding, the same in every chunk of a long
  // release, would add up.
  double envelope = channel.peak;
  CStep peak{channel.peak, channel.peakCounter};
  CStep hold{channel.hold, channel.holdCounter};
  float highest = channel.highest;
  V8 loudest{};
  // The held level past its hold, normal, and far enough above inputs at most `top` that its steps cannot stall.
  const auto holdFalls = [&](float unstalledFloor, float floor, float top) {
    const float h = hold.envelope;
    const float lowest = h * floor;
    return hold.counter >= hs.holdLength && top <= h * unstalledFloor &&
           lowest >= 2 * std::numeric_limits<float>::min() && lowest <= std::numeric_limits<float>::max();
  };
  const auto chunk = [&](V8 a) __attribute__((always_inline)) {
    loudest = Max(a, loudest);  // a NaN leaves the loudest
    const float e = static_cast<float>(envelope);
    const float threshold = e * ps.chunkFloor;
    // The envelope stays normal and finite over the chunk.
    const bool normal =
        threshold >= 2 * std::numeric_limits<float>::min() && threshold <= std::numeric_limits<float>::max();
    // The envelopes of the chunk (held ones unless worked out) and a bound on them.
    V8 envelopes = Splat(e);
    bool released = false;
    float top;
    if (peak.counter >= ps.holdLength && (normal || e == 0) && AllLanes(a <= Splat(threshold))) {
      // No input rises (NaN never passes), or everything is silent: released in closed form,
      // e_8 = r^8·e_0 + Σ (1 − r)·r^(7−j)·a_j. The envelope only falls: its first value is its highest.
      top = e;
      if (e > highest) {
        const float first = (e - a[0]) * ps.release + a[0];
        highest = first > highest ? first : highest;
      }
      released = true;
      envelope = ps.chunkRelease * envelope + static_cast<double>(Sum(a * weights));
    } else if (peak.counter <= ps.holdLength - kMeterChunk && AllLanes(a <= Splat(e))) {
      // Held the whole chunk.
      top = e;
      highest = e > highest ? e : highest;
      peak.counter += kMeterChunk;
    } else if (ps.instantAttack && normal && AllLanes(a <= Splat(std::numeric_limits<float>::max()))) {
      // Rises within the chunk, composed.
      const CChunkSteps steps(ps, a);
      envelopes = steps.Envelopes(ps, e);
      top = Largest(envelopes);
      highest = top > highest ? top : highest;
      const double fallen = ps.chunkRelease * envelope + static_cast<double>(steps.d[kMeterChunk - 1]);
      const double risen = steps.c[kMeterChunk - 1];
      envelope = risen > fallen ? risen : fallen;
    } else {
      peak.envelope = e;
      for (int j = 0; j < kMeterChunk; ++j) {
        const float next = peak.Advance(ps, a[j]);
        highest = next > highest ? next : highest;
        hold.Advance(hs, next);
      }
      envelope = peak.envelope;
      return;
    }
    // The hold follower only counts while no envelope of the chunk rises above it.
    if (top <= hold.envelope && hold.counter <= hs.holdLength - kMeterChunk) {
      hold.counter += kMeterChunk;
    } else if (holdFalls(hs.unstalledFloor, hs.chunkFloor, top)) {
      // Past its hold, far enough above every input and normal: the held level releases in closed form too.
      const double sum = released ? e * settings.holdFromEnvelope + static_cast<double>(Sum(a * holdFromInputs))
                                  : static_cast<double>(Sum(envelopes * holdWeights));
      hold.envelope = static_cast<float>(hs.chunkRelease * hold.envelope + sum);
    } else {
      if (released) envelopes = CChunkSteps(ps, a).Envelopes(ps, e);
      if (!hold.ReleaseThenHold(hs, envelopes))
        for (int j = 0; j < kMeterChunk; ++j) hold.Advance(hs, envelopes[j]);
    }
  };
  V8 pairWeights[2];
  Load8(pairWeights[0], ps.pairWeights);
  Load8(pairWeights[1], ps.pairWeights + kMeterChunk);
  long i = 0;
  for (; i + 2 * kMeterChunk <= count; i += 2 * kMeterChunk) {
    const V8 a0 = LoadMagnitudes<kUnitStride>(x + i * stride, stride);
    const V8 a1 = LoadMagnitudes<kUnitStride>(x + (i + kMeterChunk) * stride, stride);
    // Two quiet chunks while the hold follower counts or falls on its own: one closed-form release over both.
    const float e = static_cast<float>(envelope);
    const float threshold = e * ps.pairFloor;
    const bool normal =
        threshold >= 2 * std::numeric_limits<float>::min() && threshold <= std::numeric_limits<float>::max();
    if (peak.counter >= ps.holdLength && (normal || e == 0) &&
        AllLanes((a0 <= Splat(threshold)) & (a1 <= Splat(threshold)))) {
      const bool counts = e <= hold.envelope && hold.counter <= hs.holdLength - 2 * kMeterChunk;
      if (counts || holdFalls(hs.pairUnstalledFloor, hs.pairFloor, e)) {
        if (counts) {
          hold.counter += 2 * kMeterChunk;
        } else {
          const double sum = e * settings.holdPairFromEnvelope +
                             static_cast<double>(Sum(a0 * holdPairFromInputs[0] + a1 * holdPairFromInputs[1]));
          hold.envelope = static_cast<float>(hs.pairRelease * hold.envelope + sum);
        }
        loudest = Max(a0, loudest);
        loudest = Max(a1, loudest);
        if (e > highest) {
          const float first = (e - a0[0]) * ps.release + a0[0];
          highest = first > highest ? first : highest;
        }
        envelope = ps.pairRelease * envelope + static_cast<double>(Sum(a0 * pairWeights[0] + a1 * pairWeights[1]));
        continue;
      }
    }
    chunk(a0);
    chunk(a1);
  }
  for (; i + kMeterChunk <= count; i += kMeterChunk) chunk(LoadMagnitudes<kUnitStride>(x + i * stride, stride));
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
