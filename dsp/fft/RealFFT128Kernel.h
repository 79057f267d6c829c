// The real transform of length 128 (the partitioned convolution's sub-blocks of 64) held in AVX registers
// from end to end: the 64-point complex transform as eight 8-point transforms down the vectors, twiddles,
// one 8 x 8 transpose and eight more 8-point transforms, with the even/odd untangling of the real
// transform around it. Same layouts and sign as RealFFTKernel.h; only the rounding differs.
// Included by the AVX2 kernel files only (unnamed namespace: one copy per instruction set).
#pragma once

#include <immintrin.h>

#include <cstring>
#include <numbers>
#include <utility>

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// cos and sin of 2 pi num / den by their series, so that the tables below are constants: nothing of these
// files may run before the processor was checked, not even a static constructor.
struct CUnitRoot {
  double c = 1.0;
  double s = 0.0;
};

constexpr CUnitRoot UnitRoot128(int num, int den) {
  double x = 2.0 * std::numbers::pi * (num % den) / den;
  if (x > std::numbers::pi) x -= 2.0 * std::numbers::pi;
  CUnitRoot root;
  double term = 1.0;  // x^k / k!
  root.c = 0.0;
  for (int k = 0; k < 40; ++k) {
    if (k % 4 == 0) root.c += term;
    if (k % 4 == 1) root.s += term;
    if (k % 4 == 2) root.c -= term;
    if (k % 4 == 3) root.s -= term;
    term *= x / (k + 1);
  }
  return root;
}

// The lane order that in-lane shuffles and unpacks give when they split or merge interleaved pairs:
// lane b holds element kLaneOrder[b] (its own inverse). The transform takes or gives its vectors in that
// order, which costs no instruction, instead of crossing 128-bit lanes to sort them.
constexpr int kLaneOrder[8] = {0, 1, 4, 5, 2, 3, 6, 7};

struct CTwiddles128 {
  // Row k, lane b: e^(+2 pi i b k / 64), the twiddles between the two rounds of 8-point transforms; the
  // shuffled rows have their lanes in the order kLaneOrder.
  alignas(32) float rowR[8][8] = {};
  alignas(32) float rowI[8][8] = {};
  alignas(32) float shuffledRowR[8][8] = {};
  alignas(32) float shuffledRowI[8][8] = {};
  // Lane k: e^(+2 pi i k / 128), the untangling step's factors for bins 0 ... 31.
  alignas(32) float splitR[32] = {};
  alignas(32) float splitI[32] = {};

  constexpr CTwiddles128() {
    for (int k = 0; k < 8; ++k) {
      for (int b = 0; b < 8; ++b) {
        const CUnitRoot w = UnitRoot128(b * k, 64);
        rowR[k][b] = static_cast<float>(w.c);
        rowI[k][b] = static_cast<float>(w.s);
      }
      for (int b = 0; b < 8; ++b) {
        shuffledRowR[k][b] = rowR[k][kLaneOrder[b]];
        shuffledRowI[k][b] = rowI[k][kLaneOrder[b]];
      }
    }
    for (int j = 0; j < 32; ++j) {
      const CUnitRoot w = UnitRoot128(j, 128);
      splitR[j] = static_cast<float>(w.c);
      splitI[j] = static_cast<float>(w.s);
    }
  }
};

constexpr CTwiddles128 kTwiddles128;

inline __m256 Reverse8(__m256 v) {
  return _mm256_permutevar8x32_ps(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// 4-point transforms (sign +) down slots 0 ... 3 of (r, i), in place.
inline void Dft4(__m256& r0, __m256& i0, __m256& r1, __m256& i1, __m256& r2, __m256& i2, __m256& r3, __m256& i3) {
  const __m256 sr = _mm256_add_ps(r0, r2), si = _mm256_add_ps(i0, i2);
  const __m256 dr = _mm256_sub_ps(r0, r2), di = _mm256_sub_ps(i0, i2);
  const __m256 tr = _mm256_add_ps(r1, r3), ti = _mm256_add_ps(i1, i3);
  const __m256 er = _mm256_sub_ps(r1, r3), ei = _mm256_sub_ps(i1, i3);
  r0 = _mm256_add_ps(sr, tr);
  i0 = _mm256_add_ps(si, ti);
  r2 = _mm256_sub_ps(sr, tr);
  i2 = _mm256_sub_ps(si, ti);
  // d + i e and d - i e
  r1 = _mm256_sub_ps(dr, ei);
  i1 = _mm256_add_ps(di, er);
  r3 = _mm256_add_ps(dr, ei);
  i3 = _mm256_sub_ps(di, er);
}

// 8-point transforms (sign +) down the eight vectors of (r, i): lane by lane, in place, natural order.
inline void Dft8(__m256* r, __m256* i) {
  __m256 er[4] = {r[0], r[2], r[4], r[6]}, ei[4] = {i[0], i[2], i[4], i[6]};
  __m256 orr[4] = {r[1], r[3], r[5], r[7]}, oi[4] = {i[1], i[3], i[5], i[7]};
  Dft4(er[0], ei[0], er[1], ei[1], er[2], ei[2], er[3], ei[3]);
  Dft4(orr[0], oi[0], orr[1], oi[1], orr[2], oi[2], orr[3], oi[3]);
  const __m256 c = _mm256_set1_ps(static_cast<float>(std::numbers::sqrt2 / 2));
  // o_k times e^(+i pi k / 4)
  __m256 tr[4], ti[4];
  tr[0] = orr[0];
  ti[0] = oi[0];
  tr[1] = _mm256_mul_ps(c, _mm256_sub_ps(orr[1], oi[1]));
  ti[1] = _mm256_mul_ps(c, _mm256_add_ps(orr[1], oi[1]));
  tr[2] = _mm256_sub_ps(_mm256_setzero_ps(), oi[2]);
  ti[2] = orr[2];
  tr[3] = _mm256_mul_ps(c, _mm256_sub_ps(_mm256_setzero_ps(), _mm256_add_ps(orr[3], oi[3])));
  ti[3] = _mm256_mul_ps(c, _mm256_sub_ps(orr[3], oi[3]));
  for (int k = 0; k < 4; ++k) {
    r[k] = _mm256_add_ps(er[k], tr[k]);
    i[k] = _mm256_add_ps(ei[k], ti[k]);
    r[k + 4] = _mm256_sub_ps(er[k], tr[k]);
    i[k + 4] = _mm256_sub_ps(ei[k], ti[k]);
  }
}

inline void Transpose8(__m256* a) {
  const __m256 t0 = _mm256_unpacklo_ps(a[0], a[1]), t1 = _mm256_unpackhi_ps(a[0], a[1]);
  const __m256 t2 = _mm256_unpacklo_ps(a[2], a[3]), t3 = _mm256_unpackhi_ps(a[2], a[3]);
  const __m256 t4 = _mm256_unpacklo_ps(a[4], a[5]), t5 = _mm256_unpackhi_ps(a[4], a[5]);
  const __m256 t6 = _mm256_unpacklo_ps(a[6], a[7]), t7 = _mm256_unpackhi_ps(a[6], a[7]);
  const __m256 u0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 u2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 u4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 u6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
  a[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
  a[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
  a[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
  a[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
  a[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
  a[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
  a[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
  a[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// Vectors 2, 3 and 4, 5 trade places: kLaneOrder applied to a row of vectors.
inline void SwapMiddle(__m256* a) {
  std::swap(a[2], a[4]);
  std::swap(a[3], a[5]);
}

// 64-point complex transform (sign +): vector a, lane b holds z[8a + b] on entry; vector k holds
// Z[8k ... 8k + 7] on return. With kShuffledIn lane b holds z[8a + kLaneOrder[b]] on entry, with
// kShuffledOut lane b of vector k holds Z[8k + kLaneOrder[b]] on return; the arithmetic is the same.
template <bool kShuffledIn, bool kShuffledOut>
[[gnu::always_inline]] inline void Complex64(__m256* r, __m256* i) {
  Dft8(r, i);
  for (int k = 1; k < 8; ++k) {
    const float* rowR = kShuffledIn ? kTwiddles128.shuffledRowR[k] : kTwiddles128.rowR[k];
    const float* rowI = kShuffledIn ? kTwiddles128.shuffledRowI[k] : kTwiddles128.rowI[k];
    const __m256 wr = _mm256_load_ps(rowR), wi = _mm256_load_ps(rowI);
    const __m256 xr = r[k];
    r[k] = _mm256_sub_ps(_mm256_mul_ps(xr, wr), _mm256_mul_ps(i[k], wi));
    i[k] = _mm256_add_ps(_mm256_mul_ps(xr, wi), _mm256_mul_ps(i[k], wr));
  }
  // The rows become the lanes and the lanes the rows: renaming rows here reorders lanes there.
  if constexpr (kShuffledOut) {
    SwapMiddle(r);
    SwapMiddle(i);
  }
  Transpose8(r);
  Transpose8(i);
  if constexpr (kShuffledIn) {
    SwapMiddle(r);
    SwapMiddle(i);
  }
  Dft8(r, i);
}

// Bins 64 - k for the eight k = 8q + l of vector q (lane l), from the vectors of bins in natural order:
// lane 0 from vector 8 - q, lanes 1 ... 7 from vector 7 - q reversed. (Lane 0 of q = 0 is bin 64, which
// does not exist: it takes v[0], and the caller replaces that lane.)
inline __m256 Partners(const __m256* v, int q) {
  const __m256 reversed = _mm256_permutevar8x32_ps(v[7 - q], _mm256_setr_epi32(0, 7, 6, 5, 4, 3, 2, 1));
  return _mm256_blend_ps(reversed, v[q == 0 ? 0 : 8 - q], 0x01);
}

// The inverse of Partners: hi[q] lane l holds bin 64 - 8q - l (q < 4); bin 32 comes in lane 0 of mid.
// Writes the vectors 4 ... 7 of bins in natural order.
inline void StorePartners(const __m256* hi, __m256 mid, __m256* v) {
  const __m256i order = _mm256_setr_epi32(0, 7, 6, 5, 4, 3, 2, 1);
  __m256 rotated[5];
  for (int q = 0; q < 4; ++q) rotated[q] = _mm256_permutevar8x32_ps(hi[q], order);
  rotated[4] = mid;
  for (int q = 0; q < 4; ++q) v[7 - q] = _mm256_blend_ps(rotated[q], rotated[q + 1], 0x01);
}

// Samples a[0 ... 127] to the split half spectrum (re[0] = R(0), im[0] = R(64)).
inline void Forward128(const float* a, float* re, float* im) {
  __m256 r[8], i[8];
  for (int v = 0; v < 8; ++v) {
    const __m256 lo = _mm256_loadu_ps(a + 16 * v), hi = _mm256_loadu_ps(a + 16 * v + 8);
    // Even samples to the real parts, odd to the imaginary ones, in kLaneOrder.
    r[v] = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
    i[v] = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
  }
  Complex64<true, false>(r, i);
  // Untangle bins k and 64 - k, eight k at a time; bin 0 carries R(0) and R(64), bin 32 stays as it is.
  const __m256 half = _mm256_set1_ps(0.5f);
  __m256 outR[8], outI[8], hiR[4], hiI[4];
  for (int q = 0; q < 4; ++q) {
    const __m256 zrLo = r[q], ziLo = i[q];
    const __m256 zrHi = Partners(r, q), ziHi = Partners(i, q);
    const __m256 er = _mm256_mul_ps(half, _mm256_add_ps(zrLo, zrHi));
    const __m256 ei = _mm256_mul_ps(half, _mm256_sub_ps(ziLo, ziHi));
    const __m256 orr = _mm256_mul_ps(half, _mm256_add_ps(ziLo, ziHi));
    const __m256 oi = _mm256_mul_ps(half, _mm256_sub_ps(zrHi, zrLo));
    const __m256 c = _mm256_load_ps(kTwiddles128.splitR + 8 * q), s = _mm256_load_ps(kTwiddles128.splitI + 8 * q);
    const __m256 pr = _mm256_sub_ps(_mm256_mul_ps(c, orr), _mm256_mul_ps(s, oi));
    const __m256 pi = _mm256_add_ps(_mm256_mul_ps(c, oi), _mm256_mul_ps(s, orr));
    outR[q] = _mm256_add_ps(er, pr);
    outI[q] = _mm256_add_ps(ei, pi);
    hiR[q] = _mm256_sub_ps(er, pr);
    hiI[q] = _mm256_sub_ps(pi, ei);
  }
  outR[0] = _mm256_blend_ps(outR[0], _mm256_add_ps(r[0], i[0]), 0x01);
  outI[0] = _mm256_blend_ps(outI[0], _mm256_sub_ps(r[0], i[0]), 0x01);
  StorePartners(hiR, r[4], outR);
  StorePartners(hiI, i[4], outI);
  for (int v = 0; v < 8; ++v) {
    _mm256_storeu_ps(re + 8 * v, outR[v]);
    _mm256_storeu_ps(im + 8 * v, outI[v]);
  }
}

// The unscaled inverse of Forward128 from the split half spectrum in registers (vector v holding bins
// 8v ... 8v + 7), writing samples [from, 128) (from even) to out[0, 128 - from), each multiplied by *gain when
// given. Inlined, so that a constant `from` drops the work for the samples before it.
[[gnu::always_inline]] inline void Inverse128(const __m256* yr, const __m256* yi, float* out, int from,
                                              const float* gain = nullptr) {
  // Z(k) = e + i o and Z(64 - k) = conj(e) + i conj(o), held conjugated so that the forward transform
  // runs backwards.
  const __m256 half = _mm256_set1_ps(0.5f);
  const __m256 zero = _mm256_setzero_ps();
  __m256 r[8], i[8], hiR[4], hiI[4];
  for (int q = 0; q < 4; ++q) {
    const __m256 yrLo = yr[q], yiLo = yi[q];
    const __m256 yrHi = Partners(yr, q), yiHi = Partners(yi, q);
    const __m256 er = _mm256_mul_ps(half, _mm256_add_ps(yrLo, yrHi));
    const __m256 ei = _mm256_mul_ps(half, _mm256_sub_ps(yiLo, yiHi));
    const __m256 pr = _mm256_mul_ps(half, _mm256_sub_ps(yrLo, yrHi));
    const __m256 pi = _mm256_mul_ps(half, _mm256_add_ps(yiLo, yiHi));
    const __m256 c = _mm256_load_ps(kTwiddles128.splitR + 8 * q), s = _mm256_load_ps(kTwiddles128.splitI + 8 * q);
    const __m256 orr = _mm256_add_ps(_mm256_mul_ps(c, pr), _mm256_mul_ps(s, pi));
    const __m256 oi = _mm256_sub_ps(_mm256_mul_ps(c, pi), _mm256_mul_ps(s, pr));
    r[q] = _mm256_sub_ps(er, oi);
    i[q] = _mm256_sub_ps(zero, _mm256_add_ps(ei, orr));
    hiR[q] = _mm256_add_ps(er, oi);
    hiI[q] = _mm256_sub_ps(ei, orr);
  }
  r[0] = _mm256_blend_ps(r[0], _mm256_mul_ps(half, _mm256_add_ps(yr[0], yi[0])), 0x01);
  i[0] = _mm256_blend_ps(i[0], _mm256_mul_ps(half, _mm256_sub_ps(yi[0], yr[0])), 0x01);
  StorePartners(hiR, yr[4], r);
  StorePartners(hiI, _mm256_sub_ps(zero, yi[4]), i);
  Complex64<false, true>(r, i);
  // Samples 2j and 2j + 1 are the real part and the negated imaginary part of Z(j); whole vectors go
  // straight to out when from falls on one, the rest through a local copy.
  alignas(32) float whole[128];
  const bool direct = from % 16 == 0;
  const __m256 sign = _mm256_set1_ps(-0.0f);
  for (int v = from / 16; v < 8; ++v) {
    const __m256 ni = _mm256_xor_ps(i[v], sign);
    float* to = direct ? out + (16 * v - from) : whole + 16 * v;
    // In kLaneOrder the in-lane unpacks give the samples in order.
    __m256 lo = _mm256_unpacklo_ps(r[v], ni), hi = _mm256_unpackhi_ps(r[v], ni);
    if (gain) {
      const __m256 g = _mm256_set1_ps(*gain);
      lo = _mm256_mul_ps(lo, g);
      hi = _mm256_mul_ps(hi, g);
    }
    _mm256_storeu_ps(to, lo);
    _mm256_storeu_ps(to + 8, hi);
  }
  if (!direct) std::memcpy(out, whole + from, sizeof(float) * (128 - from));
}

// The convolution tail's inverse, which keeps samples 64 ... 127 only: one copy, shared by its callers.
[[gnu::noinline]] inline void InverseUpperHalf128(const __m256* yr, const __m256* yi, float* out) {
  Inverse128(yr, yi, out, 64);
}

// The same with each sample multiplied by `gain` as it is stored: the bits of a multiplication pass after it.
[[gnu::noinline]] inline void InverseUpperHalf128(const __m256* yr, const __m256* yi, float* out, float gain) {
  Inverse128(yr, yi, out, 64, &gain);
}

inline void Inverse128(const float* re, const float* im, float* out, int from) {
  __m256 yr[8], yi[8];
  for (int v = 0; v < 8; ++v) {
    yr[v] = _mm256_loadu_ps(re + 8 * v);
    yi[v] = _mm256_loadu_ps(im + 8 * v);
  }
  Inverse128(yr, yi, out, from);
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm
