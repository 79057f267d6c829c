// The real transform of length 128 (the partitioned convolution's sub-blocks of 64) with four-lane vectors: the
// passes of RealFFTKernel.h for that length written out with constant offsets, between the work array's two
// scratch buffers, the first pass reading (or the inverse's split step writing) in place of the general path's separate
// loops. Every value sees the operations of the general path in its order with its tables (the work array's), so
// the results are the same bits. Included by RealFFTKernelGeneric.cpp only, where SSE2 is the baseline (unnamed
// namespace: one copy).
#pragma once

#include <emmintrin.h>

#include "dsp/fft/RealFFTLayout.h"

namespace Orvel::Audio::DSP::Algorithm {
namespace {

constexpr RealFFTLayout kLayout128(128);

// One of the work array's two scratch buffers, real parts and imaginary parts a padded stride apart: buffers on the
// stack would meet the heap's frames and spectra at the same offsets in a page in some address layouts, where the
// loads wait falsely on the stores.
struct CSplit64 {
  float* r;
  float* i;

  CSplit64(float* w, int which)
      : r(w + kLayout128.scratchOffset + 2 * which * kLayout128.scratchStride), i(r + kLayout128.scratchStride) {}
};

[[gnu::always_inline]] inline __m128 Reversed(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3));
}

// The radix-4 butterfly without twiddles: X_k of a, b, c, d in (xr[k], xi[k]).
[[gnu::always_inline]] inline void Butterfly4x4(__m128 ar, __m128 ai, __m128 br, __m128 bi, __m128 cr, __m128 ci,
                                                __m128 dr, __m128 di, __m128 (&xr)[4], __m128 (&xi)[4]) {
  const __m128 sr = _mm_add_ps(ar, cr), si = _mm_add_ps(ai, ci), tr = _mm_add_ps(br, dr), ti = _mm_add_ps(bi, di);
  const __m128 er = _mm_sub_ps(ar, cr), ei = _mm_sub_ps(ai, ci);
  // i (b - d)
  const __m128 ur = _mm_sub_ps(di, bi), ui = _mm_sub_ps(br, dr);
  xr[0] = _mm_add_ps(sr, tr), xi[0] = _mm_add_ps(si, ti);
  xr[1] = _mm_add_ps(er, ur), xi[1] = _mm_add_ps(ei, ui);
  xr[2] = _mm_sub_ps(sr, tr), xi[2] = _mm_sub_ps(si, ti);
  xr[3] = _mm_sub_ps(er, ur), xi[3] = _mm_sub_ps(ei, ui);
}

// x times w in place.
[[gnu::always_inline]] inline void Twiddle(__m128& xr, __m128& xi, __m128 wr, __m128 wi) {
  const __m128 r = _mm_sub_ps(_mm_mul_ps(xr, wr), _mm_mul_ps(xi, wi));
  xi = _mm_add_ps(_mm_mul_ps(xr, wi), _mm_mul_ps(xi, wr));
  xr = r;
}

// The first pass (sub-length 64, stride 1) for p = p0 ... p0 + 3 from a, b, c, d = z[p], z[p + 16], z[p + 32],
// z[p + 48] (lanes over p). Its y[4p + k] stay in quads over p: X_k of the four p at y[4 p0 + 4k].
[[gnu::always_inline]] inline void FirstPassQuad(int p0, const __m128 (&in)[8], const float* tw, CSplit64& y) {
  __m128 xr[4], xi[4];
  Butterfly4x4(in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7], xr, xi);
  for (int k = 1; k < 4; ++k)
    Twiddle(xr[k], xi[k], _mm_loadu_ps(tw + (2 * k - 2) * 16 + p0), _mm_loadu_ps(tw + (2 * k - 1) * 16 + p0));
  for (int k = 0; k < 4; ++k) {
    _mm_storeu_ps(y.r + 4 * p0 + 4 * k, xr[k]);
    _mm_storeu_ps(y.i + 4 * p0 + 4 * k, xi[k]);
  }
}

// The second pass (sub-length 16, stride 4, twiddles tw of m = 4) with lanes over its four p, so that each quad of
// the first pass's results is one of its inputs and the twiddles load whole: for each q its inputs x[4p + q + 16j]
// are the first pass's X_q of p + 4j, and its results y[16p + 4k + q] go, lanes over p, to y[16k + 4q].
inline void SecondPass(const CSplit64& x, const float* tw, CSplit64& y) {
  for (int q = 0; q < 4; ++q) {
    __m128 xr[4], xi[4];
    Butterfly4x4(_mm_loadu_ps(x.r + 4 * q), _mm_loadu_ps(x.i + 4 * q), _mm_loadu_ps(x.r + 4 * q + 16),
                 _mm_loadu_ps(x.i + 4 * q + 16), _mm_loadu_ps(x.r + 4 * q + 32), _mm_loadu_ps(x.i + 4 * q + 32),
                 _mm_loadu_ps(x.r + 4 * q + 48), _mm_loadu_ps(x.i + 4 * q + 48), xr, xi);
    for (int k = 1; k < 4; ++k)
      Twiddle(xr[k], xi[k], _mm_loadu_ps(tw + (2 * k - 2) * 4), _mm_loadu_ps(tw + (2 * k - 1) * 4));
    for (int k = 0; k < 4; ++k) {
      _mm_storeu_ps(y.r + 16 * k + 4 * q, xr[k]);
      _mm_storeu_ps(y.i + 16 * k + 4 * q, xi[k]);
    }
  }
}

// The last pass (sub-length 4, stride 16, no twiddles) for q = q0 ... q0 + 3 (q0 = 4k): its inputs x[q + 16j] are
// lane j of the second pass's quads at 16k + 4(q - q0), a 4 x 4 transpose away. z[q + 16j] in (zr[j], zi[j]).
[[gnu::always_inline]] inline void LastPassQuad(const CSplit64& x, int q0, __m128 (&zr)[4], __m128 (&zi)[4]) {
  __m128 r[4], i[4];
  for (int q = 0; q < 4; ++q) {
    r[q] = _mm_loadu_ps(x.r + 4 * q0 + 4 * q);
    i[q] = _mm_loadu_ps(x.i + 4 * q0 + 4 * q);
  }
  _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
  _MM_TRANSPOSE4_PS(i[0], i[1], i[2], i[3]);
  Butterfly4x4(r[0], i[0], r[1], i[1], r[2], i[2], r[3], i[3], zr, zi);
}

// The forward split step for bins k ... k + 3 and their partners kHalf * 2 - k ... (held reversed in zn), the
// transform's half length kHalf: cs and sn the cosines and sines.
template <int kHalf>
[[gnu::always_inline]] inline void ForwardSplitQuad(int k, __m128 zkr, __m128 zki, __m128 znr, __m128 zni,
                                                    const float* cs, const float* sn, float* re, float* im) {
  constexpr int kMirror = 2 * kHalf - 3;
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 c = _mm_loadu_ps(cs + k), s = _mm_loadu_ps(sn + k);
  const __m128 er = _mm_mul_ps(half, _mm_add_ps(zkr, znr)), ei = _mm_mul_ps(half, _mm_sub_ps(zki, zni));
  const __m128 orr = _mm_mul_ps(half, _mm_add_ps(zki, zni)), oi = _mm_mul_ps(half, _mm_sub_ps(znr, zkr));
  const __m128 pr = _mm_sub_ps(_mm_mul_ps(c, orr), _mm_mul_ps(s, oi));
  const __m128 pi = _mm_add_ps(_mm_mul_ps(c, oi), _mm_mul_ps(s, orr));
  _mm_storeu_ps(re + k, _mm_add_ps(er, pr));
  _mm_storeu_ps(im + k, _mm_add_ps(ei, pi));
  _mm_storeu_ps(re + kMirror - k, Reversed(_mm_sub_ps(er, pr)));
  _mm_storeu_ps(im + kMirror - k, Reversed(_mm_sub_ps(pi, ei)));
}

// The inverse split step: the split half spectrum (re, im) to the complex sequence (xr, xi) of half length kHalf,
// held conjugated; cs the cosines, the sines after them.
template <int kHalf>
[[gnu::always_inline]] inline void InverseSplit(const float* re, const float* im, const float* cs, float* xr,
                                                float* xi) {
  constexpr int kMirror = 2 * kHalf - 3;
  const float* sn = cs + kHalf + 1;
  xr[0] = 0.5f * (re[0] + im[0]);
  xi[0] = -0.5f * (re[0] - im[0]);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 sign = _mm_set1_ps(-0.0f);
  for (int k = 1; k <= kHalf; k += 4) {
    const __m128 yrLo = _mm_loadu_ps(re + k), yiLo = _mm_loadu_ps(im + k);
    const __m128 yrHi = Reversed(_mm_loadu_ps(re + kMirror - k)), yiHi = Reversed(_mm_loadu_ps(im + kMirror - k));
    const __m128 c = _mm_loadu_ps(cs + k), s = _mm_loadu_ps(sn + k);
    const __m128 er = _mm_mul_ps(half, _mm_add_ps(yrLo, yrHi)), ei = _mm_mul_ps(half, _mm_sub_ps(yiLo, yiHi));
    const __m128 pr = _mm_mul_ps(half, _mm_sub_ps(yrLo, yrHi)), pi = _mm_mul_ps(half, _mm_add_ps(yiLo, yiHi));
    // o = conj(W^k) p; Z(k) = e + i o and Z(2 kHalf - k) = conj(e) + i conj(o), both held conjugated.
    const __m128 orr = _mm_add_ps(_mm_mul_ps(c, pr), _mm_mul_ps(s, pi));
    const __m128 oi = _mm_sub_ps(_mm_mul_ps(c, pi), _mm_mul_ps(s, pr));
    _mm_storeu_ps(xr + k, _mm_sub_ps(er, oi));
    _mm_storeu_ps(xi + k, _mm_xor_ps(_mm_add_ps(ei, orr), sign));
    _mm_storeu_ps(xr + kMirror - k, Reversed(_mm_add_ps(er, oi)));
    _mm_storeu_ps(xi + kMirror - k, Reversed(_mm_sub_ps(ei, orr)));
  }
}

// Samples a[0 ... 127] to the split half spectrum, as ForwardSplitTransform<float> gives it; w holds the tables.
inline void Forward128SSE2(const float* a, float* re, float* im, float* w) {
  const float* tw = w + kLayout128.twiddleOffset;
  CSplit64 x(w, 0), y(w, 1);
  // Sample pairs (2j, 2j + 1) are the complex z[j].
  for (int p0 = 0; p0 < 16; p0 += 4) {
    __m128 in[8];
    for (int j = 0; j < 4; ++j) {
      const __m128 lo = _mm_loadu_ps(a + 2 * (p0 + 16 * j)), hi = _mm_loadu_ps(a + 2 * (p0 + 16 * j) + 4);
      in[2 * j] = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
      in[2 * j + 1] = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
    }
    FirstPassQuad(p0, in, tw, y);
  }
  SecondPass(y, tw + 6 * 16, x);
  for (int q0 = 0; q0 < 16; q0 += 4) {
    __m128 zr[4], zi[4];
    LastPassQuad(x, q0, zr, zi);
    for (int k = 0; k < 4; ++k) {
      _mm_storeu_ps(y.r + q0 + 16 * k, zr[k]);
      _mm_storeu_ps(y.i + q0 + 16 * k, zi[k]);
    }
  }
  // The split step: bins k and 64 - k, k = 1 ... 32, four k at a time; bin 32 is its own partner, its second value
  // stands.
  const float* cs = w + kLayout128.splitOffset;
  const float* sn = cs + 33;
  re[0] = y.r[0] + y.i[0];
  im[0] = y.r[0] - y.i[0];
  for (int k = 1; k <= 32; k += 4) {
    const __m128 zkr = _mm_loadu_ps(y.r + k), zki = _mm_loadu_ps(y.i + k);
    const __m128 znr = Reversed(_mm_loadu_ps(y.r + 61 - k)), zni = Reversed(_mm_loadu_ps(y.i + 61 - k));
    ForwardSplitQuad<32>(k, zkr, zki, znr, zni, cs, sn, re, im);
  }
}

// The unscaled inverse from the split half spectrum to samples 64 ... 127 (out[0, 64)), as
// InverseSplitTransform<float> gives them with from = 64; w holds the tables.
inline void InverseUpper128SSE2(const float* re, const float* im, float* out, float* w) {
  const float* tw = w + kLayout128.twiddleOffset;
  const float* cs = w + kLayout128.splitOffset;
  CSplit64 x(w, 0), y(w, 1);
  InverseSplit<32>(re, im, cs, x.r, x.i);
  const __m128 sign = _mm_set1_ps(-0.0f);
  for (int p0 = 0; p0 < 16; p0 += 4) {
    __m128 in[8];
    for (int j = 0; j < 4; ++j) {
      in[2 * j] = _mm_loadu_ps(x.r + p0 + 16 * j);
      in[2 * j + 1] = _mm_loadu_ps(x.i + p0 + 16 * j);
    }
    FirstPassQuad(p0, in, tw, y);
  }
  SecondPass(y, tw + 6 * 16, x);
  // Of the last pass only z[q + 32] and z[q + 48]; sample 2j and 2j + 1 are the real part and the negated
  // imaginary part of z(j).
  for (int q0 = 0; q0 < 16; q0 += 4) {
    __m128 zr[4], zi[4];
    LastPassQuad(x, q0, zr, zi);
    for (int k = 2; k < 4; ++k) {
      const __m128 ni = _mm_xor_ps(zi[k], sign);
      float* to = out + 2 * (q0 + 16 * (k - 2));
      _mm_storeu_ps(to, _mm_unpacklo_ps(zr[k], ni));
      _mm_storeu_ps(to + 4, _mm_unpackhi_ps(zr[k], ni));
    }
  }
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm
