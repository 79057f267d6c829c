// One sub-block's tail for sub-blocks of 64, compiled once per instruction set (ConvolutionKernelsAVX512.cpp,
// ConvolutionTailAVX2.cpp). Unnamed namespace on purpose: each including file keeps its own copy.
#pragma once

#include <immintrin.h>

#include "dsp/fft/RealFFT128Kernel.h"

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// The AVX2 product sum, sixteen bins at a time so that eight independent sums hide the latency of the
// multiply-adds; each bin still sums its pairs in order. The results stay in registers for the transform.
inline void TailInverse128(int pairs, const float* const* x, const float* h, float* out) {
  constexpr int count = 64;
  __m256 yr[8], yi[8];
  for (int v = 0; v < 8; v += 2) {
    const int k = 8 * v;
    __m256 rr0 = _mm256_setzero_ps(), ii0 = rr0, ri0 = rr0, ir0 = rr0;
    __m256 rr1 = rr0, ii1 = rr0, ri1 = rr0, ir1 = rr0;
    const float* hp = h + k;
    for (int p = 0; p < pairs; ++p, hp += 2 * count) {
      const float* xp = x[p] + k;
      const __m256 xr0 = _mm256_loadu_ps(xp), xi0 = _mm256_loadu_ps(xp + count);
      const __m256 hr0 = _mm256_loadu_ps(hp), hi0 = _mm256_loadu_ps(hp + count);
      rr0 = _mm256_fmadd_ps(xr0, hr0, rr0);
      ii0 = _mm256_fmadd_ps(xi0, hi0, ii0);
      ri0 = _mm256_fmadd_ps(xr0, hi0, ri0);
      ir0 = _mm256_fmadd_ps(xi0, hr0, ir0);
      const __m256 xr1 = _mm256_loadu_ps(xp + 8), xi1 = _mm256_loadu_ps(xp + count + 8);
      const __m256 hr1 = _mm256_loadu_ps(hp + 8), hi1 = _mm256_loadu_ps(hp + count + 8);
      rr1 = _mm256_fmadd_ps(xr1, hr1, rr1);
      ii1 = _mm256_fmadd_ps(xi1, hi1, ii1);
      ri1 = _mm256_fmadd_ps(xr1, hi1, ri1);
      ir1 = _mm256_fmadd_ps(xi1, hr1, ir1);
    }
    yr[v] = _mm256_sub_ps(rr0, ii0);
    yi[v] = _mm256_add_ps(ri0, ir0);
    yr[v + 1] = _mm256_sub_ps(rr1, ii1);
    yi[v + 1] = _mm256_add_ps(ri1, ir1);
    if (v == 0) {
      yr[v] = _mm256_blend_ps(yr[v], rr0, 0x01);
      yi[v] = _mm256_blend_ps(yi[v], ii0, 0x01);
    }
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
    __m256 rr0 = _mm256_setzero_ps(), ii0 = rr0, ri0 = rr0, ir0 = rr0;
    __m256 rr1 = rr0, ii1 = rr0, ri1 = rr0, ir1 = rr0;
    const float* hp = h + k;
    for (int p = 0; p < pairs; ++p, hp += 2 * count) {
      const __m256 hr = _mm256_loadu_ps(hp), hi = _mm256_loadu_ps(hp + count);
      const float* xp = x0[p] + k;
      const __m256 xr0 = _mm256_loadu_ps(xp), xi0 = _mm256_loadu_ps(xp + count);
      rr0 = _mm256_fmadd_ps(xr0, hr, rr0);
      ii0 = _mm256_fmadd_ps(xi0, hi, ii0);
      ri0 = _mm256_fmadd_ps(xr0, hi, ri0);
      ir0 = _mm256_fmadd_ps(xi0, hr, ir0);
      const float* xq = x1[p] + k;
      const __m256 xr1 = _mm256_loadu_ps(xq), xi1 = _mm256_loadu_ps(xq + count);
      rr1 = _mm256_fmadd_ps(xr1, hr, rr1);
      ii1 = _mm256_fmadd_ps(xi1, hi, ii1);
      ri1 = _mm256_fmadd_ps(xr1, hi, ri1);
      ir1 = _mm256_fmadd_ps(xi1, hr, ir1);
    }
    ar[v] = _mm256_sub_ps(rr0, ii0);
    ai[v] = _mm256_add_ps(ri0, ir0);
    br[v] = _mm256_sub_ps(rr1, ii1);
    bi[v] = _mm256_add_ps(ri1, ir1);
    if (v == 0) {
      ar[0] = _mm256_blend_ps(ar[0], rr0, 0x01);
      ai[0] = _mm256_blend_ps(ai[0], ii0, 0x01);
      br[0] = _mm256_blend_ps(br[0], rr1, 0x01);
      bi[0] = _mm256_blend_ps(bi[0], ii1, 0x01);
    }
  }
  InverseUpperHalf128(ar, ai, out0);
  InverseUpperHalf128(br, bi, out1);
}

}  // namespace
}  // namespace Orvel::Audio::DSP::Algorithm
