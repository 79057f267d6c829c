#include "dsp/channels/MidSideMatrix.h"

#include "dsp/simd/SimdKernels.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#if defined(__x86_64__)
#define ORVEL_MIDSIDE_EIGHT 1
#endif

namespace Orvel::Audio::DSP {

namespace {

// Both directions of the matrix are one rotation: sum = (a·u + b·v)·s, difference = (b·u − a·v)·s. Products and
// sums apart (no fused multiply-add, whatever the width): every width gives the same bits. Each step loads before it
// stores, so the outputs may be the inputs.
int RotateFour(const float* u, const float* v, float* sum, float* difference, int n, float a, float b, float s) {
  int i = 0;
#if defined(__SSE2__)
  const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b), vs = _mm_set1_ps(s);
  for (; i + 4 <= n; i += 4) {
    const __m128 x = _mm_loadu_ps(u + i), y = _mm_loadu_ps(v + i);
    _mm_storeu_ps(sum + i, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(va, x), _mm_mul_ps(vb, y)), vs));
    _mm_storeu_ps(difference + i, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(vb, x), _mm_mul_ps(va, y)), vs));
  }
#endif
  return i;
}

#if defined(ORVEL_MIDSIDE_EIGHT)
// AVX without FMA: nothing the compiler could fuse.
__attribute__((target("avx"))) int RotateEight(const float* u, const float* v, float* sum, float* difference, int n,
                                               float a, float b, float s) {
  const __m256 va = _mm256_set1_ps(a), vb = _mm256_set1_ps(b), vs = _mm256_set1_ps(s);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 x = _mm256_loadu_ps(u + i), y = _mm256_loadu_ps(v + i);
    _mm256_storeu_ps(sum + i, _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(va, x), _mm256_mul_ps(vb, y)), vs));
    _mm256_storeu_ps(difference + i, _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(vb, x), _mm256_mul_ps(va, y)), vs));
  }
  return i;
}
#endif

void Rotate(const float* u, const float* v, float* sum, float* difference, int n, float a, float b, float s,
            EMidSideWidth width) {
  int i = 0;
#if defined(ORVEL_MIDSIDE_EIGHT)
  if (width == EMidSideWidth::kEight) i = RotateEight(u, v, sum, difference, n, a, b, s);
#endif
  if (width != EMidSideWidth::kOne) i += RotateFour(u + i, v + i, sum + i, difference + i, n - i, a, b, s);
  for (; i < n; ++i) {
    const float x = u[i];
    const float y = v[i];
    sum[i] = (a * x + b * y) * s;
    difference[i] = (b * x - a * y) * s;
  }
}

EMidSideWidth ChooseMidSideWidth() {
#if defined(ORVEL_MIDSIDE_EIGHT)
  // Any set past the generic one needs AVX; a set capped to generic keeps the matrix at four too.
  if (&Algorithm::BestSimdKernels() != Algorithm::SupportedSimdKernels(0)) return EMidSideWidth::kEight;
#endif
#if defined(__SSE2__)
  return EMidSideWidth::kFour;
#else
  return EMidSideWidth::kOne;
#endif
}

// Chosen as the library loads, never on the audio thread.
const EMidSideWidth kMidSideWidest = ChooseMidSideWidth();

}  // namespace

EMidSideWidth WidestMidSideWidth() {
  return kMidSideWidest;
}

void EncodeMidSideSteady(const float* l, const float* r, float* e0, float* e1, int n, float a, float b,
                         EMidSideWidth width) {
  Rotate(r, l, e0, e1, n, a, b, 0.5f, width);
}

void DecodeMidSideSteady(const float* s0, const float* s1, float* d0, float* d1, int n, float a, float b, float d,
                         EMidSideWidth width) {
  Rotate(s0, s1, d1, d0, n, a, b, d, width);
}

void EncodeMidSideSteady(const float* l, const float* r, float* e0, float* e1, int n, float a, float b) {
  EncodeMidSideSteady(l, r, e0, e1, n, a, b, kMidSideWidest);
}

void DecodeMidSideSteady(const float* s0, const float* s1, float* d0, float* d1, int n, float a, float b, float d) {
  DecodeMidSideSteady(s0, s1, d0, d1, n, a, b, d, kMidSideWidest);
}

}  // namespace Orvel::Audio::DSP

#undef ORVEL_MIDSIDE_EIGHT
