#pragma once
// The three interpolation rules of a lookup table. An interpolator holds no data: it fixes how many
// guard elements surround the n stored values and how a position (in table steps from the first
// value) becomes a value. The guards repeat the end values, so no rule needs a bounds test.
// Every Evaluate expects 0 <= p <= n - 1 and n >= 1; TLookupTable makes sure of both.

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
