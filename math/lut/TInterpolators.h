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

  static T Evaluate(const T* s, P p) {
    const P e = p + P(1);
    const int k = static_cast<int>(e);
    const T t = static_cast<T>(e - static_cast<P>(k));
    const T a = s[k - 1];
    const T w0 = s[k];
    const T w1 = s[k + 1];
    const T b = s[k + 2];
    const T d0 = w0 - a;
    const T d1 = w1 - w0;
    const T d2 = b - w1;
    const T m0 = d0 * d1 > T(0) ? T(2) * d0 * d1 / (d0 + d1) : T(0);
    const T m1 = d1 * d2 > T(0) ? T(2) * d1 * d2 / (d1 + d2) : T(0);
    const T c1 = m0;
    const T c2 = T(3) * d1 - T(2) * m0 - m1;
    const T c3 = m0 + m1 - T(2) * d1;
    return t * t * (c3 * t + c2) + (c1 * t + w0);
  }
  static void FillGuards(T* s, int n) {
    s[0] = n > 0 ? s[1] : T(0);
    s[n + 1] = n > 0 ? s[n] : T(0);
    s[n + 2] = s[n + 1];
  }
};

}  // namespace Orvel::Core
