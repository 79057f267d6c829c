// The analyzer's per-bin kernels sixteen floats (eight doubles) wide, with mask registers for the lane choices.
// Built with AVX-512 and contraction off (see dsp/CMakeLists.txt): every lane runs the portable kernels'
// operations in the same order, so both give the same bits. Reached only through the kernel table.
#if defined(__x86_64__)
#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "dsp/analysis/AnalyzerLevels.h"

// GCC 12's conversion intrinsics start from an undefined register that it then reports.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace Orvel::Audio::DSP::Algorithm {
namespace {

// maximum = max(maximum − fall, level), eight lanes.
[[gnu::always_inline]] inline void StoreMaximum(__m512d level, __m512d fall, double* maximum) {
  const __m512d fallen = _mm512_sub_pd(_mm512_loadu_pd(maximum), fall);
  _mm512_storeu_pd(maximum, _mm512_mask_blend_pd(_mm512_cmp_pd_mask(fallen, level, _CMP_LT_OQ), fallen, level));
}

// Eight levels: (k·ln 2 + ln m)·10/ln 10 where loud, else floor.
template <bool kMaximum>
[[gnu::always_inline]] inline void StoreLevels(__m256 kf, __m256 lnm, __mmask8 loud, __m512d floor, __m512d fall,
                                               double* levels, double* maximum) {
  const __m512d ln2 = _mm512_set1_pd(0.69314718055994530942);
  const __m512d scale = _mm512_set1_pd(4.3429448190325182765);  // 10 / ln 10
  const __m512d level =
      _mm512_mul_pd(_mm512_add_pd(_mm512_mul_pd(_mm512_cvtps_pd(kf), ln2), _mm512_cvtps_pd(lnm)), scale);
  const __m512d chosen = _mm512_mask_blend_pd(loud, floor, level);
  _mm512_storeu_pd(levels, chosen);
  if constexpr (kMaximum) StoreMaximum(chosen, fall, maximum);
}

template <bool kMaximum>
void Curves(const float* spectrum, int count, double threshold, double floor, double fall, double* levels,
            double* maximum) {
  const float t = static_cast<float>(threshold);
  const float low = static_cast<double>(t) >= threshold ? t : std::nextafter(t, std::numeric_limits<float>::max());
  const __m512 lowest = _mm512_set1_ps(low);
  const __m512d bottom = _mm512_set1_pd(floor);
  const __m512d drop = _mm512_set1_pd(fall);
  const __m512 smallest = _mm512_set1_ps(std::numeric_limits<float>::min());
  const __m512 largest = _mm512_set1_ps(std::numeric_limits<float>::max());
  const __m512 one = _mm512_set1_ps(1.0f);
  const __m512 lowestLn = _mm512_set1_ps(-std::numeric_limits<float>::infinity());
  const __m512i fractionBits = _mm512_set1_epi32(0x7fffff);
  unsigned odd = 0;
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512 p = _mm512_loadu_ps(spectrum + i);
    const __mmask16 loud = _mm512_cmp_ps_mask(p, lowest, _CMP_GE_OQ);
    if (loud == 0) {
      _mm512_storeu_pd(levels + i, bottom);
      _mm512_storeu_pd(levels + i + 8, bottom);
      if constexpr (kMaximum) {
        StoreMaximum(bottom, drop, maximum + i);
        StoreMaximum(bottom, drop, maximum + i + 8);
      }
      continue;
    }
    const __mmask16 normal = _mm512_cmp_ps_mask(p, smallest, _CMP_GE_OQ) & _mm512_cmp_ps_mask(p, largest, _CMP_LE_OQ);
    odd |= static_cast<unsigned>(loud & ~normal);
    const __m512i bits = _mm512_castps_si512(_mm512_mask_blend_ps(normal, one, p));
    const __m512i fraction = _mm512_and_si512(bits, fractionBits);
    // Mantissas from √2 on take the next exponent, so that m stays within [√½, √2).
    const __m512i up =
        _mm512_maskz_mov_epi32(_mm512_cmpgt_epi32_mask(fraction, _mm512_set1_epi32(0x3504f2)), _mm512_set1_epi32(1));
    const __m512 m = _mm512_castsi512_ps(
        _mm512_or_si512(fraction, _mm512_slli_epi32(_mm512_sub_epi32(_mm512_set1_epi32(127), up), 23)));
    const __m512i k =
        _mm512_add_epi32(_mm512_sub_epi32(_mm512_and_si512(_mm512_srli_epi32(bits, 23), _mm512_set1_epi32(0xff)),
                                          _mm512_set1_epi32(127)),
                         up);
    const __m512 u = _mm512_div_ps(_mm512_sub_ps(m, one), _mm512_add_ps(m, one));
    const __m512 u2 = _mm512_mul_ps(u, u);
    __m512 series = _mm512_add_ps(_mm512_mul_ps(u2, _mm512_set1_ps(1.0f / 9)), _mm512_set1_ps(1.0f / 7));
    series = _mm512_add_ps(_mm512_mul_ps(series, u2), _mm512_set1_ps(1.0f / 5));
    series = _mm512_add_ps(_mm512_mul_ps(series, u2), _mm512_set1_ps(1.0f / 3));
    series = _mm512_add_ps(_mm512_mul_ps(series, u2), one);
    // The fix-up below redoes lanes that are not normal; until then they read −∞, so the maximum only falls.
    const __m512 lnm = _mm512_mask_blend_ps(normal, lowestLn, _mm512_mul_ps(_mm512_add_ps(u, u), series));
    const __m512 kf = _mm512_cvtepi32_ps(k);  // exact
    StoreLevels<kMaximum>(_mm512_castps512_ps256(kf), _mm512_castps512_ps256(lnm), static_cast<__mmask8>(loud), bottom,
                          drop, levels + i, kMaximum ? maximum + i : nullptr);
    StoreLevels<kMaximum>(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(kf), 1)),
                          _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(lnm), 1)),
                          static_cast<__mmask8>(loud >> 8), bottom, drop, levels + i + 8,
                          kMaximum ? maximum + i + 8 : nullptr);
  }
  // Zero, subnormal (never stored) and infinite powers (an overflowing input) take the library's logarithm.
  if (odd != 0)
    for (int j = 0; j < i; ++j)
      if (static_cast<double>(spectrum[j]) >= threshold &&
          !(spectrum[j] >= std::numeric_limits<float>::min() && spectrum[j] <= std::numeric_limits<float>::max())) {
        levels[j] = 10.0 * std::log10(static_cast<double>(spectrum[j]));
        if constexpr (kMaximum) maximum[j] = maximum[j] < levels[j] ? levels[j] : maximum[j];
      }
  if (i < count)
    SpectrumCurvesAVX2(spectrum + i, count - i, threshold, floor, fall, levels + i, kMaximum ? maximum + i : nullptr);
}

}  // namespace

void SpectrumCurvesAVX512(const float* spectrum, int count, double threshold, double floor, double fall, double* levels,
                          double* maximum) {
  if (maximum != nullptr)
    Curves<true>(spectrum, count, threshold, floor, fall, levels, maximum);
  else
    Curves<false>(spectrum, count, threshold, floor, fall, levels, nullptr);
}

void SmoothSpectrumAVX512(float* spectrum, const double* re, const double* im, int from, int to, double scale,
                          float release, float attack) {
  const __m512d r = _mm512_set1_pd(static_cast<double>(release));
  const __m512d a = _mm512_set1_pd(static_cast<double>(attack));
  const __m512d s8 = _mm512_set1_pd(scale);
  const __m256 smallest = _mm256_set1_ps(std::numeric_limits<float>::min());
  const __m256 magnitudeBits = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  int m = from;
  for (; m + 8 <= to; m += 8) {
    const __m512d x = _mm512_loadu_pd(re + m);
    const __m512d y = _mm512_loadu_pd(im + m);
    // The sum of squares rounded to single precision, as the stored spectrum is.
    const __m256 power = _mm512_cvtpd_ps(_mm512_add_pd(_mm512_mul_pd(x, x), _mm512_mul_pd(y, y)));
    const __m512d p = _mm512_mul_pd(_mm512_cvtps_pd(power), s8);
    const __m512d s = _mm512_cvtps_pd(_mm256_loadu_ps(spectrum + m));
    const __m512d c = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(s, p, _CMP_GT_OQ), a, r);
    const __m256 next = _mm512_cvtpd_ps(_mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(s, p), c), p));
    // Zero and subnormals read 0; so does NaN, so one bad input sample cannot freeze the display.
    const __mmask8 keep = _mm256_cmp_ps_mask(_mm256_and_ps(next, magnitudeBits), smallest, _CMP_GE_OQ);
    _mm256_storeu_ps(spectrum + m, _mm256_maskz_mov_ps(keep, next));
  }
  if (m < to) SmoothSpectrumAVX2(spectrum, re, im, m, to, scale, release, attack);
}

}  // namespace Orvel::Audio::DSP::Algorithm
#endif
