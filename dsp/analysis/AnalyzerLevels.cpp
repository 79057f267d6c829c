#include "dsp/analysis/AnalyzerLevels.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// Two lanes; the compiler maps them onto whatever vector registers the target has.
using V2l = std::int64_t __attribute__((vector_size(16)));
using V2f = float __attribute__((vector_size(8)));
using V2i = std::int32_t __attribute__((vector_size(8)));
using V2d = double __attribute__((vector_size(16)));

// 10·log10(p) for positive normal p: p = 2^k·m with m in [√½, √2), ln m = 2·atanh(u), u = (m − 1)/(m + 1),
// |u| < 0.172, whose odd series to u^15 leaves an error below 1e-13.
V2d TenLog10(V2f p) {
  const V2i bits = reinterpret_cast<V2i>(p);
  const V2i fraction = bits & 0x7fffff;
  // Mantissas from √2 on take the next exponent, so that m stays within [√½, √2).
  const V2i up = fraction >= 0x3504f3 ? V2i{1, 1} : V2i{};
  const V2f mf = reinterpret_cast<V2f>(fraction | ((127 - up) << 23));
  const V2i k = ((bits >> 23) & 0xff) - 127 + up;
  const V2d m = __builtin_convertvector(mf, V2d);
  const V2d u = (m - 1.0) / (m + 1.0);
  const V2d u2 = u * u;
  V2d series = V2d{1.0, 1.0} / 15;
  series = series * u2 + 1.0 / 13;
  series = series * u2 + 1.0 / 11;
  series = series * u2 + 1.0 / 9;
  series = series * u2 + 1.0 / 7;
  series = series * u2 + 1.0 / 5;
  series = series * u2 + 1.0 / 3;
  series = series * u2 + 1.0;
  const V2d ln = __builtin_convertvector(k, V2d) * 0.69314718055994530942 + 2.0 * u * series;
  return ln * 4.3429448190325182765;  // 10 / ln 10
}

}  // namespace

void SpectrumLevels(const float* spectrum, int count, double threshold, double floor, double* levels) {
  const V2d low = {threshold, threshold};
  const V2d bottom = {floor, floor};
  // Below the smallest normal float (never stored) or infinite (an overflowing input): the library.
  const V2f smallest = {std::numeric_limits<float>::min(), std::numeric_limits<float>::min()};
  const V2f largest = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    V2f p;
    std::memcpy(&p, spectrum + i, sizeof p);
    const V2l loud = __builtin_convertvector(p, V2d) >= low;
    V2d level = bottom;
    if (loud[0] | loud[1]) {
      const V2i normal = (p >= smallest) & (p <= largest);
      level = loud ? TenLog10(normal ? p : V2f{1.0f, 1.0f}) : bottom;
      if (!normal[0] || !normal[1])
        for (int j = 0; j < 2; ++j)
          if (loud[j] && !normal[j]) level[j] = 10.0 * std::log10(static_cast<double>(p[j]));
    }
    std::memcpy(levels + i, &level, sizeof level);
  }
  for (; i < count; ++i) {
    const double p = spectrum[i];
    levels[i] = p >= threshold ? 10.0 * std::log10(p) : floor;
  }
}

void SmoothSpectrum(float* spectrum, const double* packed, int from, int to, double scale, float release,
                    float attack) {
  const V2d r = {static_cast<double>(release), static_cast<double>(release)};
  const V2d a = {static_cast<double>(attack), static_cast<double>(attack)};
  const V2f smallest = {std::numeric_limits<float>::min(), std::numeric_limits<float>::min()};
  int m = from;
  for (; m + 2 <= to; m += 2) {
    V2d first, second;
    std::memcpy(&first, packed + 2 * m, sizeof first);
    std::memcpy(&second, packed + 2 * m + 2, sizeof second);
    const V2d re = __builtin_shufflevector(first, second, 0, 2);
    const V2d im = __builtin_shufflevector(first, second, 1, 3);
    // The sum of squares rounded to single precision, as the stored spectrum is.
    const V2f power = __builtin_convertvector(re * re + im * im, V2f);
    const V2d p = __builtin_convertvector(power, V2d) * scale;
    V2f stored;
    std::memcpy(&stored, spectrum + m, sizeof stored);
    const V2d s = __builtin_convertvector(stored, V2d);
    const V2d c = s > p ? r : a;
    const V2f next = __builtin_convertvector((s - p) * c + p, V2f);
    const V2f magnitude = reinterpret_cast<V2f>(reinterpret_cast<V2i>(next) & 0x7fffffff);
    // Zero and subnormals read 0; so does NaN, so one bad input sample cannot freeze the display.
    stored = magnitude >= smallest ? next : V2f{};
    std::memcpy(spectrum + m, &stored, sizeof stored);
  }
  for (; m < to; ++m) {
    const double p = static_cast<float>(packed[2 * m] * packed[2 * m] + packed[2 * m + 1] * packed[2 * m + 1]) * scale;
    const double s = spectrum[m];
    const float next = static_cast<float>((s - p) * (s > p ? release : attack) + p);
    spectrum[m] = std::fabs(next) >= std::numeric_limits<float>::min() ? next : 0.0f;
  }
}

}  // namespace Orvel::Audio::DSP::Algorithm
