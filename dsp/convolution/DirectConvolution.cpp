#include "dsp/convolution/DirectConvolution.h"

#include "dsp/convolution/SpectrumKernel.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>
#endif

#include <initializer_list>
#include <type_traits>

namespace Orvel::Audio::DSP::Algorithm {

#if defined(__SSE2__)
namespace {

// W vectors of four outputs: each tap broadcast meets W contiguous input vectors, every output summing its
// taps in order, multiply then add, as the scalar loop below does (same bits). Left to itself the compiler
// vectorises the loop over taps instead, with shuffles and spills, several times slower.
template <int W>
inline void Broadcast(const float* x, const float* h, int L, float* y) {
  __m128 acc[W];
  for (int w = 0; w < W; ++w) acc[w] = _mm_setzero_ps();
  const float* in = x + L - 1;
  for (int j = 0; j < L; ++j, --in) {
    const __m128 tap = _mm_set1_ps(h[j]);
    for (int w = 0; w < W; ++w) acc[w] = _mm_add_ps(acc[w], _mm_mul_ps(tap, _mm_loadu_ps(in + 4 * w)));
  }
  for (int w = 0; w < W; ++w) _mm_storeu_ps(y + 4 * w, acc[w]);
}

}  // namespace
#endif

void ConvolveDirectPortable(const float* x, const float* h, int L, float* y, int count) {
  int r = 0;
#if defined(__SSE2__)
  for (; r + 32 <= count; r += 32) Broadcast<8>(x + r, h, L, y + r);
  for (; r + 16 <= count; r += 16) Broadcast<4>(x + r, h, L, y + r);
  for (; r + 4 <= count; r += 4) Broadcast<1>(x + r, h, L, y + r);
#endif
  // Sixteen outputs at a time: each tap is broadcast over a contiguous run of inputs.
  constexpr int kBlock = 16;
  for (; r + kBlock <= count; r += kBlock) {
    float acc[kBlock] = {};
    for (int j = 0; j < L; ++j) {
      const float tap = h[j];
      const float* in = x + r + L - 1 - j;
      for (int q = 0; q < kBlock; ++q) acc[q] += tap * in[q];
    }
    for (int q = 0; q < kBlock; ++q) y[r + q] = acc[q];
  }
  for (; r < count; ++r) {
    float acc = 0.0f;
    const float* in = x + r + L - 1;
    for (int j = 0; j < L; ++j) acc += h[j] * in[-j];
    y[r] = acc;
  }
}

#if defined(__SSE2__)
namespace {

// Eight bins, every pair summed in registers: the plain loop streams the sums through memory once per pair,
// and the compiler, unable to prove the sums apart from the spectra, keeps it scalar. Eight registers only,
// as 32-bit code has.
inline void SumEightBins(int k, int count, int pairs, const float* const* x, const float* h, float* sumR, float* sumI) {
  __m128 r0 = _mm_setzero_ps(), r1 = r0, i0 = r0, i1 = r0;
  const float* hp = h + k;
  for (int p = 0; p < pairs; ++p, hp += 2 * count) {
    const float* xp = x[p] + k;
    const __m128 xr0 = _mm_loadu_ps(xp), xi0 = _mm_loadu_ps(xp + count);
    const __m128 hr0 = _mm_loadu_ps(hp), hi0 = _mm_loadu_ps(hp + count);
    r0 = _mm_add_ps(r0, _mm_sub_ps(_mm_mul_ps(xr0, hr0), _mm_mul_ps(xi0, hi0)));
    i0 = _mm_add_ps(i0, _mm_add_ps(_mm_mul_ps(xr0, hi0), _mm_mul_ps(xi0, hr0)));
    const __m128 xr1 = _mm_loadu_ps(xp + 4), xi1 = _mm_loadu_ps(xp + count + 4);
    const __m128 hr1 = _mm_loadu_ps(hp + 4), hi1 = _mm_loadu_ps(hp + count + 4);
    r1 = _mm_add_ps(r1, _mm_sub_ps(_mm_mul_ps(xr1, hr1), _mm_mul_ps(xi1, hi1)));
    i1 = _mm_add_ps(i1, _mm_add_ps(_mm_mul_ps(xr1, hi1), _mm_mul_ps(xi1, hr1)));
  }
  _mm_storeu_ps(sumR + k, r0);
  _mm_storeu_ps(sumR + k + 4, r1);
  _mm_storeu_ps(sumI + k, i0);
  _mm_storeu_ps(sumI + k + 4, i1);
}

}  // namespace
#endif

void SumSpectrumProductsPortable(int count, int pairs, const float* const* x, const float* h, float* sumR,
                                 float* sumI) {
#if defined(__SSE2__)
  if (count % 8 == 0) {
    for (int k = 0; k < count; k += 8) SumEightBins(k, count, pairs, x, h, sumR, sumI);
    // Bin 0: DC and Nyquist, two real products.
    float dc = 0.0f, nyquist = 0.0f;
    for (int p = 0; p < pairs; ++p) {
      dc += x[p][0] * h[2L * count * p];
      nyquist += x[p][count] * h[2L * count * p + count];
    }
    sumR[0] = dc;
    sumI[0] = nyquist;
    return;
  }
#endif
  SumSpectrumProducts(count, pairs, x, h, sumR, sumI);
}

#if defined(__SSE2__)
namespace {

// Eight bins of the three-part form, six sums in registers. Without a multiply-add the four-product form is bound by
// its eight additions and multiplications per four bins; this one takes seven, the frame's re + im among them: a third
// part stored with each frame would be read from the second-level cache by every product sum, where the product sums
// wait on those reads more than on their arithmetic. With aligned spectra (the convolver's) each product reads its
// kernel factor straight from memory.
template <__m128 (*Load)(const float*)>
struct CEightSums3 {
  __m128 a0 = _mm_setzero_ps(), a1 = a0, b0 = a0, b1 = a0, c0 = a0, c1 = a0;
  float dc = 0.0f, nyquist = 0.0f;

  [[gnu::always_inline]] void Add(const float* xp, const float* hp, int count) {
    const __m128 r0 = Load(xp), i0 = Load(xp + count);
    a0 = _mm_add_ps(a0, _mm_mul_ps(_mm_add_ps(r0, i0), Load(hp)));
    b0 = _mm_add_ps(b0, _mm_mul_ps(r0, Load(hp + 2 * count)));
    c0 = _mm_add_ps(c0, _mm_mul_ps(i0, Load(hp + count)));
    const __m128 r1 = Load(xp + 4), i1 = Load(xp + count + 4);
    a1 = _mm_add_ps(a1, _mm_mul_ps(_mm_add_ps(r1, i1), Load(hp + 4)));
    b1 = _mm_add_ps(b1, _mm_mul_ps(r1, Load(hp + 2 * count + 4)));
    c1 = _mm_add_ps(c1, _mm_mul_ps(i1, Load(hp + count + 4)));
  }
  // Bin 0's two real products: a chain of its own, which runs in the shadow of the vectors' work.
  [[gnu::always_inline]] void AddEnds(const float* xp, const float* hp, int count) {
    dc += xp[0] * hp[0];
    nyquist += xp[count] * hp[2 * count];
  }
  [[gnu::always_inline]] void Store(float* sumR, float* sumI) const {
    _mm_storeu_ps(sumR, _mm_sub_ps(a0, c0));
    _mm_storeu_ps(sumR + 4, _mm_sub_ps(a1, c1));
    _mm_storeu_ps(sumI, _mm_add_ps(a0, b0));
    _mm_storeu_ps(sumI + 4, _mm_add_ps(a1, b1));
  }
  // The six sums of bins k ... k + 7 as the three parts of a kept sum (a at parts, b at parts + count, c at
  // parts + 2 count, bin 0's two at parts + 3 count), and back.
  [[gnu::always_inline]] void Keep(float* parts, int k, int count) const {
    _mm_storeu_ps(parts + k, a0);
    _mm_storeu_ps(parts + k + 4, a1);
    _mm_storeu_ps(parts + count + k, b0);
    _mm_storeu_ps(parts + count + k + 4, b1);
    _mm_storeu_ps(parts + 2 * count + k, c0);
    _mm_storeu_ps(parts + 2 * count + k + 4, c1);
    if (k == 0) parts[3 * count] = dc, parts[3 * count + 1] = nyquist;
  }
  [[gnu::always_inline]] void Resume(const float* parts, int k, int count) {
    a0 = _mm_loadu_ps(parts + k);
    a1 = _mm_loadu_ps(parts + k + 4);
    b0 = _mm_loadu_ps(parts + count + k);
    b1 = _mm_loadu_ps(parts + count + k + 4);
    c0 = _mm_loadu_ps(parts + 2 * count + k);
    c1 = _mm_loadu_ps(parts + 2 * count + k + 4);
    if (k == 0) dc = parts[3 * count], nyquist = parts[3 * count + 1];
  }
};

template <__m128 (*Load)(const float*)>
inline void SumEightBins3(int k, int count, int pairs, const float* const* x, const float* h, float* sumR,
                          float* sumI) {
  CEightSums3<Load> sums;
  for (int p = pairs - 1; p >= 0; --p) sums.Add(x[p] + k, h + 3L * count * p + k, count);
  sums.Store(sumR + k, sumI + k);
}

// The same sums with the frames found in their ring: from its start and up to its end. With kEnds (k = 0) bin 0's DC
// and Nyquist sums too, stored last.
template <__m128 (*Load)(const float*), bool kEnds = false>
inline void SumEightBins3(int k, int count, int pairs, const CFrameRing& x, const float* h, float* sumR, float* sumI) {
  CEightSums3<Load> sums;
  const long frameStep = 2L * count, kernelStep = 3L * count;
  const int first = x.untilWrap < pairs ? x.untilWrap : pairs;
  const float* hp = h + kernelStep * (pairs - 1) + k;
  for (const float *xp = x.start + frameStep * (pairs - 1 - first) + k, *end = x.start + k; xp >= end;
       xp -= frameStep, hp -= kernelStep) {
    sums.Add(xp, hp, count);
    if constexpr (kEnds) sums.AddEnds(xp, hp, count);
  }
  for (const float *xp = x.newest + frameStep * (first - 1) + k, *end = x.newest + k; xp >= end;
       xp -= frameStep, hp -= kernelStep) {
    sums.Add(xp, hp, count);
    if constexpr (kEnds) sums.AddEnds(xp, hp, count);
  }
  sums.Store(sumR + k, sumI + k);
  if constexpr (kEnds) sumR[0] = sums.dc, sumI[0] = sums.nyquist;
}

// SumEightBins3 over the ring and, in the same walk, the next sub-block's sums over all its pairs but its own frame's
// (frame p back meets partition p + 1 for it), kept in `ahead`.
template <__m128 (*Load)(const float*), bool kEnds = false>
inline void SumEightBins3Ahead(int k, int count, int pairs, const CFrameRing& x, const float* h, float* sumR,
                               float* sumI, float* ahead) {
  CEightSums3<Load> whole, next;
  const long frameStep = 2L * count, kernelStep = 3L * count;
  const int first = x.untilWrap < pairs ? x.untilWrap : pairs;
  const auto frameAt = [&](int p) {
    return (p < first ? x.newest + frameStep * p : x.start + frameStep * (p - first)) + k;
  };
  const float* hp = h + kernelStep * (pairs - 1) + k;
  whole.Add(frameAt(pairs - 1), hp, count);
  if constexpr (kEnds) whole.AddEnds(frameAt(pairs - 1), hp, count);
  for (int p = pairs - 2; p >= 0; --p, hp -= kernelStep) {
    const float* xp = frameAt(p);
    next.Add(xp, hp, count);
    whole.Add(xp, hp - kernelStep, count);
    if constexpr (kEnds) {
      next.AddEnds(xp, hp, count);
      whole.AddEnds(xp, hp - kernelStep, count);
    }
  }
  whole.Store(sumR + k, sumI + k);
  if constexpr (kEnds) sumR[0] = whole.dc, sumI[0] = whole.nyquist;
  next.Keep(ahead, k, count);
}

// The kept sums with the sub-block's own frame x against the first partition h, added last.
template <__m128 (*Load)(const float*), bool kEnds = false>
inline void SumEightBins3FromAhead(int k, int count, const float* x, const float* h, const float* ahead, float* sumR,
                                   float* sumI) {
  CEightSums3<Load> sums;
  sums.Resume(ahead, k, count);
  sums.Add(x + k, h + k, count);
  if constexpr (kEnds) sums.AddEnds(x + k, h + k, count);
  sums.Store(sumR + k, sumI + k);
  if constexpr (kEnds) sumR[0] = sums.dc, sumI[0] = sums.nyquist;
}

inline __m128 LoadAligned(const float* p) {
  return _mm_load_ps(p);
}

inline __m128 LoadUnaligned(const float* p) {
  return _mm_loadu_ps(p);
}

}  // namespace
#endif

namespace {

// The three-part sums of every bin, frame p at x[p] or p frames from the ring's newest, in the same order either way.
template <typename Frames>
void SumProducts3(int count, int pairs, const Frames& x, const float* h, float* sumR, float* sumI) {
  constexpr bool kRing = std::is_same_v<Frames, CFrameRing>;
  const auto frame = [&](int p) {
    if constexpr (kRing)
      return p < x.untilWrap ? x.newest + 2L * count * p : x.start + 2L * count * (p - x.untilWrap);
    else
      return x[p];
  };
  int k = 0;
  bool ends = false;
#if defined(__SSE2__)
  auto bits = reinterpret_cast<std::uintptr_t>(h) | static_cast<std::uintptr_t>(count);
  if constexpr (kRing)
    bits |= reinterpret_cast<std::uintptr_t>(x.newest) | reinterpret_cast<std::uintptr_t>(x.start);
  else
    for (int p = 0; p < pairs; ++p) bits |= reinterpret_cast<std::uintptr_t>(x[p]);
  const bool aligned = (bits & 15) == 0;
  if constexpr (kRing) {
    if (count >= 8) {
      if (aligned)
        SumEightBins3<LoadAligned, true>(0, count, pairs, x, h, sumR, sumI);
      else
        SumEightBins3<LoadUnaligned, true>(0, count, pairs, x, h, sumR, sumI);
      k = 8;
      ends = true;
    }
  }
  if (aligned)
    for (; k + 8 <= count; k += 8) SumEightBins3<LoadAligned>(k, count, pairs, x, h, sumR, sumI);
  else
    for (; k + 8 <= count; k += 8) SumEightBins3<LoadUnaligned>(k, count, pairs, x, h, sumR, sumI);
#endif
  for (; k < count; ++k) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    for (int p = pairs - 1; p >= 0; --p) {
      const float* xp = frame(p);
      const float* hp = h + 3L * count * p;
      a += (xp[k] + xp[count + k]) * hp[k];
      b += xp[k] * hp[2 * count + k];
      c += xp[count + k] * hp[count + k];
    }
    sumR[k] = a - c;
    sumI[k] = a + b;
  }
  if (ends) return;
  // Bin 0: DC and Nyquist, two real products.
  float dc = 0.0f, nyquist = 0.0f;
  for (int p = pairs - 1; p >= 0; --p) {
    const float* xp = frame(p);
    dc += xp[0] * h[3L * count * p];
    nyquist += xp[count] * h[3L * count * p + 2 * count];
  }
  sumR[0] = dc;
  sumI[0] = nyquist;
}

}  // namespace

void SumSpectrumProducts3Portable(int count, int pairs, const float* const* x, const float* h, float* sumR,
                                  float* sumI) {
  SumProducts3(count, pairs, x, h, sumR, sumI);
}

void SumSpectrumRingProducts3Portable(int count, int pairs, const CFrameRing& x, const float* h, float* sumR,
                                      float* sumI) {
  SumProducts3(count, pairs, x, h, sumR, sumI);
}

#if defined(__SSE2__)
namespace {

bool AllAligned(std::initializer_list<const void*> pointers, int count) {
  std::uintptr_t bits = static_cast<std::uintptr_t>(count);
  for (const void* p : pointers) bits |= reinterpret_cast<std::uintptr_t>(p);
  return (bits & 15) == 0;
}

}  // namespace

void SumSpectrumRingProducts3AheadPortable(int count, int pairs, const CFrameRing& x, const float* h, float* sumR,
                                           float* sumI, float* ahead) {
  if (AllAligned({h, x.newest, x.start}, count)) {
    SumEightBins3Ahead<LoadAligned, true>(0, count, pairs, x, h, sumR, sumI, ahead);
    for (int k = 8; k < count; k += 8) SumEightBins3Ahead<LoadAligned>(k, count, pairs, x, h, sumR, sumI, ahead);
  } else {
    SumEightBins3Ahead<LoadUnaligned, true>(0, count, pairs, x, h, sumR, sumI, ahead);
    for (int k = 8; k < count; k += 8) SumEightBins3Ahead<LoadUnaligned>(k, count, pairs, x, h, sumR, sumI, ahead);
  }
}

void SumSpectrumProducts3FromAheadPortable(int count, const float* x, const float* h, const float* ahead, float* sumR,
                                           float* sumI) {
  if (AllAligned({h, x}, count)) {
    SumEightBins3FromAhead<LoadAligned, true>(0, count, x, h, ahead, sumR, sumI);
    for (int k = 8; k < count; k += 8) SumEightBins3FromAhead<LoadAligned>(k, count, x, h, ahead, sumR, sumI);
  } else {
    SumEightBins3FromAhead<LoadUnaligned, true>(0, count, x, h, ahead, sumR, sumI);
    for (int k = 8; k < count; k += 8) SumEightBins3FromAhead<LoadUnaligned>(k, count, x, h, ahead, sumR, sumI);
  }
}
#endif

}  // namespace Orvel::Audio::DSP::Algorithm
