#pragma once
// Double-precision references shared by the equalizer tests.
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
