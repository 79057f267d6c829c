// One sub-block's tail for sub-blocks of 64, compiled once per instruction set (ConvolutionKernelsAVX512.cpp,
// ConvolutionTailAVX2.cpp). Unnamed namespace on purpose: each including file keeps its own copy.
#pragma once

#include <immintrin.h>

#include "dsp/fft/RealFFT128Kernel.h"

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// The AVX2 product sum, eight bins at a time, its results left in registers for the transform.
inline void TailInverse128(int pairs, const float* const* x, const float* h, float* out) {
  constexpr int count = 64;
  __m256 yr[8], yi[8];
  for (int v = 0; v < 8; ++v) {
    const int k = 8 * v;
    __m256 rr = _mm256_setzero_ps(), ii = rr, ri = rr, ir = rr;
    const float* hp = h + k;
    for (int p = 0; p < pairs; ++p, hp += 2 * count) {
      const __m256 xr = _mm256_loadu_ps(x[p] + k), xi = _mm256_loadu_ps(x[p] + count + k);
      const __m256 hr = _mm256_loadu_ps(hp), hi = _mm256_loadu_ps(hp + count);
      rr = _mm256_fmadd_ps(xr, hr, rr);
      ii = _mm256_fmadd_ps(xi, hi, ii);
      ri = _mm256_fmadd_ps(xr, hi, ri);
      ir = _mm256_fmadd_ps(xi, hr, ir);
    }
    yr[v] = _mm256_sub_ps(rr, ii);
    yi[v] = _mm256_add_ps(ri, ir);
    if (v == 0) {
      yr[v] = _mm256_blend_ps(yr[v], rr, 0x01);
      yi[v] = _mm256_blend_ps(yi[v], ii, 0x01);
    }
  }
  Inverse128(yr, yi, out, count);
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm
