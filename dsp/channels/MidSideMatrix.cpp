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

// Products and sums apart (no fused multiply-add, whatever the width): every width gives the same bits.
int EncodeMidSideFour(const float* l, const float* r, float* e0, float* e1, int n, float a, float b) {
  int i = 0;
#if defined(__SSE2__)
  const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b), half = _mm_set1_ps(0.5f);
  for (; i + 4 <= n; i += 4) {
    const __m128 x = _mm_loadu_ps(l + i), y = _mm_loadu_ps(r + i);
    _mm_storeu_ps(e0 + i, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(va, y), _mm_mul_ps(vb, x)), half));
    _mm_storeu_ps(e1 + i, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(vb, y), _mm_mul_ps(va, x)), half));
  }
#endif
  return i;
}

int DecodeMidSideFour(const float* s0, const float* s1, float* d0, float* d1, int n, float a, float b, float d) {
  int i = 0;
#if defined(__SSE2__)
  const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b), vd = _mm_set1_ps(d);
  for (; i + 4 <= n; i += 4) {
    const __m128 x = _mm_loadu_ps(s0 + i), y = _mm_loadu_ps(s1 + i);
    _mm_storeu_ps(d1 + i, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(va, x), _mm_mul_ps(vb, y)), vd));
    _mm_storeu_ps(d0 + i, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(vb, x), _mm_mul_ps(va, y)), vd));
  }
#endif
  return i;
}

#if defined(ORVEL_MIDSIDE_EIGHT)
// AVX without FMA: nothing the compiler could fuse.
__attribute__((target("avx"))) int EncodeMidSideEight(const float* l, const float* r, float* e0, float* e1, int n,
                                                      float a, float b) {
  const __m256 va = _mm256_set1_ps(a), vb = _mm256_set1_ps(b), half = _mm256_set1_ps(0.5f);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 x = _mm256_loadu_ps(l + i), y = _mm256_loadu_ps(r + i);
    _mm256_storeu_ps(e0 + i, _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(va, y), _mm256_mul_ps(vb, x)), half));
    _mm256_storeu_ps(e1 + i, _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(vb, y), _mm256_mul_ps(va, x)), half));
  }
  return i;
}

__attribute__((target("avx"))) int DecodeMidSideEight(const float* s0, const float* s1, float* d0, float* d1, int n,
                                                      float a, float b, float d) {
  const __m256 va = _mm256_set1_ps(a), vb = _mm256_set1_ps(b), vd = _mm256_set1_ps(d);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 x = _mm256_loadu_ps(s0 + i), y = _mm256_loadu_ps(s1 + i);
    _mm256_storeu_ps(d1 + i, _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(va, x), _mm256_mul_ps(vb, y)), vd));
    _mm256_storeu_ps(d0 + i, _mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(vb, x), _mm256_mul_ps(va, y)), vd));
  }
  return i;
}
#endif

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
  int i = 0;
#if defined(ORVEL_MIDSIDE_EIGHT)
  if (width == EMidSideWidth::kEight) i = EncodeMidSideEight(l, r, e0, e1, n, a, b);
#endif
  if (width != EMidSideWidth::kOne) i += EncodeMidSideFour(l + i, r + i, e0 + i, e1 + i, n - i, a, b);
  for (; i < n; ++i) {
    const float x = l[i];
    const float y = r[i];
    e0[i] = (a * y + b * x) * 0.5f;
    e1[i] = (b * y - a * x) * 0.5f;
  }
}

void DecodeMidSideSteady(const float* s0, const float* s1, float* d0, float* d1, int n, float a, float b, float d,
                         EMidSideWidth width) {
  int i = 0;
#if defined(ORVEL_MIDSIDE_EIGHT)
  if (width == EMidSideWidth::kEight) i = DecodeMidSideEight(s0, s1, d0, d1, n, a, b, d);
#endif
  if (width != EMidSideWidth::kOne) i += DecodeMidSideFour(s0 + i, s1 + i, d0 + i, d1 + i, n - i, a, b, d);
  for (; i < n; ++i) {
    const float x = s0[i];
    const float y = s1[i];
    d1[i] = (a * x + b * y) * d;
    d0[i] = (b * x - a * y) * d;
  }
}

void EncodeMidSideSteady(const float* l, const float* r, float* e0, float* e1, int n, float a, float b) {
  EncodeMidSideSteady(l, r, e0, e1, n, a, b, kMidSideWidest);
}

void DecodeMidSideSteady(const float* s0, const float* s1, float* d0, float* d1, int n, float a, float b, float d) {
  DecodeMidSideSteady(s0, s1, d0, d1, n, a, b, d, kMidSideWidest);
}

}  // namespace Orvel::Audio::DSP

#undef ORVEL_MIDSIDE_EIGHT
