#include "dsp/analysis/AnalyzerLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// Two and four lanes; the compiler maps them onto whatever vector registers the target has.
using V4f = float __attribute__((vector_size(16)));
using V4i = std::int32_t __attribute__((vector_size(16)));
using V2l = std::int64_t __attribute__((vector_size(16)));
using V2f = float __attribute__((vector_size(8)));
using V2i = std::int32_t __attribute__((vector_size(8)));
using V2d = double __attribute__((vector_size(16)));

// 10·log10(p) of four positive normal powers: p = 2^k·m with m in [√½, √2), ln m = 2·atanh(u),
// u = (m − 1)/(m + 1), |u| < 0.172, whose odd series to u^9 is exact to single precision; ln m is below 0.35,
// so the level, k·ln 2 + ln m added in double, is within 2e-7 dB.
void TenLog10(V4f p, V4i loud, double floor, double* levels) {
  const V4i bits = reinterpret_cast<V4i>(p);
  const V4i fraction = bits & 0x7fffff;
  // Mantissas from √2 on take the next exponent, so that m stays within [√½, √2).
  const V4i up = (fraction >= 0x3504f3) & 1;
  const V4f m = reinterpret_cast<V4f>(fraction | ((127 - up) << 23));
  const V4i k = ((bits >> 23) & 0xff) - 127 + up;
  const V4f u = (m - 1.0f) / (m + 1.0f);
  const V4f u2 = u * u;
  V4f series = u2 * (1.0f / 9) + 1.0f / 7;
  series = series * u2 + 1.0f / 5;
  series = series * u2 + 1.0f / 3;
  series = series * u2 + 1.0f;
  const V4f lnm = 2.0f * u * series;
  constexpr double kLn2 = 0.69314718055994530942;
  constexpr double kTenOverLn10 = 4.3429448190325182765;
  const V2d low = (__builtin_convertvector(__builtin_shufflevector(k, k, 0, 1), V2d) * kLn2 +
                   __builtin_convertvector(__builtin_shufflevector(lnm, lnm, 0, 1), V2d)) *
                  kTenOverLn10;
  const V2d high = (__builtin_convertvector(__builtin_shufflevector(k, k, 2, 3), V2d) * kLn2 +
                    __builtin_convertvector(__builtin_shufflevector(lnm, lnm, 2, 3), V2d)) *
                   kTenOverLn10;
  // Quiet bins read the floor.
  const V2d bottom = {floor, floor};
  const V2d first = __builtin_convertvector(__builtin_shufflevector(loud, loud, 0, 1), V2l) ? low : bottom;
  const V2d second = __builtin_convertvector(__builtin_shufflevector(loud, loud, 2, 3), V2l) ? high : bottom;
  std::memcpy(levels, &first, sizeof first);
  std::memcpy(levels + 2, &second, sizeof second);
}

}  // namespace

void SpectrumLevels(const float* spectrum, int count, double threshold, double floor, double* levels) {
  // The threshold as a float test: p >= threshold in double is p >= the smallest float not below it.
  const float t = static_cast<float>(threshold);
  const float low = static_cast<double>(t) >= threshold ? t : std::nextafter(t, std::numeric_limits<float>::max());
  // Zero, subnormal (never stored) and infinite powers (an overflowing input) take the library's logarithm.
  constexpr float kSmallest = std::numeric_limits<float>::min();
  constexpr float kLargest = std::numeric_limits<float>::max();
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    V4f p;
    std::memcpy(&p, spectrum + i, sizeof p);
    const V4i loud = p >= low;
    if (!(loud[0] | loud[1] | loud[2] | loud[3])) {
      for (int j = 0; j < 4; ++j) levels[i + j] = floor;
      continue;
    }
    const V4i normal = (p >= kSmallest) & (p <= kLargest);
    TenLog10(normal ? p : V4f{1, 1, 1, 1}, loud, floor, levels + i);
    const V4i odd = loud & ~normal;
    if (odd[0] | odd[1] | odd[2] | odd[3])
      for (int j = 0; j < 4; ++j)
        if (odd[j]) levels[i + j] = 10.0 * std::log10(static_cast<double>(p[j]));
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

float LargestPower(const float* spectrum, int count) {
  V4f largest{};
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    V4f p;
    std::memcpy(&p, spectrum + i, sizeof p);
    largest = p > largest ? p : largest;
  }
  float result = 0;
  for (int j = 0; j < 4; ++j) result = largest[j] > result ? largest[j] : result;
  for (; i < count; ++i) result = spectrum[i] > result ? spectrum[i] : result;
  return result;
}

void FallingMaximum(double* maximum, const double* levels, int count, double fall) {
  const V2d drop = {fall, fall};
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    V2d m, l;
    std::memcpy(&m, maximum + i, sizeof m);
    std::memcpy(&l, levels + i, sizeof l);
    m -= drop;
    m = m < l ? l : m;
    std::memcpy(maximum + i, &m, sizeof m);
  }
  for (; i < count; ++i) maximum[i] = std::max(maximum[i] - fall, levels[i]);
}

}  // namespace Orvel::Audio::DSP::Algorithm
