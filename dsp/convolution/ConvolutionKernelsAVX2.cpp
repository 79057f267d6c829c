// Built with -mavx2 -mfma (see dsp/CMakeLists.txt); reached only through the kernel table.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "dsp/convolution/DirectConvolution.h"
#include "dsp/convolution/SpectrumKernel.h"

namespace Orvel::Audio::DSP::Algorithm {

namespace {

inline __m256 Reversed(__m256 v) {
  return _mm256_permutevar8x32_ps(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

inline float HorizontalSum(__m256 v) {
  const __m128 s = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
  const __m128 t = _mm_add_ps(s, _mm_movehl_ps(s, s));
  return _mm_cvtss_f32(_mm_add_ss(t, _mm_shuffle_ps(t, t, 1)));
}

// Four outputs at once: each block of reversed taps is loaded once and meets four shifted input runs.
// Two accumulators per output keep eight independent FMA chains in flight.
inline void Dot4(const float* x, const float* h, int L, float* y) {
  __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
  __m256 b0 = a0, b1 = a0, b2 = a0, b3 = a0;
  for (int j = 0; j < L; j += 16) {
    const __m256 hA = Reversed(_mm256_loadu_ps(h + j));
    const __m256 hB = Reversed(_mm256_loadu_ps(h + j + 8));
    const float* inA = x + L - 8 - j;  // lane l meets tap j + 7 - l
    const float* inB = inA - 8;
    a0 = _mm256_fmadd_ps(hA, _mm256_loadu_ps(inA), a0);
    a1 = _mm256_fmadd_ps(hA, _mm256_loadu_ps(inA + 1), a1);
    a2 = _mm256_fmadd_ps(hA, _mm256_loadu_ps(inA + 2), a2);
    a3 = _mm256_fmadd_ps(hA, _mm256_loadu_ps(inA + 3), a3);
    b0 = _mm256_fmadd_ps(hB, _mm256_loadu_ps(inB), b0);
    b1 = _mm256_fmadd_ps(hB, _mm256_loadu_ps(inB + 1), b1);
    b2 = _mm256_fmadd_ps(hB, _mm256_loadu_ps(inB + 2), b2);
    b3 = _mm256_fmadd_ps(hB, _mm256_loadu_ps(inB + 3), b3);
  }
  y[0] = HorizontalSum(_mm256_add_ps(a0, b0));
  y[1] = HorizontalSum(_mm256_add_ps(a1, b1));
  y[2] = HorizontalSum(_mm256_add_ps(a2, b2));
  y[3] = HorizontalSum(_mm256_add_ps(a3, b3));
}

// Sixty-four outputs at once: each tap is broadcast and meets eight contiguous input vectors, so no
// horizontal sums or permutes are needed and eight FMA chains run side by side.
inline void Broadcast64(const float* x, const float* h, int L, float* y) {
  __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
  const float* in = x + L - 1;
  for (int j = 0; j < L; ++j, --in) {
    const __m256 tap = _mm256_broadcast_ss(h + j);
    a0 = _mm256_fmadd_ps(tap, _mm256_loadu_ps(in), a0);
    a1 = _mm256_fmadd_ps(tap, _mm256_loadu_ps(in + 8), a1);
    a2 = _mm256_fmadd_ps(tap, _mm256_loadu_ps(in + 16), a2);
    a3 = _mm256_fmadd_ps(tap, _mm256_loadu_ps(in + 24), a3);
    a4 = _mm256_fmadd_ps(tap, _mm256_loadu_ps(in + 32), a4);
    a5 = _mm256_fmadd_ps(tap, _mm256_loadu_ps(in + 40), a5);
    a6 = _mm256_fmadd_ps(tap, _mm256_loadu_ps(in + 48), a6);
    a7 = _mm256_fmadd_ps(tap, _mm256_loadu_ps(in + 56), a7);
  }
  _mm256_storeu_ps(y, a0);
  _mm256_storeu_ps(y + 8, a1);
  _mm256_storeu_ps(y + 16, a2);
  _mm256_storeu_ps(y + 24, a3);
  _mm256_storeu_ps(y + 32, a4);
  _mm256_storeu_ps(y + 40, a5);
  _mm256_storeu_ps(y + 48, a6);
  _mm256_storeu_ps(y + 56, a7);
}

inline void Fma(__m256& acc, __m256 tap, __m256 input) {
  acc = _mm256_fmadd_ps(tap, input, acc);
}

// Sixty-four outputs at once for L a multiple of 32, written as a correlation with the reversed taps,
// y[q] = sum_m h[L - 1 - m] x[q + m], m = 8u + v. For one v and four consecutive u, each input vector
// x[v + 8(u0 + s) ...] is loaded once and meets every output vector t = s - u it reaches, the four taps
// held broadcast in registers: half the loads of one load per multiply-add, which bound that form, and
// eight chains of multiply-adds in flight. Spelled out: the compiler keeps none of it in registers
// when it is written as loops.
inline void Blocked64(const float* x, const float* h, int L, float* y, const float* add, float gain) {
  __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
  for (int u0 = 0; u0 < L / 8; u0 += 4) {
    for (int v = 0; v < 8; ++v) {
      const float* tap = h + L - 1 - 8 * u0 - v;
      const __m256 g0 = _mm256_broadcast_ss(tap), g1 = _mm256_broadcast_ss(tap - 8);
      const __m256 g2 = _mm256_broadcast_ss(tap - 16), g3 = _mm256_broadcast_ss(tap - 24);
      const float* in = x + v + 8 * u0;
      __m256 i = _mm256_loadu_ps(in);
      Fma(a0, g0, i);
      i = _mm256_loadu_ps(in + 8);
      Fma(a0, g1, i), Fma(a1, g0, i);
      i = _mm256_loadu_ps(in + 16);
      Fma(a0, g2, i), Fma(a1, g1, i), Fma(a2, g0, i);
      i = _mm256_loadu_ps(in + 24);
      Fma(a0, g3, i), Fma(a1, g2, i), Fma(a2, g1, i), Fma(a3, g0, i);
      i = _mm256_loadu_ps(in + 32);
      Fma(a1, g3, i), Fma(a2, g2, i), Fma(a3, g1, i), Fma(a4, g0, i);
      i = _mm256_loadu_ps(in + 40);
      Fma(a2, g3, i), Fma(a3, g2, i), Fma(a4, g1, i), Fma(a5, g0, i);
      i = _mm256_loadu_ps(in + 48);
      Fma(a3, g3, i), Fma(a4, g2, i), Fma(a5, g1, i), Fma(a6, g0, i);
      i = _mm256_loadu_ps(in + 56);
      Fma(a4, g3, i), Fma(a5, g2, i), Fma(a6, g1, i), Fma(a7, g0, i);
      i = _mm256_loadu_ps(in + 64);
      Fma(a5, g3, i), Fma(a6, g2, i), Fma(a7, g1, i);
      i = _mm256_loadu_ps(in + 72);
      Fma(a6, g3, i), Fma(a7, g2, i);
      i = _mm256_loadu_ps(in + 80);
      Fma(a7, g3, i);
    }
  }
  const __m256 sums[8] = {a0, a1, a2, a3, a4, a5, a6, a7};
  const __m256 g = _mm256_set1_ps(gain);
  for (int t = 0; t < 8; ++t) {
    const __m256 sum = add ? _mm256_add_ps(sums[t], _mm256_loadu_ps(add + 8 * t)) : sums[t];
    _mm256_storeu_ps(y + 8 * t, _mm256_mul_ps(sum, g));
  }
}

// The same for thirty-two outputs: four output vectors in two sets (even and odd v), summed at the end,
// keep eight chains in flight.
inline void Blocked32(const float* x, const float* h, int L, float* y, const float* add, float gain) {
  __m256 a[2][4];
  for (auto& set : a) set[0] = set[1] = set[2] = set[3] = _mm256_setzero_ps();
  for (int u0 = 0; u0 < L / 8; u0 += 4) {
    for (int v = 0; v < 8; v += 2) {
      for (int w = 0; w < 2; ++w) {
        const float* tap = h + L - 1 - 8 * u0 - v - w;
        const __m256 g0 = _mm256_broadcast_ss(tap), g1 = _mm256_broadcast_ss(tap - 8);
        const __m256 g2 = _mm256_broadcast_ss(tap - 16), g3 = _mm256_broadcast_ss(tap - 24);
        const float* in = x + v + w + 8 * u0;
        __m256& a0 = a[w][0];
        __m256& a1 = a[w][1];
        __m256& a2 = a[w][2];
        __m256& a3 = a[w][3];
        __m256 i = _mm256_loadu_ps(in);
        Fma(a0, g0, i);
        i = _mm256_loadu_ps(in + 8);
        Fma(a0, g1, i), Fma(a1, g0, i);
        i = _mm256_loadu_ps(in + 16);
        Fma(a0, g2, i), Fma(a1, g1, i), Fma(a2, g0, i);
        i = _mm256_loadu_ps(in + 24);
        Fma(a0, g3, i), Fma(a1, g2, i), Fma(a2, g1, i), Fma(a3, g0, i);
        i = _mm256_loadu_ps(in + 32);
        Fma(a1, g3, i), Fma(a2, g2, i), Fma(a3, g1, i);
        i = _mm256_loadu_ps(in + 40);
        Fma(a2, g3, i), Fma(a3, g2, i);
        i = _mm256_loadu_ps(in + 48);
        Fma(a3, g3, i);
      }
    }
  }
  const __m256 g = _mm256_set1_ps(gain);
  for (int t = 0; t < 4; ++t) {
    const __m256 sum = _mm256_add_ps(a[0][t], a[1][t]);
    _mm256_storeu_ps(y + 8 * t, _mm256_mul_ps(add ? _mm256_add_ps(sum, _mm256_loadu_ps(add + 8 * t)) : sum, g));
  }
}

inline void Dot1(const float* x, const float* h, int L, float* y) {
  __m256 a = _mm256_setzero_ps(), b = a;
  for (int j = 0; j < L; j += 16) {
    const float* in = x + L - 8 - j;
    a = _mm256_fmadd_ps(Reversed(_mm256_loadu_ps(h + j)), _mm256_loadu_ps(in), a);
    b = _mm256_fmadd_ps(Reversed(_mm256_loadu_ps(h + j + 8)), _mm256_loadu_ps(in - 8), b);
  }
  *y = HorizontalSum(_mm256_add_ps(a, b));
}

}  // namespace

void ConvolveDirectAVX2(const float* x, const float* h, int L, float* y, int count) {
  if (L < 16 || L % 16 != 0) {  // the two- to eight-tap kernels of absurdly low rates
    ConvolveDirectPortable(x, h, L, y, count);
    return;
  }
  int r = 0;
  if (L % 32 == 0) {
    for (; r + 64 <= count; r += 64) Blocked64(x + r, h, L, y + r, nullptr, 1.0f);
    for (; r + 32 <= count; r += 32) Blocked32(x + r, h, L, y + r, nullptr, 1.0f);
  }
  for (; r + 64 <= count; r += 64) Broadcast64(x + r, h, L, y + r);
  for (; r + 4 <= count; r += 4) Dot4(x + r, h, L, y + r);
  for (; r < count; ++r) Dot1(x + r, h, L, y + r);
}

// The add and the gain ride on the blocked kernels' stores; other runs take the plain kernel and a pass.
void ConvolveAddScaleAVX2(const float* x, const float* h, int L, float* y, int count, const float* add, float gain) {
  int r = 0;
  if (L >= 32 && L % 32 == 0) {
    for (; r + 64 <= count; r += 64) Blocked64(x + r, h, L, y + r, add ? add + r : nullptr, gain);
    for (; r + 32 <= count; r += 32) Blocked32(x + r, h, L, y + r, add ? add + r : nullptr, gain);
  }
  if (r == count) return;
  ConvolveDirectAVX2(x + r, h, L, y + r, count - r);
  for (; r < count; ++r) y[r] = (add ? y[r] + add[r] : y[r]) * gain;
}

namespace {

// W groups of eight bins from k on through every pair: with W = 2, eight independent sums hide the latency
// of the multiply-adds. Each bin sums its pairs in order, whatever W. Bin 0's two real products are two of
// those sums.
template <int W>
inline void SumProductsFrom(int k, int count, int pairs, const float* const* x, const float* h, float* sumR,
                            float* sumI) {
  const long stride = 2L * count;
  __m256 rr[W], ii[W], ri[W], ir[W];
  for (int w = 0; w < W; ++w) rr[w] = ii[w] = ri[w] = ir[w] = _mm256_setzero_ps();
  const float* hp = h + k;
  for (int p = 0; p < pairs; ++p, hp += stride) {
    const float* xp = x[p] + k;
    for (int w = 0; w < W; ++w) {
      const __m256 xr = _mm256_loadu_ps(xp + 8 * w), xi = _mm256_loadu_ps(xp + count + 8 * w);
      const __m256 hr = _mm256_loadu_ps(hp + 8 * w), hi = _mm256_loadu_ps(hp + count + 8 * w);
      rr[w] = _mm256_fmadd_ps(xr, hr, rr[w]);
      ii[w] = _mm256_fmadd_ps(xi, hi, ii[w]);
      ri[w] = _mm256_fmadd_ps(xr, hi, ri[w]);
      ir[w] = _mm256_fmadd_ps(xi, hr, ir[w]);
    }
  }
  for (int w = 0; w < W; ++w) {
    __m256 r = _mm256_sub_ps(rr[w], ii[w]), i = _mm256_add_ps(ri[w], ir[w]);
    if (k + w == 0) {
      r = _mm256_blend_ps(r, rr[w], 0x01);
      i = _mm256_blend_ps(i, ii[w], 0x01);
    }
    _mm256_storeu_ps(sumR + k + 8 * w, r);
    _mm256_storeu_ps(sumI + k + 8 * w, i);
  }
}

}  // namespace

void SumSpectrumProductsAVX2(int count, int pairs, const float* const* x, const float* h, float* sumR, float* sumI) {
  if (count % 8 != 0) {
    SumSpectrumProducts(count, pairs, x, h, sumR, sumI);
    return;
  }
  int k = 0;
  for (; k + 16 <= count; k += 16) SumProductsFrom<2>(k, count, pairs, x, h, sumR, sumI);
  if (k < count) SumProductsFrom<1>(k, count, pairs, x, h, sumR, sumI);
}

}  // namespace Orvel::Audio::DSP::Algorithm
#endif
