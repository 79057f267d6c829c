// Built with AVX-512 (see dsp/CMakeLists.txt); reached only through the kernel table.
#if defined(__x86_64__)
#include <immintrin.h>

#include "dsp/convolution/DirectConvolution.h"
#include "dsp/convolution/TailInverse128Kernel.h"

namespace Orvel::Audio::DSP::Algorithm {

namespace {

inline void Fma(__m512& acc, __m512 tap, __m512 input) {
  acc = _mm512_fmadd_ps(tap, input, acc);
}

// Four taps g, g - 16, g - 32, g - 48 against the seven input vectors from `in` on, into the four output
// vectors they reach.
inline void Step64(__m512& a0, __m512& a1, __m512& a2, __m512& a3, const float* tap, const float* in) {
  const __m512 g0 = _mm512_set1_ps(tap[0]), g1 = _mm512_set1_ps(tap[-16]);
  const __m512 g2 = _mm512_set1_ps(tap[-32]), g3 = _mm512_set1_ps(tap[-48]);
  __m512 i = _mm512_loadu_ps(in);
  Fma(a0, g0, i);
  i = _mm512_loadu_ps(in + 16);
  Fma(a0, g1, i), Fma(a1, g0, i);
  i = _mm512_loadu_ps(in + 32);
  Fma(a0, g2, i), Fma(a1, g1, i), Fma(a2, g0, i);
  i = _mm512_loadu_ps(in + 48);
  Fma(a0, g3, i), Fma(a1, g2, i), Fma(a2, g1, i), Fma(a3, g0, i);
  i = _mm512_loadu_ps(in + 64);
  Fma(a1, g3, i), Fma(a2, g2, i), Fma(a3, g1, i);
  i = _mm512_loadu_ps(in + 80);
  Fma(a2, g3, i), Fma(a3, g2, i);
  i = _mm512_loadu_ps(in + 96);
  Fma(a3, g3, i);
}

// Sixty-four outputs for L a multiple of 64, the AVX2 kernel's blocked correlation on 16-float vectors:
// y[q] = sum_m h[L - 1 - m] x[q + m], m = 16u + v. Two sets of accumulators (even and odd v), summed at
// the end, keep eight chains in flight; each input vector is loaded once per four taps.
inline void Blocked64(const float* x, const float* h, int L, float* y, const float* add, float gain) {
  __m512 a0 = _mm512_setzero_ps(), a1 = a0, a2 = a0, a3 = a0, b0 = a0, b1 = a0, b2 = a0, b3 = a0;
  for (int u0 = 0; u0 < L / 16; u0 += 4) {
    for (int v = 0; v < 16; v += 2) {
      const float* tap = h + L - 1 - 16 * u0 - v;
      const float* in = x + v + 16 * u0;
      Step64(a0, a1, a2, a3, tap, in);
      Step64(b0, b1, b2, b3, tap - 1, in + 1);
    }
  }
  const __m512 sums[4] = {_mm512_add_ps(a0, b0), _mm512_add_ps(a1, b1), _mm512_add_ps(a2, b2), _mm512_add_ps(a3, b3)};
  const __m512 g = _mm512_set1_ps(gain);
  for (int t = 0; t < 4; ++t) {
    const __m512 sum = add ? _mm512_add_ps(sums[t], _mm512_loadu_ps(add + 16 * t)) : sums[t];
    _mm512_storeu_ps(y + 16 * t, _mm512_mul_ps(sum, g));
  }
}

}  // namespace

void ConvolveDirectAVX512(const float* x, const float* h, int L, float* y, int count) {
  int r = 0;
  if (L % 64 == 0)
    for (; r + 64 <= count; r += 64) Blocked64(x + r, h, L, y + r, nullptr, 1.0f);
  if (r < count) ConvolveDirectAVX2(x + r, h, L, y + r, count - r);
}

void ConvolveAddScaleAVX512(const float* x, const float* h, int L, float* y, int count, const float* add, float gain) {
  int r = 0;
  if (L % 64 == 0)
    for (; r + 64 <= count; r += 64) Blocked64(x + r, h, L, y + r, add ? add + r : nullptr, gain);
  if (r == count) return;
  ConvolveDirectAVX2(x + r, h, L, y + r, count - r);
  for (; r < count; ++r) y[r] = (add ? y[r] + add[r] : y[r]) * gain;
}

void TailInverse128AVX512(int pairs, const float* const* x, const float* h, float* out) {
  TailInverse128(pairs, x, h, out);
}

void TailInverse128PairAVX512(int pairs, const float* const* x0, const float* const* x1, const float* h, float* out0,
                              float* out1) {
  TailInverse128Pair(pairs, x0, x1, h, out0, out1);
}

}  // namespace Orvel::Audio::DSP::Algorithm
#endif
