#include "widgets/graphs/CurveCoordinates.h"

#include <algorithm>
#include <cmath>

#include "widgets/graphs/GraphLimits.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvel::DataModel::GUIWidgets {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// Past the reach of the anti-aliased pen and its rounding; whole, so that a held end is a float as any coordinate.
constexpr double kBarReach = 4.0;

void AddBar(CoordinateSpan& span, double n, double d) {
  if (n == d) return;
  span.low = std::min({span.low, n, d});
  span.high = std::max({span.high, n, d});
}

// The segment from point i - 1 to point i.
void AddSegment(CoordinateSpan& span, const double* now, const double* drawn, std::size_t i) {
  const double lastNow = now[i - 1];
  const double lastDrawn = drawn[i - 1];
  const double n = now[i];
  const double d = drawn[i];
  const bool wasDrawn = !std::isnan(lastDrawn) && !std::isnan(d);
  const bool isDrawn = !std::isnan(lastNow) && !std::isnan(n);
  if (wasDrawn == isDrawn && (!isDrawn || (lastNow == lastDrawn && n == d))) return;
  if (wasDrawn) span.low = std::min({span.low, lastDrawn, d}), span.high = std::max({span.high, lastDrawn, d});
  if (isDrawn) span.low = std::min({span.low, lastNow, n}), span.high = std::max({span.high, lastNow, n});
}

#if defined(__SSE2__)
__m128d Select(__m128d mask, __m128d yes, __m128d no) {
  return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
}

// minpd and maxpd answer their second operand when either is NaN: the bound goes first, so NaN stays NaN as in
// GraphLimits::Clamp.
__m128d ClampPixels(__m128d v) {
  v = _mm_min_pd(_mm_set1_pd(GraphLimits::kMaxPixel), v);
  return _mm_max_pd(_mm_set1_pd(-GraphLimits::kMaxPixel), v);
}

// The bound so far, lowered (raised) by v in the lanes skip leaves clear: a skipped lane turns NaN, and minpd and
// maxpd answer their second operand, the bound, for a NaN first one.
__m128d Lower(__m128d v, __m128d skip, __m128d low) {
  return _mm_min_pd(_mm_or_pd(v, skip), low);
}
__m128d Higher(__m128d v, __m128d skip, __m128d high) {
  return _mm_max_pd(_mm_or_pd(v, skip), high);
}

void MergeSpan(CoordinateSpan& span, __m128d low, __m128d high) {
  alignas(16) double l[2];
  alignas(16) double h[2];
  _mm_store_pd(l, low);
  _mm_store_pd(h, high);
  span.low = std::min({span.low, l[0], l[1]});
  span.high = std::max({span.high, h[0], h[1]});
}
#endif

}  // namespace

double CurveCoordinate(double position, int across, bool flip, bool antiAlias) {
  // An infinite position on a single pixel has no pixel either.
  const double pixel = position * (across - 1);
  if (std::isnan(pixel)) return kNone;
  if (antiAlias) {
    const auto v = static_cast<float>(GraphLimits::Clamp(pixel));
    return static_cast<double>(flip ? static_cast<float>(across) - v - 1.0f : v);
  }
  const int v = GraphLimits::Round(pixel);
  return flip ? (across - 1) - v : v;
}

namespace {

// held: each coordinate (none included) as BarEnd holds it, in the same pass.
template <bool held>
void Coordinates(const double* positions, double* coordinates, std::size_t count, int across, bool flip, bool antiAlias,
                 double none) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128d scale = _mm_set1_pd(across - 1.0);
  const __m128d nothing = _mm_set1_pd(none);
  // The bound goes first, as in ClampPixels: NaN stays NaN.
  const __m128d low = _mm_set1_pd(-kBarReach);
  const __m128d high = _mm_set1_pd(static_cast<double>(static_cast<float>(across - 1 + kBarReach)));
  auto store = [&](std::size_t at, __m128d v) {
    if constexpr (held) v = _mm_min_pd(high, _mm_max_pd(low, v));
    _mm_storeu_pd(coordinates + at, v);
  };
  if (antiAlias) {
    const __m128 top = _mm_set1_ps(static_cast<float>(across));
    const __m128 one = _mm_set1_ps(1.0f);
    for (; i + 2 <= count; i += 2) {
      const __m128d pixel = _mm_mul_pd(_mm_loadu_pd(positions + i), scale);
      __m128 v = _mm_cvtpd_ps(ClampPixels(pixel));
      if (flip) v = _mm_sub_ps(_mm_sub_ps(top, v), one);
      store(i, Select(_mm_cmpunord_pd(pixel, pixel), nothing, _mm_cvtps_pd(v)));
    }
  } else {
    const __m128i last = _mm_set1_epi32(across - 1);
    const __m128d half = _mm_set1_pd(0.5);
    for (; i + 2 <= count; i += 2) {
      const __m128d pixel = _mm_mul_pd(_mm_loadu_pd(positions + i), scale);
      // Truncation toward zero, as GraphLimits::Round; a NaN's lane is replaced below.
      __m128i v = _mm_cvttpd_epi32(_mm_add_pd(ClampPixels(pixel), half));
      if (flip) v = _mm_sub_epi32(last, v);
      store(i, Select(_mm_cmpunord_pd(pixel, pixel), nothing, _mm_cvtepi32_pd(v)));
    }
  }
#endif
  for (; i < count; ++i) {
    const double v = CurveCoordinate(positions[i], across, flip, antiAlias);
    coordinates[i] = std::isnan(v) ? none : v;
    if constexpr (held) coordinates[i] = BarEnd(coordinates[i], across);
  }
}

}  // namespace

void CurveCoordinates(const double* positions, double* coordinates, std::size_t count, int across, bool flip,
                      bool antiAlias, double none) {
  Coordinates<false>(positions, coordinates, count, across, flip, antiAlias, none);
}

void BarCoordinates(const double* positions, double* coordinates, std::size_t count, int across, bool flip,
                    bool antiAlias, double none) {
  Coordinates<true>(positions, coordinates, count, across, flip, antiAlias, none);
}

double BarEnd(double coordinate, int across) {
  const double high = static_cast<double>(static_cast<float>(across - 1 + kBarReach));
  if (coordinate < -kBarReach) return -kBarReach;
  return coordinate > high ? high : coordinate;
}

CoordinateSpan ChangedBarsSpan(const double* now, const double* drawn, std::size_t count) {
  CoordinateSpan span;
  std::size_t i = 0;
#if defined(__SSE2__)
  __m128d low = _mm_set1_pd(span.low);
  __m128d high = _mm_set1_pd(span.high);
  for (; i + 2 <= count; i += 2) {
    const __m128d n = _mm_loadu_pd(now + i);
    const __m128d d = _mm_loadu_pd(drawn + i);
    const __m128d same = _mm_cmpeq_pd(n, d);
    low = Lower(_mm_min_pd(n, d), same, low);
    high = Higher(_mm_max_pd(n, d), same, high);
  }
  MergeSpan(span, low, high);
#endif
  for (; i < count; ++i) AddBar(span, now[i], drawn[i]);
  return span;
}

CoordinateSpan ChangedSegmentsSpan(const double* now, const double* drawn, std::size_t count) {
  CoordinateSpan span;
  std::size_t i = 1;
#if defined(__SSE2__)
  __m128d low = _mm_set1_pd(span.low);
  __m128d high = _mm_set1_pd(span.high);
  for (; i + 2 <= count; i += 2) {
    const __m128d lastNow = _mm_loadu_pd(now + i - 1);
    const __m128d n = _mm_loadu_pd(now + i);
    const __m128d lastDrawn = _mm_loadu_pd(drawn + i - 1);
    const __m128d d = _mm_loadu_pd(drawn + i);
    const __m128d wasHidden = _mm_cmpunord_pd(lastDrawn, d);
    const __m128d isHidden = _mm_cmpunord_pd(lastNow, n);
    // Unchanged: shown or hidden in both, and where shown, neither end moved.
    const __m128d same = _mm_and_pd(_mm_cmpeq_pd(lastNow, lastDrawn), _mm_cmpeq_pd(n, d));
    const __m128d unchanged = _mm_andnot_pd(_mm_xor_pd(wasHidden, isHidden), _mm_or_pd(isHidden, same));
    const __m128d skipDrawn = _mm_or_pd(unchanged, wasHidden);
    const __m128d skipNow = _mm_or_pd(unchanged, isHidden);
    low = Lower(_mm_min_pd(lastDrawn, d), skipDrawn, low);
    low = Lower(_mm_min_pd(lastNow, n), skipNow, low);
    high = Higher(_mm_max_pd(lastDrawn, d), skipDrawn, high);
    high = Higher(_mm_max_pd(lastNow, n), skipNow, high);
  }
  MergeSpan(span, low, high);
#endif
  for (; i < count; ++i) AddSegment(span, now, drawn, i);
  return span;
}

}  // namespace Orvel::DataModel::GUIWidgets
