#include "dsp/analysis/AnalyzerLevels.h"

#include "dsp/simd/SimdKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// Two and four lanes; the compiler maps them onto whatever vector registers the target has.
using V4f = float __attribute__((vector_size(16)));
using V2f = float __attribute__((vector_size(8)));
using V2i = std::int32_t __attribute__((vector_size(8)));
using V2d = double __attribute__((vector_size(16)));

#if defined(__SSE2__)
// 10·log10(p) of four positive normal powers: p = 2^k·m with m in [√½, √2), ln m = 2·atanh(u),
// u = (m − 1)/(m + 1), |u| < 0.172, whose odd series to u^9 is exact to single precision. ln m is below
// 0.35 and k·ln 2 is added in double, so the level is within 2e-7 dB. Lanes not in `loud` read `floor`.
[[gnu::always_inline]] inline void TenLog10(__m128 p, __m128 loud, __m128d floor, double* levels) {
  const __m128i bits = _mm_castps_si128(p);
  const __m128i fraction = _mm_and_si128(bits, _mm_set1_epi32(0x7fffff));
  // Mantissas from √2 on take the next exponent, so that m stays within [√½, √2).
  const __m128i up = _mm_and_si128(_mm_cmpgt_epi32(fraction, _mm_set1_epi32(0x3504f2)), _mm_set1_epi32(1));
  const __m128 m = _mm_castsi128_ps(_mm_or_si128(fraction, _mm_slli_epi32(_mm_sub_epi32(_mm_set1_epi32(127), up), 23)));
  const __m128i k = _mm_add_epi32(
      _mm_sub_epi32(_mm_and_si128(_mm_srli_epi32(bits, 23), _mm_set1_epi32(0xff)), _mm_set1_epi32(127)), up);
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 u = _mm_div_ps(_mm_sub_ps(m, one), _mm_add_ps(m, one));
  const __m128 u2 = _mm_mul_ps(u, u);
  __m128 series = _mm_add_ps(_mm_mul_ps(u2, _mm_set1_ps(1.0f / 9)), _mm_set1_ps(1.0f / 7));
  series = _mm_add_ps(_mm_mul_ps(series, u2), _mm_set1_ps(1.0f / 5));
  series = _mm_add_ps(_mm_mul_ps(series, u2), _mm_set1_ps(1.0f / 3));
  series = _mm_add_ps(_mm_mul_ps(series, u2), one);
  const __m128 lnm = _mm_mul_ps(_mm_add_ps(u, u), series);
  const __m128 kf = _mm_cvtepi32_ps(k);  // exact
  const __m128d ln2 = _mm_set1_pd(0.69314718055994530942);
  const __m128d scale = _mm_set1_pd(4.3429448190325182765);  // 10 / ln 10
  const __m128d low = _mm_mul_pd(_mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(kf), ln2), _mm_cvtps_pd(lnm)), scale);
  const __m128d high = _mm_mul_pd(
      _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(kf, kf)), ln2), _mm_cvtps_pd(_mm_movehl_ps(lnm, lnm))), scale);
  // Each 32-bit lane mask doubled into a 64-bit one.
  const __m128i mask = _mm_castps_si128(loud);
  const __m128d lowMask = _mm_castsi128_pd(_mm_shuffle_epi32(mask, 0x50));
  const __m128d highMask = _mm_castsi128_pd(_mm_shuffle_epi32(mask, 0xfa));
  _mm_storeu_pd(levels, _mm_or_pd(_mm_and_pd(lowMask, low), _mm_andnot_pd(lowMask, floor)));
  _mm_storeu_pd(levels + 2, _mm_or_pd(_mm_and_pd(highMask, high), _mm_andnot_pd(highMask, floor)));
}
#endif

void Levels(const float* spectrum, int count, double threshold, double floor, double* levels) {
  int i = 0;
#if defined(__SSE2__)
  // The threshold as a float test: p >= threshold in double is p >= the smallest float not below it.
  const float t = static_cast<float>(threshold);
  const float low = static_cast<double>(t) >= threshold ? t : std::nextafter(t, std::numeric_limits<float>::max());
  const __m128 lowest = _mm_set1_ps(low);
  const __m128d bottom = _mm_set1_pd(floor);
  // Zero, subnormal (never stored) and infinite powers (an overflowing input) take the library's logarithm.
  const __m128 smallest = _mm_set1_ps(std::numeric_limits<float>::min());
  const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
  int odd = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 p = _mm_loadu_ps(spectrum + i);
    const __m128 loud = _mm_cmpge_ps(p, lowest);
    if (_mm_movemask_ps(loud) == 0) {
      _mm_storeu_pd(levels + i, bottom);
      _mm_storeu_pd(levels + i + 2, bottom);
      continue;
    }
    const __m128 normal = _mm_and_ps(_mm_cmpge_ps(p, smallest), _mm_cmple_ps(p, largest));
    TenLog10(_mm_or_ps(_mm_and_ps(normal, p), _mm_andnot_ps(normal, _mm_set1_ps(1.0f))), loud, bottom, levels + i);
    odd |= _mm_movemask_ps(_mm_andnot_ps(normal, loud));
  }
  // After the loop, so that the vector loop keeps its constants in registers across no call.
  if (odd != 0)
    for (int j = 0; j < i; ++j)
      if (static_cast<double>(spectrum[j]) >= threshold &&
          !(spectrum[j] >= std::numeric_limits<float>::min() && spectrum[j] <= std::numeric_limits<float>::max()))
        levels[j] = 10.0 * std::log10(static_cast<double>(spectrum[j]));
#endif
  for (; i < count; ++i) {
    const double p = spectrum[i];
    levels[i] = p >= threshold ? 10.0 * std::log10(p) : floor;
  }
}

// maximum[i] = max(maximum[i] − fall, levels[i]), after the levels: on two and four lanes a second pass runs faster
// than one that keeps both in registers.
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

}  // namespace

void SpectrumCurvesPortable(const float* spectrum, int count, double threshold, double floor, double fall,
                            double* levels, double* maximum) {
  Levels(spectrum, count, threshold, floor, levels);
  if (maximum != nullptr) FallingMaximum(maximum, levels, count, fall);
}

void SmoothSpectrumPortable(float* spectrum, const double* re, const double* im, int from, int to, double scale,
                            float release, float attack) {
  const V2d r = {static_cast<double>(release), static_cast<double>(release)};
  const V2d a = {static_cast<double>(attack), static_cast<double>(attack)};
  const V2f smallest = {std::numeric_limits<float>::min(), std::numeric_limits<float>::min()};
  int m = from;
  for (; m + 2 <= to; m += 2) {
    V2d r2, i2;
    std::memcpy(&r2, re + m, sizeof r2);
    std::memcpy(&i2, im + m, sizeof i2);
    // The sum of squares rounded to single precision, as the stored spectrum is.
    const V2f power = __builtin_convertvector(r2 * r2 + i2 * i2, V2f);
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
    const double p = static_cast<float>(re[m] * re[m] + im[m] * im[m]) * scale;
    const double s = spectrum[m];
    const float next = static_cast<float>((s - p) * (s > p ? release : attack) + p);
    spectrum[m] = std::fabs(next) >= std::numeric_limits<float>::min() ? next : 0.0f;
  }
}

void SpectrumCurves(const float* spectrum, int count, double threshold, double floor, double fall, double* levels,
                    double* maximum) {
  BestSimdKernels().spectrumCurves(spectrum, count, threshold, floor, fall, levels, maximum);
}

void SmoothSpectrum(float* spectrum, const double* re, const double* im, int from, int to, double scale, float release,
                    float attack) {
  BestSimdKernels().smoothSpectrum(spectrum, re, im, from, to, scale, release, attack);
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

}  // namespace Orvel::Audio::DSP::Algorithm
