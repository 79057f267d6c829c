// The analyzer's per-bin kernels eight floats (four doubles) wide. Built with -mavx2 and no FMA, with
// contraction off (see dsp/CMakeLists.txt): every lane runs the portable kernels' operations in the same
// order, so both give the same bits. Reached only through the kernel table.
#if defined(__x86_64__)
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "dsp/analysis/AnalyzerLevels.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace Orvel::Audio::DSP::Algorithm {
namespace {

using V8f = float __attribute__((vector_size(32)));
using V8i = std::int32_t __attribute__((vector_size(32)));
using V4f = float __attribute__((vector_size(16)));
using V4i = std::int32_t __attribute__((vector_size(16)));
using V4d = double __attribute__((vector_size(32)));
using V4l = std::int64_t __attribute__((vector_size(32)));

template <typename V, typename T>
[[gnu::always_inline]] inline V Splat(T value) {
  V v;
  for (std::size_t k = 0; k < sizeof(V) / sizeof(T); ++k) v[k] = value;
  return v;
}

template <typename V, typename T>
[[gnu::always_inline]] inline void Load(V& v, const T* p) {
  std::memcpy(&v, p, sizeof v);
}

template <typename V, typename T>
[[gnu::always_inline]] inline void Store(T* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// Four levels from the low (half 0) or high (half 1) lanes: (k·ln 2 + ln m)·10/ln 10 where loud, else floor.
[[gnu::always_inline]] inline void StoreLevels(V4f kf, V4f lnm, V4i loud, V4d floor, double* levels) {
  const V4d ln2 = Splat<V4d>(0.69314718055994530942);
  const V4d scale = Splat<V4d>(4.3429448190325182765);  // 10 / ln 10
  const V4d level = (__builtin_convertvector(kf, V4d) * ln2 + __builtin_convertvector(lnm, V4d)) * scale;
  Store(levels, __builtin_convertvector(loud, V4l) != 0 ? level : floor);
}

}  // namespace

void SpectrumLevelsAVX2(const float* spectrum, int count, double threshold, double floor, double* levels) {
  const float t = static_cast<float>(threshold);
  const float low = static_cast<double>(t) >= threshold ? t : std::nextafter(t, std::numeric_limits<float>::max());
  const V8f lowest = Splat<V8f>(low);
  const V4d bottom = Splat<V4d>(floor);
  const V8f smallest = Splat<V8f>(std::numeric_limits<float>::min());
  const V8f largest = Splat<V8f>(std::numeric_limits<float>::max());
  const V8f one = Splat<V8f>(1.0f);
  V8i odd{};
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    V8f p;
    Load(p, spectrum + i);
    const V8i loud = p >= lowest;
    bool any = false;
    for (int k = 0; k < 8; ++k) any |= loud[k] != 0;
    if (!any) {
      Store(levels + i, bottom);
      Store(levels + i + 4, bottom);
      continue;
    }
    const V8i normal = (p >= smallest) & (p <= largest);
    odd |= ~normal & loud;
    const V8i bits = reinterpret_cast<V8i>(normal != 0 ? p : one);
    const V8i fraction = bits & 0x7fffff;
    // Mantissas from √2 on take the next exponent, so that m stays within [√½, √2).
    const V8i up = (fraction > 0x3504f2) & 1;
    const V8f m = reinterpret_cast<V8f>(fraction | ((127 - up) << 23));
    const V8i k = (((bits >> 23) & 0xff) - 127) + up;
    const V8f u = (m - one) / (m + one);
    const V8f u2 = u * u;
    V8f series = u2 * Splat<V8f>(1.0f / 9) + Splat<V8f>(1.0f / 7);
    series = series * u2 + Splat<V8f>(1.0f / 5);
    series = series * u2 + Splat<V8f>(1.0f / 3);
    series = series * u2 + one;
    const V8f lnm = (u + u) * series;
    const V8f kf = __builtin_convertvector(k, V8f);
    StoreLevels(__builtin_shufflevector(kf, kf, 0, 1, 2, 3), __builtin_shufflevector(lnm, lnm, 0, 1, 2, 3),
                __builtin_shufflevector(loud, loud, 0, 1, 2, 3), bottom, levels + i);
    StoreLevels(__builtin_shufflevector(kf, kf, 4, 5, 6, 7), __builtin_shufflevector(lnm, lnm, 4, 5, 6, 7),
                __builtin_shufflevector(loud, loud, 4, 5, 6, 7), bottom, levels + i + 4);
  }
  bool fix = false;
  for (int k = 0; k < 8; ++k) fix |= odd[k] != 0;
  // Zero, subnormal (never stored) and infinite powers (an overflowing input) take the library's logarithm.
  if (fix)
    for (int j = 0; j < i; ++j)
      if (static_cast<double>(spectrum[j]) >= threshold &&
          !(spectrum[j] >= std::numeric_limits<float>::min() && spectrum[j] <= std::numeric_limits<float>::max()))
        levels[j] = 10.0 * std::log10(static_cast<double>(spectrum[j]));
  if (i < count) SpectrumLevelsPortable(spectrum + i, count - i, threshold, floor, levels + i);
}

void SmoothSpectrumAVX2(float* spectrum, const double* re, const double* im, int from, int to, double scale,
                        float release, float attack) {
  const V4d r = Splat<V4d>(static_cast<double>(release));
  const V4d a = Splat<V4d>(static_cast<double>(attack));
  const V4d s4 = Splat<V4d>(scale);
  const V4f smallest = Splat<V4f>(std::numeric_limits<float>::min());
  int m = from;
  for (; m + 4 <= to; m += 4) {
    V4d x, y;
    Load(x, re + m);
    Load(y, im + m);
    // The sum of squares rounded to single precision, as the stored spectrum is.
    const V4f power = __builtin_convertvector(x * x + y * y, V4f);
    const V4d p = __builtin_convertvector(power, V4d) * s4;
    V4f stored;
    Load(stored, spectrum + m);
    const V4d s = __builtin_convertvector(stored, V4d);
    const V4d c = s > p ? r : a;
    const V4f next = __builtin_convertvector((s - p) * c + p, V4f);
    const V4f magnitude = reinterpret_cast<V4f>(reinterpret_cast<V4i>(next) & 0x7fffffff);
    // Zero and subnormals read 0; so does NaN, so one bad input sample cannot freeze the display.
    stored = magnitude >= smallest ? next : V4f{};
    Store(spectrum + m, stored);
  }
  if (m < to) SmoothSpectrumPortable(spectrum, re, im, m, to, scale, release, attack);
}

void WindowSamplesAVX2(const float* samples, long stride, const double* window, int count, double* frame) {
  int j = 0;
  if (stride == 1) {
    for (; j + 4 <= count; j += 4) {
      V4f x;
      V4d w;
      Load(x, samples + j);
      Load(w, window + j);
      Store(frame + j, __builtin_convertvector(x, V4d) * w);
    }
  }
  if (j < count) WindowSamplesPortable(samples + j * stride, stride, window + j, count - j, frame + j);
}

}  // namespace Orvel::Audio::DSP::Algorithm
#endif
