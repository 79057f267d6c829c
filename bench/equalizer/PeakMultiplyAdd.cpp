/*
 * Runs a given number of multiply-add rounds over a small fixed set of floats and returns how many
 * single multiply-adds that made, so a caller that times the call can work out a rate. The AVX2
 * and FMA loop runs on x86 when the best kernel set convolves with something other than the
 * portable routine; otherwise a plain loop over 40 floats runs. Both store a sum of their chains
 * in sink, which gives the arithmetic a visible result.
 */
#include "bench/equalizer/PeakMultiplyAdd.h"

#include "dsp/simd/SimdKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

__attribute__((target("avx2,fma"))) double PeakAVX2(long iterations, float* sink) {
  // Ten independent chains, named so that they live in registers, cover the FMA latency on both ports.
  __m256 a0 = _mm256_set1_ps(0.0f), a1 = _mm256_set1_ps(0.1f), a2 = _mm256_set1_ps(0.2f), a3 = _mm256_set1_ps(0.3f),
         a4 = _mm256_set1_ps(0.4f), a5 = _mm256_set1_ps(0.5f), a6 = _mm256_set1_ps(0.6f), a7 = _mm256_set1_ps(0.7f),
         a8 = _mm256_set1_ps(0.8f), a9 = _mm256_set1_ps(0.9f);
  // Each chain drifts towards c / (1 - m), about 0.1, so no value overflows or decays into slow
  // denormals however many rounds run.
  const __m256 m = _mm256_set1_ps(0.999999f), c = _mm256_set1_ps(1e-7f);
  for (long n = 0; n < iterations; ++n) {
    a0 = _mm256_fmadd_ps(a0, m, c);
    a1 = _mm256_fmadd_ps(a1, m, c);
    a2 = _mm256_fmadd_ps(a2, m, c);
    a3 = _mm256_fmadd_ps(a3, m, c);
    a4 = _mm256_fmadd_ps(a4, m, c);
    a5 = _mm256_fmadd_ps(a5, m, c);
    a6 = _mm256_fmadd_ps(a6, m, c);
    a7 = _mm256_fmadd_ps(a7, m, c);
    a8 = _mm256_fmadd_ps(a8, m, c);
    a9 = _mm256_fmadd_ps(a9, m, c);
  }
  __m256 s = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(a0, a1), _mm256_add_ps(a2, a3)),
                           _mm256_add_ps(_mm256_add_ps(a4, a5), _mm256_add_ps(a6, a7)));
  s = _mm256_add_ps(s, _mm256_add_ps(a8, a9));
  *sink = _mm256_cvtss_f32(s);
  // Ten chains of eight floats make 80 per round: 200000 rounds return 16 million.
  return static_cast<double>(iterations) * 10 * 8;
}

}  // namespace
#endif

namespace {

double PeakPortable(long iterations, float* sink) {
  float a[40];
  for (int i = 0; i < 40; ++i) a[i] = 0.001f * i;
  for (long n = 0; n < iterations; ++n) {
    for (int i = 0; i < 40; ++i) a[i] = a[i] * 0.999999f + 1e-7f;
    // The empty asm claims to read and change the array, so the compiler must finish each round
    // and can't merge rounds.
    __asm__ volatile("" : : "r"(a) : "memory");
  }
  float s = 0.0f;
  for (float v : a) s += v;
  *sink = s;
  return static_cast<double>(iterations) * 40;
}

}  // namespace

double RunPeakMultiplyAdds(long iterations, float* sink) {
#if defined(__x86_64__) || defined(__i386__)
  if (Orvel::Audio::DSP::Algorithm::BestSimdKernels().convolve != &Orvel::Audio::DSP::Algorithm::ConvolveDirectPortable)
    return PeakAVX2(iterations, sink);
#endif
  return PeakPortable(iterations, sink);
}
