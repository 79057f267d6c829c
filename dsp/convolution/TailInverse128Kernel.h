// One sub-block's tail for sub-blocks of 64, compiled with the AVX2 transforms' flags
// (ConvolutionTailAVX2.cpp). Unnamed namespace on purpose: each including file keeps its own copy.
#pragma once

#include <immintrin.h>

#include "dsp/convolution/DirectConvolution.h"
#include "dsp/fft/RealFFT128Kernel.h"

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// A vector several multiply-adds take, loaded once into a register: left to the compiler, the load may be folded
// into each of them and issued once per use, and the loads are what the product sums wait on.
[[gnu::always_inline]] inline __m256 LoadOnce(const float* p) {
  __m256 v = _mm256_loadu_ps(p);
  __asm__("" : "+x"(v));
  return v;
}

// One group of eight bins' complex product sum, kept as its four real parts so that each bin sums its pairs in
// order with one multiply-add each; bin 0 packs the DC and Nyquist terms, which take no cross products. Every sum
// below takes its pairs from the farthest partition to the nearest: the sums of the next sub-block over all but its
// newest frame (SumsAheadOfRing) then need only that frame's pair to give the bits of the whole sum.
struct CBinSums {
  __m256 rr = _mm256_setzero_ps(), ii = rr, ri = rr, ir = rr;

  void Add(__m256 xr, __m256 xi, __m256 hr, __m256 hi) {
    rr = _mm256_fmadd_ps(xr, hr, rr);
    ii = _mm256_fmadd_ps(xi, hi, ii);
    ri = _mm256_fmadd_ps(xr, hi, ri);
    ir = _mm256_fmadd_ps(xi, hr, ir);
  }
  void Add(const float* x, __m256 hr, __m256 hi, int count) { Add(LoadOnce(x), LoadOnce(x + count), hr, hi); }
  // The four parts as 32 floats, and back.
  void Keep(float* parts) const {
    _mm256_store_ps(parts, rr);
    _mm256_store_ps(parts + 8, ii);
    _mm256_store_ps(parts + 16, ri);
    _mm256_store_ps(parts + 24, ir);
  }
  void Resume(const float* parts) {
    rr = _mm256_load_ps(parts);
    ii = _mm256_load_ps(parts + 8);
    ri = _mm256_load_ps(parts + 16);
    ir = _mm256_load_ps(parts + 24);
  }
  void Store(__m256& real, __m256& imag, bool packsDCAndNyquist) const {
    real = _mm256_sub_ps(rr, ii);
    imag = _mm256_add_ps(ri, ir);
    if (packsDCAndNyquist) {
      real = _mm256_blend_ps(real, rr, 0x01);
      imag = _mm256_blend_ps(imag, ii, 0x01);
    }
  }
};

// A tail's inverse from its sums, each sample multiplied by `gain` unless it is 1.
[[gnu::always_inline]] inline void InverseTail(const __m256* yr, const __m256* yi, float* out, float gain) {
  if (gain == 1.0f)
    InverseUpperHalf128(yr, yi, out);
  else
    InverseUpperHalf128(yr, yi, out, gain);
}

// The AVX2 product sum, sixteen bins at a time so that eight independent sums hide the latency of the
// multiply-adds; each bin still sums its pairs in order. The results stay in registers for the transform.
inline void TailInverse128(int pairs, const float* const* x, const float* h, float* out) {
  constexpr int count = 64;
  __m256 yr[8], yi[8];
  for (int v = 0; v < 8; v += 2) {
    const int k = 8 * v;
    CBinSums s0, s1;
    for (int p = pairs - 1; p >= 0; --p) {
      const float* hp = h + 2L * count * p + k;
      const float* xp = x[p] + k;
      s0.Add(xp, LoadOnce(hp), LoadOnce(hp + count), count);
      s1.Add(xp + 8, LoadOnce(hp + 8), LoadOnce(hp + count + 8), count);
    }
    s0.Store(yr[v], yi[v], v == 0);
    s1.Store(yr[v + 1], yi[v + 1], false);
  }
  InverseUpperHalf128(yr, yi, out);
}

// Two channels' tails against one kernel: each kernel vector is loaded once for both, which saves a third
// of the loads and, with long kernels, the second trip of the kernel spectra through the caches. Each bin
// sums its pairs in the order and with the operations of TailInverse128, so the results are the same bits.
inline void TailInverse128Pair(int pairs, const float* const* x0, const float* const* x1, const float* h, float* out0,
                               float* out1) {
  constexpr int count = 64;
  __m256 ar[8], ai[8], br[8], bi[8];
  for (int v = 0; v < 8; ++v) {
    const int k = 8 * v;
    CBinSums s0, s1;
    for (int p = pairs - 1; p >= 0; --p) {
      const float* hp = h + 2L * count * p + k;
      const __m256 hr = LoadOnce(hp), hi = LoadOnce(hp + count);
      s0.Add(x0[p] + k, hr, hi, count);
      s1.Add(x1[p] + k, hr, hi, count);
    }
    s0.Store(ar[v], ai[v], v == 0);
    s1.Store(br[v], bi[v], v == 0);
  }
  InverseUpperHalf128(ar, ai, out0);
  InverseUpperHalf128(br, bi, out1);
}

// The pairs [0, n) of two channels against one kernel, frame p of each at x + 2 count p, the last first: each kernel
// vector is loaded once for both.
[[gnu::always_inline]] inline void AddPairs(CBinSums& s0, CBinSums& s1, const float* h, const float* x0,
                                            const float* x1, int n) {
  constexpr int count = 64;
  for (long at = 2L * count * (n - 1); at >= 0; at -= 2 * count) {
    const __m256 hr = LoadOnce(h + at), hi = LoadOnce(h + at + count);
    s0.Add(x0 + at, hr, hi, count);
    s1.Add(x1 + at, hr, hi, count);
  }
}

// TailInverse128Pair from the two channels' rings of frames, then every output multiplied by `gain` unless it is 1 (the
// bits of a pass of y *= gain after it), the frames found without tables of pointers. The frames of the two rings each
// run in two stretches, so the pairs go in up to three stretches in which every frame follows the one before. The two
// rings and the kernel take most of the first-level cache: `backwards` takes the groups of bins from the last, so that
// a call after one that walked forwards first meets what that one left in the cache.
inline void TailInverse128PairRing(int pairs, const CFrameRing& x0, const CFrameRing& x1, const float* h, float* out0,
                                   float* out1, float gain, bool backwards) {
  constexpr int count = 64;
  constexpr long frame = 2L * count;
  const int wrap0 = x0.untilWrap < pairs ? x0.untilWrap : pairs;
  const int wrap1 = x1.untilWrap < pairs ? x1.untilWrap : pairs;
  const int a = wrap0 < wrap1 ? wrap0 : wrap1;
  const int b = wrap0 < wrap1 ? wrap1 : wrap0;
  // Frame p of a channel in the stretch that starts at pair `from`.
  const auto at = [&](const CFrameRing& x, int wrap, int from) {
    return from < wrap ? x.newest + frame * from : x.start + frame * (from - wrap);
  };
  const float* mid0 = at(x0, wrap0, a);
  const float* mid1 = at(x1, wrap1, a);
  const float* last0 = at(x0, wrap0, b);
  const float* last1 = at(x1, wrap1, b);
  __m256 ar[8], ai[8], br[8], bi[8];
  for (int group = 0; group < 8; ++group) {
    const int v = backwards ? 7 - group : group;
    const int k = 8 * v;
    CBinSums s0, s1;
    AddPairs(s0, s1, h + frame * b + k, last0 + k, last1 + k, pairs - b);
    AddPairs(s0, s1, h + frame * a + k, mid0 + k, mid1 + k, b - a);
    AddPairs(s0, s1, h + k, x0.newest + k, x1.newest + k, a);
    s0.Store(ar[v], ai[v], v == 0);
    s1.Store(br[v], bi[v], v == 0);
  }
  InverseTail(ar, ai, out0, gain);
  InverseTail(br, bi, out1, gain);
}

// One channel's product sums from its ring of frames, each bin's pairs in the order and with the operations of
// TailInverse128; the frames from the ring's start and those up to its end each walked with one offset, as the
// kernel's partitions are.
// `backwards` takes the groups of bins from the last: each bin's sum is the same either way.
[[gnu::always_inline]] inline void SumsOfRing(int pairs, const CFrameRing& ring, const float* h, __m256* yr, __m256* yi,
                                              bool backwards) {
  constexpr int count = 64;
  const int first = ring.untilWrap < pairs ? ring.untilWrap : pairs;
  const float* later = h + 2L * count * first;
  const long firstEnd = 2L * count * first, restEnd = 2L * count * (pairs - first);
  for (int group = 0; group < 4; ++group) {
    const int v = 2 * (backwards ? 3 - group : group);
    const int k = 8 * v;
    CBinSums s0, s1;
    for (long at = restEnd - 2 * count + k; at >= k; at -= 2 * count) {
      s0.Add(ring.start + at, LoadOnce(later + at), LoadOnce(later + at + count), count);
      s1.Add(ring.start + at + 8, LoadOnce(later + at + 8), LoadOnce(later + at + count + 8), count);
    }
    for (long at = firstEnd - 2 * count + k; at >= k; at -= 2 * count) {
      s0.Add(ring.newest + at, LoadOnce(h + at), LoadOnce(h + at + count), count);
      s1.Add(ring.newest + at + 8, LoadOnce(h + at + 8), LoadOnce(h + at + count + 8), count);
    }
    s0.Store(yr[v], yi[v], v == 0);
    s1.Store(yr[v + 1], yi[v + 1], false);
  }
}

// One channel's tail from its ring of frames, then every output multiplied by `gain` unless it is 1: the bits of
// TailInverse128 and a pass of y *= gain after it, the frames found without a table of pointers.
inline void TailInverse128Ring(int pairs, const CFrameRing& x, const float* h, float* out, float gain, bool backwards) {
  __m256 yr[8], yi[8];
  SumsOfRing(pairs, x, h, yr, yi, backwards);
  InverseTail(yr, yi, out, gain);
}

// Two channels' tails against a kernel each, from their rings of frames: the same bits as two calls of
// TailInverse128, the frames found without a table of pointers. Two rings and two kernels of long kernels are
// more than the first-level cache holds: `backwards` walks them the other way round (the second channel first,
// each from its last bins), so that a call after one that walked forwards first meets what that one left in the
// cache.
inline void TailInverse128Two(int pairs, const CFrameRing& x0, const float* h0, const CFrameRing& x1, const float* h1,
                              float* out0, float* out1, bool backwards) {
  __m256 ar[8], ai[8], br[8], bi[8];
  if (backwards) {
    SumsOfRing(pairs, x1, h1, br, bi, true);
    SumsOfRing(pairs, x0, h0, ar, ai, true);
  } else {
    SumsOfRing(pairs, x0, h0, ar, ai, false);
    SumsOfRing(pairs, x1, h1, br, bi, false);
  }
  InverseUpperHalf128(ar, ai, out0);
  InverseUpperHalf128(br, bi, out1);
}

// Frame p back in a ring whose first `first` frames follow the newest one (the rest from its start).
[[gnu::always_inline]] inline const float* RingFrame(const CFrameRing& ring, int first, int p) {
  constexpr long frame = 2L * 64;
  return p < first ? ring.newest + frame * p : ring.start + frame * (p - first);
}

// Two whole sub-blocks of one channel from its ring, the later one's frames from the newest back and the earlier one's
// from the one before: the bits of TailInverse128PairRing over those two rings, each frame loaded once for the two
// partitions it meets (it is frame p back for the later sub-block and p - 1 back for the earlier one).
inline void TailInverse128TwoBlocksRing(int pairs, const CFrameRing& ring, const float* h, float* earlier, float* later,
                                        float gain, bool backwards) {
  constexpr int count = 64;
  constexpr long frame = 2L * count;
  const int first = ring.untilWrap < pairs + 1 ? ring.untilWrap : pairs + 1;
  __m256 ar[8], ai[8], br[8], bi[8];
  for (int group = 0; group < 8; ++group) {
    const int v = backwards ? 7 - group : group;
    const int k = 8 * v;
    const auto frameAt = [&](int p) { return RingFrame(ring, first, p) + k; };
    CBinSums e, l;
    const float* older = frameAt(pairs);
    __m256 xr = LoadOnce(older), xi = LoadOnce(older + count);
    for (int p = pairs - 1; p >= 0; --p) {
      const float* xp = frameAt(p);
      const __m256 nr = LoadOnce(xp), ni = LoadOnce(xp + count);
      const float* hp = h + frame * p + k;
      const __m256 hr = LoadOnce(hp), hi = LoadOnce(hp + count);
      e.Add(xr, xi, hr, hi);
      l.Add(nr, ni, hr, hi);
      xr = nr;
      xi = ni;
    }
    e.Store(ar[v], ai[v], v == 0);
    l.Store(br[v], bi[v], v == 0);
  }
  InverseTail(ar, ai, earlier, gain);
  InverseTail(br, bi, later, gain);
}

// One channel's whole sum for its newest frame into (yr, yi) and, in one walk over the frames and the kernel, the
// next sub-block's sums over all its pairs but the one of its own frame (partitions 1 ... pairs - 1 against the
// newest frame back) into `ahead`: each kernel vector and each frame is loaded once for both, so two sub-blocks
// take the frames and the kernel through the caches once. The whole sum has the bits of SumsOfRing.
[[gnu::always_inline]] inline void SumsAheadOfRing(int pairs, const CFrameRing& ring, const float* h, __m256* yr,
                                                   __m256* yi, float* ahead, bool backwards) {
  constexpr int count = 64;
  constexpr long frame = 2L * count;
  const int first = ring.untilWrap < pairs ? ring.untilWrap : pairs;
  for (int group = 0; group < 8; ++group) {
    const int v = backwards ? 7 - group : group;
    const int k = 8 * v;
    const auto frameAt = [&](int p) { return RingFrame(ring, first, p) + k; };
    CBinSums whole, next;
    int p = pairs - 1;
    const float* hp = h + frame * p + k;
    __m256 hr = LoadOnce(hp), hi = LoadOnce(hp + count);
    whole.Add(frameAt(p), hr, hi, count);
    for (--p; p >= 0; --p) {
      const float* xp = frameAt(p);
      const __m256 xr = LoadOnce(xp), xi = LoadOnce(xp + count);
      // Frame p back is frame p + 1 back for the next sub-block: it meets the partition after this one.
      next.Add(xr, xi, hr, hi);
      hp -= frame;
      hr = LoadOnce(hp);
      hi = LoadOnce(hp + count);
      whole.Add(xr, xi, hr, hi);
    }
    whole.Store(yr[v], yi[v], v == 0);
    next.Keep(ahead + 32 * v);
  }
}

// One channel's tail from its ring, as TailInverse128Ring, with the next sub-block's sums but its newest pair kept in
// `ahead` (kTailAheadFloats, 32-byte aligned): the four parts of each group of bins.
inline void TailInverse128AheadRing(int pairs, const CFrameRing& x, const float* h, float* out, float gain,
                                    bool backwards, float* ahead) {
  __m256 yr[8], yi[8];
  SumsAheadOfRing(pairs, x, h, yr, yi, ahead, backwards);
  InverseTail(yr, yi, out, gain);
}

// The tail of the sub-block whose sums TailInverse128AheadRing kept: its newest frame (x, against the first
// partition h) added last, which gives the bits of TailInverse128Ring.
inline void TailInverse128FromAhead(const float* x, const float* h, const float* ahead, float* out, float gain) {
  constexpr int count = 64;
  __m256 yr[8], yi[8];
  for (int v = 0; v < 8; ++v) {
    const int k = 8 * v;
    CBinSums sums;
    sums.Resume(ahead + 32 * v);
    sums.Add(x + k, LoadOnce(h + k), LoadOnce(h + count + k), count);
    sums.Store(yr[v], yi[v], v == 0);
  }
  InverseTail(yr, yi, out, gain);
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm
