#include "dsp/channels/MidSideMatrix.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvel::Audio::DSP {

void EncodeMidSideSteady(const float* l, const float* r, float* e0, float* e1, int n, float a, float b) {
  int i = 0;
#if defined(__SSE2__)
  const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b), half = _mm_set1_ps(0.5f);
  for (; i + 4 <= n; i += 4) {
    const __m128 x = _mm_loadu_ps(l + i), y = _mm_loadu_ps(r + i);
    _mm_storeu_ps(e0 + i, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(va, y), _mm_mul_ps(vb, x)), half));
    _mm_storeu_ps(e1 + i, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(vb, y), _mm_mul_ps(va, x)), half));
  }
#endif
  for (; i < n; ++i) {
    const float x = l[i];
    const float y = r[i];
    e0[i] = (a * y + b * x) * 0.5f;
    e1[i] = (b * y - a * x) * 0.5f;
  }
}

void DecodeMidSideSteady(const float* s0, const float* s1, float* d0, float* d1, int n, float a, float b, float d) {
  int i = 0;
#if defined(__SSE2__)
  const __m128 va = _mm_set1_ps(a), vb = _mm_set1_ps(b), vd = _mm_set1_ps(d);
  for (; i + 4 <= n; i += 4) {
    const __m128 x = _mm_loadu_ps(s0 + i), y = _mm_loadu_ps(s1 + i);
    _mm_storeu_ps(d1 + i, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(va, x), _mm_mul_ps(vb, y)), vd));
    _mm_storeu_ps(d0 + i, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(vb, x), _mm_mul_ps(va, y)), vd));
  }
#endif
  for (; i < n; ++i) {
    const float x = s0[i];
    const float y = s1[i];
    d1[i] = (a * x + b * y) * d;
    d0[i] = (b * x - a * y) * d;
  }
}

}  // namespace Orvel::Audio::DSP
