// The analyzer's per-bin kernels eight floats (four doubles) wide. Built with -mavx2 and no FMA, with
// contraction off (see dsp/CMakeLists.txt): every lane runs the portable kernels' operations in the same
// order, so both give the same bits. Reached only through the kernel table.
#if defined(__x86_64__)
#include <immintrin.h>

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

// Lanes of a mask with their sign bit set, as bits.
[[gnu::always_inline]] inline int Signs(V8i mask) {
  return _mm256_movemask_ps(reinterpret_cast<__m256>(mask));
}

// maximum = max(maximum − fall, level), four lanes. The instruction's own choice, level > fallen ? level : fallen,
// is the portable fallen < level ? level : fallen, NaN and signed zeros included.
[[gnu::always_inline]] inline void StoreMaximum(__m256d level, __m256d fall, double* maximum) {
  const __m256d fallen = _mm256_sub_pd(_mm256_loadu_pd(maximum), fall);
  _mm256_storeu_pd(maximum, _mm256_max_pd(level, fallen));
}

// Four levels from four lanes: (k·ln 2 + ln m)·10/ln 10 where loud (a lane mask widened to 64 bits, all ones
// or all zeros, whose sign bit selects), else floor; with kMaximum, maximum = max(maximum − fall, level) beside.
// k goes to double straight from the integers (exact). kAllLoud: every lane is loud, the mask is not looked at.
template <bool kMaximum, bool kAllLoud>
[[gnu::always_inline]] inline void StoreLevels(__m128i k, __m128 lnm, __m128i loud, __m256d floor, __m256d fall,
                                               double* levels, double* maximum) {
  const __m256d ln2 = _mm256_set1_pd(0.69314718055994530942);
  const __m256d scale = _mm256_set1_pd(4.3429448190325182765);  // 10 / ln 10
  const __m256d level =
      _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(k), ln2), _mm256_cvtps_pd(lnm)), scale);
  const __m256d chosen =
      kAllLoud ? level : _mm256_blendv_pd(floor, level, _mm256_castsi256_pd(_mm256_cvtepi32_epi64(loud)));
  _mm256_storeu_pd(levels, chosen);
  if constexpr (kMaximum) StoreMaximum(chosen, fall, maximum);
}

// kNormalLoud: the threshold is a normal float, so every loud lane is normal or infinite; only the infinite ones
// need the fix-up (to +∞, above anything the maximum took from their bits), and the others take their bits as they
// are. Lanes neither loud nor normal compute a finite value from their bits that the floor replaces. Otherwise the
// lanes not normal read −∞ until the fix-up, so the maximum only falls there.
template <bool kNormalLoud, bool kMaximum>
void Curves(const float* spectrum, int count, double threshold, double floor, double fall, double* levels,
            double* maximum) {
  const float t = static_cast<float>(threshold);
  const float low = static_cast<double>(t) >= threshold ? t : std::nextafter(t, std::numeric_limits<float>::max());
  const V8f lowest = Splat<V8f>(low);
  const __m256d bottom = _mm256_set1_pd(floor);
  const V8f smallest = Splat<V8f>(std::numeric_limits<float>::min());
  const V8f largest = Splat<V8f>(std::numeric_limits<float>::max());
  const V8f one = Splat<V8f>(1.0f);
  const __m256d drop = _mm256_set1_pd(fall);
  V8i odd{};
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    V8f p;
    Load(p, spectrum + i);
    const V8i loud = p >= lowest;
    if (Signs(loud) == 0) {
      Store(levels + i, bottom);
      Store(levels + i + 4, bottom);
      if constexpr (kMaximum) {
        StoreMaximum(bottom, drop, maximum + i);
        StoreMaximum(bottom, drop, maximum + i + 4);
      }
      continue;
    }
    V8i bits;
    V8i normal{};  // all lanes, when kNormalLoud
    if constexpr (kNormalLoud) {
      odd |= p > largest;
      bits = reinterpret_cast<V8i>(p);
    } else {
      normal = (p >= smallest) & (p <= largest);
      odd |= ~normal & loud;
      bits = reinterpret_cast<V8i>(normal != 0 ? p : one);
    }
    const V8i fraction = bits & 0x7fffff;
    // Mantissas from √2 on take the next exponent, so that m stays within [√½, √2). The lanes whose levels are
    // kept are positive, so bits >> 23 is their biased exponent.
    const V8i bias = 127 + (fraction > 0x3504f2);  // 126 where it does
    const V8f m = reinterpret_cast<V8f>(fraction | (bias << 23));
    const V8i k = (bits >> 23) - bias;
    const V8f u = (m - one) / (m + one);
    const V8f u2 = u * u;
    V8f series = u2 * Splat<V8f>(1.0f / 9) + Splat<V8f>(1.0f / 7);
    series = series * u2 + Splat<V8f>(1.0f / 5);
    series = series * u2 + Splat<V8f>(1.0f / 3);
    series = series * u2 + one;
    V8f lnm = (u + u) * series;
    if constexpr (!kNormalLoud && kMaximum)
      lnm = normal != 0 ? lnm : Splat<V8f>(-std::numeric_limits<float>::infinity());
    const __m256i kw = reinterpret_cast<__m256i>(k);
    const __m256 ln = reinterpret_cast<__m256>(lnm);
    const __m256i mask = reinterpret_cast<__m256i>(loud);
    if (Signs(loud) == 0xff) {
      StoreLevels<kMaximum, true>(_mm256_castsi256_si128(kw), _mm256_castps256_ps128(ln), _mm_setzero_si128(), bottom,
                                  drop, levels + i, kMaximum ? maximum + i : nullptr);
      StoreLevels<kMaximum, true>(_mm256_extracti128_si256(kw, 1), _mm256_extractf128_ps(ln, 1), _mm_setzero_si128(),
                                  bottom, drop, levels + i + 4, kMaximum ? maximum + i + 4 : nullptr);
      continue;
    }
    StoreLevels<kMaximum, false>(_mm256_castsi256_si128(kw), _mm256_castps256_ps128(ln), _mm256_castsi256_si128(mask),
                                 bottom, drop, levels + i, kMaximum ? maximum + i : nullptr);
    StoreLevels<kMaximum, false>(_mm256_extracti128_si256(kw, 1), _mm256_extractf128_ps(ln, 1),
                                 _mm256_extracti128_si256(mask, 1), bottom, drop, levels + i + 4,
                                 kMaximum ? maximum + i + 4 : nullptr);
  }
  const bool fix = Signs(odd) != 0;
  // Zero, subnormal (never stored) and infinite powers (an overflowing input) take the library's logarithm.
  if (fix)
    for (int j = 0; j < i; ++j)
      if (static_cast<double>(spectrum[j]) >= threshold &&
          !(spectrum[j] >= std::numeric_limits<float>::min() && spectrum[j] <= std::numeric_limits<float>::max())) {
        levels[j] = 10.0 * std::log10(static_cast<double>(spectrum[j]));
        if constexpr (kMaximum) maximum[j] = maximum[j] < levels[j] ? levels[j] : maximum[j];
      }
  if (i < count)
    SpectrumCurvesPortable(spectrum + i, count - i, threshold, floor, fall, levels + i,
                           kMaximum ? maximum + i : nullptr);
}

}  // namespace

// The levels and the maximum in one pass.
void SpectrumCurvesAVX2(const float* spectrum, int count, double threshold, double floor, double fall, double* levels,
                        double* maximum) {
  const bool normalLoud = threshold >= static_cast<double>(std::numeric_limits<float>::min());
  if (maximum == nullptr) {
    if (normalLoud)
      Curves<true, false>(spectrum, count, threshold, floor, fall, levels, nullptr);
    else
      Curves<false, false>(spectrum, count, threshold, floor, fall, levels, nullptr);
  } else if (normalLoud) {
    Curves<true, true>(spectrum, count, threshold, floor, fall, levels, maximum);
  } else {
    Curves<false, true>(spectrum, count, threshold, floor, fall, levels, maximum);
  }
}

void SmoothSpectrumAVX2(float* spectrum, const double* re, const double* im, int from, int to, double scale,
                        float release, float attack) {
  const __m256d r = _mm256_set1_pd(static_cast<double>(release));
  const __m256d a = _mm256_set1_pd(static_cast<double>(attack));
  const __m256d s4 = _mm256_set1_pd(scale);
  const __m128 smallest = _mm_set1_ps(std::numeric_limits<float>::min());
  const __m128 magnitudeBits = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  int m = from;
  for (; m + 4 <= to; m += 4) {
    const __m256d x = _mm256_loadu_pd(re + m);
    const __m256d y = _mm256_loadu_pd(im + m);
    // The sum of squares rounded to single precision, as the stored spectrum is.
    const __m128 power = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)));
    const __m256d p = _mm256_mul_pd(_mm256_cvtps_pd(power), s4);
    const __m256d s = _mm256_cvtps_pd(_mm_loadu_ps(spectrum + m));
    const __m256d c = _mm256_blendv_pd(a, r, _mm256_cmp_pd(s, p, _CMP_GT_OQ));
    const __m128 next = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(s, p), c), p));
    // Zero and subnormals read 0; so does NaN, so one bad input sample cannot freeze the display.
    const __m128 keep = _mm_cmp_ps(_mm_and_ps(next, magnitudeBits), smallest, _CMP_GE_OQ);
    _mm_storeu_ps(spectrum + m, _mm_and_ps(keep, next));
  }
  if (m < to) SmoothSpectrumPortable(spectrum, re, im, m, to, scale, release, attack);
}

}  // namespace Orvel::Audio::DSP::Algorithm
#endif
