// The real transform of length 256 (the partitioned convolution's sub-blocks of 128) with four-lane vectors: the
// passes of RealFFTKernel.h for that length (radix-4 over sub-lengths 128, 32 and 8, then radix-2) written out with
// constant offsets between the work array's two scratch buffers, the first pass reading the samples in place and
// the last one fused with the split step. Every value sees the operations of the general path in its order with its
// tables, so the results are the same bits. Included by RealFFTKernelGeneric.cpp only, after RealFFT128SSE2.h.
#pragma once

#include <emmintrin.h>

#include "dsp/fft/RealFFT128SSE2.h"
#include "dsp/fft/RealFFTLayout.h"

namespace Orvel::Audio::DSP::Algorithm {
namespace {

constexpr RealFFTLayout kLayout256(256);

struct CSplit128 {
  float* r;
  float* i;

  CSplit128(float* w, int which)
      : r(w + kLayout256.scratchOffset + 2 * which * kLayout256.scratchStride), i(r + kLayout256.scratchStride) {}
};

// The first pass (sub-length 128, stride 1) for p = p0 ... p0 + 3 from z[p + 32j] (in[2j], in[2j + 1], lanes over
// p), its results y[4p + k] stored in their natural places: a transpose of the quads over p.
[[gnu::always_inline]] inline void FirstPassQuad256(int p0, const __m128 (&in)[8], const float* tw, CSplit128& y) {
  __m128 xr[4], xi[4];
  Butterfly4x4(in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7], xr, xi);
  for (int k = 1; k < 4; ++k)
    Twiddle(xr[k], xi[k], _mm_loadu_ps(tw + (2 * k - 2) * 32 + p0), _mm_loadu_ps(tw + (2 * k - 1) * 32 + p0));
  _MM_TRANSPOSE4_PS(xr[0], xr[1], xr[2], xr[3]);
  _MM_TRANSPOSE4_PS(xi[0], xi[1], xi[2], xi[3]);
  for (int l = 0; l < 4; ++l) {
    _mm_storeu_ps(y.r + 4 * (p0 + l), xr[l]);
    _mm_storeu_ps(y.i + 4 * (p0 + l), xi[l]);
  }
}

// A middle pass of stride s over sub-length 4m, lanes along q: x[q + s(p + jm)] to y[q + s(4p + k)], each p's
// twiddles broadcast.
template <int kStride, int kM>
[[gnu::always_inline]] inline void MiddlePass256(const CSplit128& x, const float* tw, CSplit128& y) {
  constexpr int sm = kStride * kM;
  for (int p = 0; p < kM; ++p) {
    __m128 w[6];
    for (int t = 0; t < 6; ++t) w[t] = _mm_set1_ps(tw[t * kM + p]);
    for (int q = 0; q < kStride; q += 4) {
      const float* inR = x.r + q + kStride * p;
      const float* inI = x.i + q + kStride * p;
      __m128 xr[4], xi[4];
      Butterfly4x4(_mm_loadu_ps(inR), _mm_loadu_ps(inI), _mm_loadu_ps(inR + sm), _mm_loadu_ps(inI + sm),
                   _mm_loadu_ps(inR + 2 * sm), _mm_loadu_ps(inI + 2 * sm), _mm_loadu_ps(inR + 3 * sm),
                   _mm_loadu_ps(inI + 3 * sm), xr, xi);
      for (int k = 1; k < 4; ++k) Twiddle(xr[k], xi[k], w[2 * k - 2], w[2 * k - 1]);
      for (int k = 0; k < 4; ++k) {
        _mm_storeu_ps(y.r + q + kStride * (4 * p + k), xr[k]);
        _mm_storeu_ps(y.i + q + kStride * (4 * p + k), xi[k]);
      }
    }
  }
}

// The passes after the first: sub-lengths 32 and 8, from y back to y (x in between).
inline void MiddlePasses256(CSplit128& y, const float* tw, CSplit128& x) {
  MiddlePass256<4, 8>(y, tw + 6 * 32, x);
  MiddlePass256<16, 2>(x, tw + 6 * 32 + 6 * 8, y);
}

// Samples a[0 ... 255] to the split half spectrum, as ForwardSplitTransform<float> gives it; w holds the tables.
inline void Forward256SSE2(const float* a, float* re, float* im, float* w) {
  const float* tw = w + kLayout256.twiddleOffset;
  CSplit128 x(w, 0), y(w, 1);
  // Sample pairs (2j, 2j + 1) are the complex z[j].
  for (int p0 = 0; p0 < 32; p0 += 4) {
    __m128 in[8];
    for (int j = 0; j < 4; ++j) {
      const __m128 lo = _mm_loadu_ps(a + 2 * (p0 + 32 * j)), hi = _mm_loadu_ps(a + 2 * (p0 + 32 * j) + 4);
      in[2 * j] = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
      in[2 * j + 1] = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
    }
    FirstPassQuad256(p0, in, tw, y);
  }
  MiddlePasses256(y, tw, x);
  // The radix-2 pass (z(k) = x(k) + x(k + 64), z(128 - k) = x(64 - k) - x(128 - k)) in registers, straight into the
  // split step of bins k and 128 - k; bin 64 is its own partner, its second value stands.
  const float* cs = w + kLayout256.splitOffset;
  const float* sn = cs + 65;
  const float* xr = y.r;
  const float* xi = y.i;
  const auto split = [&](int k, __m128 zkr, __m128 zki, __m128 znr, __m128 zni) {
    ForwardSplitQuad<64>(k, zkr, zki, znr, zni, cs, sn, re, im);
  };
  const float z0r = xr[0] + xr[64], z0i = xi[0] + xi[64];
  re[0] = z0r + z0i;
  im[0] = z0r - z0i;
  for (int k = 1; k + 4 <= 64; k += 4) {
    const __m128 zkr = _mm_add_ps(_mm_loadu_ps(xr + k), _mm_loadu_ps(xr + k + 64));
    const __m128 zki = _mm_add_ps(_mm_loadu_ps(xi + k), _mm_loadu_ps(xi + k + 64));
    const __m128 znr = _mm_sub_ps(Reversed(_mm_loadu_ps(xr + 61 - k)), Reversed(_mm_loadu_ps(xr + 125 - k)));
    const __m128 zni = _mm_sub_ps(Reversed(_mm_loadu_ps(xi + 61 - k)), Reversed(_mm_loadu_ps(xi + 125 - k)));
    split(k, zkr, zki, znr, zni);
  }
  // Bins 61 ... 64 with their partners 67 ... 64: one more quad, bin 64 from z(64) = x(0) - x(64) in its last lane,
  // stored after its first value (the low quad) so that the second stands.
  {
    const int k = 61;
    alignas(16) float zr[4], zi[4], nr[4], ni[4];
    for (int l = 0; l < 3; ++l) {
      zr[l] = xr[k + l] + xr[k + l + 64], zi[l] = xi[k + l] + xi[k + l + 64];
      nr[l] = xr[64 - k - l] - xr[128 - k - l], ni[l] = xi[64 - k - l] - xi[128 - k - l];
    }
    zr[3] = nr[3] = xr[0] - xr[64];
    zi[3] = ni[3] = xi[0] - xi[64];
    split(k, _mm_load_ps(zr), _mm_load_ps(zi), _mm_load_ps(nr), _mm_load_ps(ni));
  }
}

// The unscaled inverse from the split half spectrum to samples 128 ... 255 (out[0, 128)), as
// InverseSplitTransform<float> gives them with from = 128; w holds the tables.
inline void InverseUpper256SSE2(const float* re, const float* im, float* out, float* w) {
  const float* tw = w + kLayout256.twiddleOffset;
  const float* cs = w + kLayout256.splitOffset;
  CSplit128 x(w, 0), y(w, 1);
  InverseSplit<64>(re, im, cs, x.r, x.i);
  const __m128 sign = _mm_set1_ps(-0.0f);
  for (int p0 = 0; p0 < 32; p0 += 4) {
    __m128 in[8];
    for (int j = 0; j < 4; ++j) {
      in[2 * j] = _mm_loadu_ps(x.r + p0 + 32 * j);
      in[2 * j + 1] = _mm_loadu_ps(x.i + p0 + 32 * j);
    }
    FirstPassQuad256(p0, in, tw, y);
  }
  MiddlePasses256(y, tw, x);
  // Of the radix-2 pass only z[q + 64] = x[q] - x[q + 64]; samples 2j and 2j + 1 are the real part and the negated
  // imaginary part of z(j).
  for (int q = 0; q < 64; q += 4) {
    const __m128 r = _mm_sub_ps(_mm_loadu_ps(y.r + q), _mm_loadu_ps(y.r + q + 64));
    const __m128 ni = _mm_xor_ps(_mm_sub_ps(_mm_loadu_ps(y.i + q), _mm_loadu_ps(y.i + q + 64)), sign);
    _mm_storeu_ps(out + 2 * q, _mm_unpacklo_ps(r, ni));
    _mm_storeu_ps(out + 2 * q + 4, _mm_unpackhi_ps(r, ni));
  }
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm
