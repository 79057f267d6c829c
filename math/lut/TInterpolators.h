#pragma once
// The three interpolation rules of a lookup table. An interpolator holds no data: it fixes how many
// guard elements surround the n stored values and how a position (in table steps from the first
// value) becomes a value. The guards repeat the end values, so no rule needs a bounds test.
// Every Evaluate expects 0 <= p <= n - 1 and n >= 1; TLookupTable makes sure of both.

#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvel::Core {

template <class T, class P>
class TNearestInterpolator {
 public:
  static constexpr int kGuardCount = 0;
  static constexpr int kFirstValue = 0;  // storage index of y(0)

  static T Evaluate(const T* s, P p) { return s[static_cast<int>(p + P(0.5))]; }
  struct Segment {};
  static T Evaluate(const T* s, P p, Segment&) { return Evaluate(s, p); }
  static void FillGuards(T*, int) {}
};

template <class T, class P>
class TLinearInterpolator {
 public:
  static constexpr int kGuardCount = 1;
  static constexpr int kFirstValue = 0;

  static T Evaluate(const T* s, P p) {
    const int k = static_cast<int>(p);
    const T t = static_cast<T>(p - static_cast<P>(k));
    return s[k] + (s[k + 1] - s[k]) * t;
  }
  struct Segment {};
  static T Evaluate(const T* s, P p, Segment&) { return Evaluate(s, p); }
  static void FillGuards(T* s, int n) { s[n] = n > 0 ? s[n - 1] : T(0); }
};

// Cubic Hermite segments whose end slopes are the harmonic mean of the neighbouring differences, and
// 0 where those differences change sign or vanish: the curve is flat at every local extremum and never
// leaves the range of the values around it.
template <class T, class P>
class TConstrainedSplineInterpolator {
 public:
  static constexpr int kGuardCount = 3;
  static constexpr int kFirstValue = 1;

  // The cubic of the segment from storage index k, kept by a caller that evaluates many positions in a row, so
  // that a segment several of them fall in is fitted once (a spectrum's low bins span many pixels).
  struct Segment {
    int k = -1;
    T w0 = T(0);
    T c1 = T(0);
    T c2 = T(0);
    T c3 = T(0);
  };

  static T Evaluate(const T* s, P p) {
    Segment segment;
    return Evaluate(s, p, segment);
  }
  static T Evaluate(const T* s, P p, Segment& segment) {
    const P e = p + P(1);
    const int k = static_cast<int>(e);
    const T t = static_cast<T>(e - static_cast<P>(k));
    if (k != segment.k) Fit(s, k, segment);
    return t * t * (segment.c3 * t + segment.c2) + (segment.c1 * t + segment.w0);
  }
  // Evaluate at count positions, bit for bit, fitting every position's segment with no branch on the data: a row
  // of positions that mostly fall in segments of their own (a spectrum's high bins, many per pixel) costs no
  // mispredicted slope signs. Positions as Evaluate takes them.
  static void EvaluateRow(const T* s, const P* p, T* y, int count) {
    int i = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<T, double> && std::is_same_v<P, double>) {
      const __m128d zero = _mm_setzero_pd();
      const __m128d one = _mm_set1_pd(1.0);
      const __m128d two = _mm_set1_pd(2.0);
      const __m128d three = _mm_set1_pd(3.0);
      // The slope at a node from the differences either side: 0 unless they share a sign, as Fit has it.
      auto slope = [&](__m128d left, __m128d right) {
        const __m128d mean = _mm_div_pd(_mm_mul_pd(_mm_mul_pd(two, left), right), _mm_add_pd(left, right));
        return _mm_and_pd(_mm_cmpgt_pd(_mm_mul_pd(left, right), zero), mean);
      };
      // The cubic of the segment from w0 to w1 with end slopes m0 and m1, at t, as Fit and Evaluate make it.
      auto cubic = [&](__m128d t, __m128d w0, __m128d w1, __m128d m0, __m128d m1) {
        const __m128d d1 = _mm_sub_pd(w1, w0);
        const __m128d c2 = _mm_sub_pd(_mm_sub_pd(_mm_mul_pd(three, d1), _mm_mul_pd(two, m0)), m1);
        const __m128d c3 = _mm_sub_pd(_mm_add_pd(m0, m1), _mm_mul_pd(two, d1));
        const __m128d high = _mm_mul_pd(_mm_mul_pd(t, t), _mm_add_pd(_mm_mul_pd(c3, t), c2));
        return _mm_add_pd(high, _mm_add_pd(_mm_mul_pd(m0, t), w0));
      };
      // Where the row's segments share nodes (a spectrum's low bins span many pixels), each node's slope is worked
      // out once, for the nodes from the row's first segment to past its last.
      constexpr int kMaxNodes = 130;
      // A segment's index only grows with its position, so the row's lowest and highest position give the first
      // and last; positions are never NaN.
      int first = 0;
      int last = 0;
      if (count > 0) {
        __m128d low = _mm_set1_pd(p[0]);
        __m128d high = low;
        int j = 0;
        for (; j + 2 <= count; j += 2) {
          const __m128d v = _mm_loadu_pd(p + j);
          low = _mm_min_pd(low, v);
          high = _mm_max_pd(high, v);
        }
        if (j < count) {
          const __m128d v = _mm_set1_pd(p[j]);
          low = _mm_min_pd(low, v);
          high = _mm_max_pd(high, v);
        }
        low = _mm_min_pd(low, _mm_unpackhi_pd(low, low));
        high = _mm_max_pd(high, _mm_unpackhi_pd(high, high));
        first = static_cast<int>(_mm_cvtsd_f64(low) + P(1));
        last = static_cast<int>(_mm_cvtsd_f64(high) + P(1));
      }
      const int nodes = last - first + 2;
      if (count >= 2 && nodes <= kMaxNodes && nodes < 2 * count) {
        T slopes[kMaxNodes];
        int j = 0;
        for (; j + 2 <= nodes; j += 2) {
          const T* n = s + first + j;
          const __m128d before = _mm_loadu_pd(n - 1), at = _mm_loadu_pd(n), after = _mm_loadu_pd(n + 1);
          _mm_storeu_pd(slopes + j, slope(_mm_sub_pd(at, before), _mm_sub_pd(after, at)));
        }
        for (; j < nodes; ++j) {
          const T* n = s + first + j;
          const T left = n[0] - n[-1];
          const T right = n[1] - n[0];
          slopes[j] = left * right > T(0) ? T(2) * left * right / (left + right) : T(0);
        }
        for (; i + 2 <= count; i += 2) {
          const __m128d e = _mm_add_pd(_mm_loadu_pd(p + i), one);
          const __m128i k = _mm_cvttpd_epi32(e);
          const __m128d t = _mm_sub_pd(e, _mm_cvtepi32_pd(k));
          const int k0 = _mm_cvtsi128_si32(k);
          const int k1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(k, 1));
          const __m128d ends0 = _mm_loadu_pd(s + k0), ends1 = _mm_loadu_pd(s + k1);
          const __m128d slopes0 = _mm_loadu_pd(slopes + (k0 - first)), slopes1 = _mm_loadu_pd(slopes + (k1 - first));
          _mm_storeu_pd(y + i, cubic(t, _mm_unpacklo_pd(ends0, ends1), _mm_unpackhi_pd(ends0, ends1),
                                     _mm_unpacklo_pd(slopes0, slopes1), _mm_unpackhi_pd(slopes0, slopes1)));
        }
      }
      for (; i + 2 <= count; i += 2) {
        const __m128d e = _mm_add_pd(_mm_loadu_pd(p + i), one);
        const __m128i k = _mm_cvttpd_epi32(e);
        const __m128d t = _mm_sub_pd(e, _mm_cvtepi32_pd(k));
        const T* s0 = s + _mm_cvtsi128_si32(k);
        const T* s1 = s + _mm_cvtsi128_si32(_mm_shuffle_epi32(k, 1));
        const __m128d lo0 = _mm_loadu_pd(s0 - 1), hi0 = _mm_loadu_pd(s0 + 1);
        const __m128d lo1 = _mm_loadu_pd(s1 - 1), hi1 = _mm_loadu_pd(s1 + 1);
        const __m128d a = _mm_unpacklo_pd(lo0, lo1);
        const __m128d w0 = _mm_unpackhi_pd(lo0, lo1);
        const __m128d w1 = _mm_unpacklo_pd(hi0, hi1);
        const __m128d b = _mm_unpackhi_pd(hi0, hi1);
        const __m128d d1 = _mm_sub_pd(w1, w0);
        _mm_storeu_pd(y + i, cubic(t, w0, w1, slope(_mm_sub_pd(w0, a), d1), slope(d1, _mm_sub_pd(b, w1))));
      }
    }
#endif
    Segment segment;
    for (; i < count; ++i) y[i] = Evaluate(s, p[i], segment);
  }
  static void Fit(const T* s, int k, Segment& segment) {
    const T a = s[k - 1];
    const T w0 = s[k];
    const T w1 = s[k + 1];
    const T b = s[k + 2];
    const T d0 = w0 - a;
    const T d1 = w1 - w0;
    const T d2 = b - w1;
    const T m0 = d0 * d1 > T(0) ? T(2) * d0 * d1 / (d0 + d1) : T(0);
    const T m1 = d1 * d2 > T(0) ? T(2) * d1 * d2 / (d1 + d2) : T(0);
    segment.k = k;
    segment.w0 = w0;
    segment.c1 = m0;
    segment.c2 = T(3) * d1 - T(2) * m0 - m1;
    segment.c3 = m0 + m1 - T(2) * d1;
  }
  static void FillGuards(T* s, int n) {
    s[0] = n > 0 ? s[1] : T(0);
    s[n + 1] = n > 0 ? s[n] : T(0);
    s[n + 2] = s[n + 1];
  }
};

}  // namespace Orvel::Core
