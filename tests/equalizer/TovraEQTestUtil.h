#pragma once
// Double-precision references shared by the equalizer tests.
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace TovraEQTest {

// Unscaled inverse of the packed real spectrum: a_t = (R0 + RN cos(pi t)) / 2 + sum (Rk cos + Ik sin).
inline std::vector<double> NaiveInverse(const std::vector<double>& a) {
  const int n = static_cast<int>(a.size());
  std::vector<double> out(n);
  for (int t = 0; t < n; ++t) {
    double s = 0.5 * (a[0] + a[1] * ((t & 1) ? -1.0 : 1.0));
    for (int k = 1; k < n / 2; ++k) {
      const double phase = 2.0 * std::numbers::pi * k * t / n;
      s += a[2 * k] * std::cos(phase) + a[2 * k + 1] * std::sin(phase);
    }
    out[t] = s;
  }
  return out;
}

// |H(f)| of a kernel at frequency f for a sample rate fs.
inline double KernelMagnitude(const float* h, int L, double f, double fs) {
  std::complex<double> sum = 0.0;
  for (int j = 0; j < L; ++j) sum += static_cast<double>(h[j]) * std::polar(1.0, -2.0 * std::numbers::pi * f * j / fs);
  return std::abs(sum);
}

inline double ToDecibels(double x) {
  return 20.0 * std::log10(x);
}

// Amplitude of the sinusoid of frequency f (cycles per sample) in y[first, last): least squares on sin/cos.
inline double FitAmplitude(const std::vector<float>& y, int first, int last, double f) {
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (int i = first; i < last; ++i) {
    const double s = std::sin(2.0 * std::numbers::pi * f * i), c = std::cos(2.0 * std::numbers::pi * f * i);
    ss += s * s;
    sc += s * c;
    cc += c * c;
    ys += y[i] * s;
    yc += y[i] * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  return std::hypot(a, b);
}

// |y - sum_j h[j] x(i - j)| over its bound, for one output sample y of kernel h (double, gain folded in):
// 1e-6 of sum_j |h[j] x(i - j)|, plus, when a partitioned FFT tail of sub-blocks of B samples computed it,
// the float transforms' rounding, 1e-7 of |h|_2 times the 2-norm of the last L + 2B inputs (their frames
// reach 2B samples past the kernel). That term matters only where the signal starts from or falls to
// silence; in a running signal the first alone holds. `whole`: the sub-block of sample i may have been taken
// whole by transform, whose rounding then reaches the rest of that sub-block too. Above 1 fails.
inline double ErrorOverBound(const std::vector<double>& h, const std::vector<float>& x, int i, float y, int partition,
                             bool whole = false) {
  const int L = static_cast<int>(h.size());
  double sum = 0.0, bound = 0.0;
  for (int j = 0; j < L && j <= i; ++j) {
    sum += h[j] * x[i - j];
    bound += std::abs(h[j] * x[i - j]);
  }
  bound *= 1e-6;
  if (partition > 0) {
    double hh = 0.0, xx = 0.0;
    for (double v : h) hh += v * v;
    for (int j = 0; j < L + 2 * partition && j <= i; ++j) xx += double(x[i - j]) * x[i - j];
    const int end = whole ? std::min(static_cast<int>(x.size()), (i / partition + 1) * partition) : 0;
    for (int k = i + 1; k < end; ++k) xx += double(x[k]) * x[k];
    bound += 1e-7 * std::sqrt(hh * xx);
  }
  const double error = std::abs(y - sum);
  return error == 0.0 ? 0.0 : error / bound;
}

// A deterministic pseudo-random signal in [-1, 1].
inline std::vector<float> Noise(int count, unsigned seed) {
  std::vector<float> x(count);
  unsigned s = seed * 2654435761u + 1u;
  for (float& v : x) {
    s = s * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<int>(s >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
  }
  return x;
}

}  // namespace TovraEQTest
