#pragma once
// Lines and points written straight into pixel memory: aliased lines (Bresenham), anti-aliased
// lines (Wu), single pixels and anti-aliased points. Every write is checked against the clip, which
// lies inside the bitmap, so no rounding of the float forms can reach outside it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/raster/RasterClip.h"
#include "graphics/raster/RasterFormats.h"

namespace Orvel::Graphics::Raster {

template <class Format>
class TRasterTarget {
 public:
  using Pixels = TPixelFormat<Format>;

  TRasterTarget(std::uint8_t* bits, std::size_t stride, const PixelClip& clip, std::uint32_t pen)
      : mBits(bits), mStride(stride), mClip(clip), mPen(pen) {}

  const PixelClip& GetClip() const { return mClip; }

  void Put(std::int64_t x, std::int64_t y) const {
    if (mClip.Contains(x, y)) Pixels::Write(Address(x, y), mPen);
  }
  // Coverage 0 or less leaves the pixel alone.
  void Cover(std::int64_t x, std::int64_t y, int coverage) const {
    if (coverage <= 0 || !mClip.Contains(x, y)) return;
    Pixels::Blend(Address(x, y), mPen, coverage > 255 ? 255 : coverage);
  }
  // Put and Cover down column x from row top to row bottom (inclusive), clipped once.
  void PutColumn(std::int64_t x, std::int64_t top, std::int64_t bottom) const {
    const std::uint32_t pen = mPen;
    Column(x, top, bottom, [pen](std::uint8_t* p) { Pixels::Write(p, pen); });
  }
  void CoverColumn(std::int64_t x, std::int64_t top, std::int64_t bottom, int coverage) const {
    if (coverage <= 0) return;
    const int a = coverage > 255 ? 255 : coverage;
    const std::uint32_t pen = mPen;
    Column(x, top, bottom, [pen, a](std::uint8_t* p) { Pixels::Blend(p, pen, a); });
  }
  // Put and Cover of a pixel the caller knows to lie inside the clip.
  void PutInside(int x, int y) const { Pixels::Write(Address(x, y), mPen); }
  void CoverInside(int x, int y, int coverage) const {
    if (coverage > 0) Pixels::Blend(Address(x, y), mPen, coverage > 255 ? 255 : coverage);
  }

  // CoverInside of two pixels at once: (x, y) with c0 and the next, (x + 1, y) when Beside or else (x, y + 1),
  // with c1; both coverages 0 ... 255, as Wu's line gives them. Made once for a run of pairs: it holds the memory and
  // the pen, which a write through a pixel pointer would otherwise make the compiler load again on every pair.
  template <bool Beside>
  class TPairCover {
   public:
    TPairCover(std::uint8_t* bits, std::size_t stride, std::uint32_t pen)
        : mBits(bits),
          mStride(stride),
#if defined(__SSE2__)
          mPenLanes(TPairBlend<Pixels>::PenLanes(pen)),
#endif
          mPen(pen) {
    }
    void operator()(int x, int y, int c0, int c1) const {
      std::uint8_t* const p =
          mBits + static_cast<std::size_t>(y) * mStride + static_cast<std::size_t>(x) * Pixels::kBytes;
      std::uint8_t* const q = Beside ? p + Pixels::kBytes : p + mStride;
#if defined(__SSE2__)
      if constexpr (TPairBlend<Pixels>::kBlendsTwo) {
        if constexpr (Beside) {
          _mm_storel_epi64(reinterpret_cast<__m128i*>(p),
                           Pixels::BlendTwo(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), mPenLanes, c0, c1));
        } else {
          Pixels::BlendTwoAt(p, q, mPenLanes, c0, c1);
        }
        return;
      }
#endif
      if (c1 > 0) Pixels::Blend(q, mPen, c1);
      if (c0 > 0) Pixels::Blend(p, mPen, c0);
    }

   private:
    std::uint8_t* mBits;
    std::size_t mStride;
#if defined(__SSE2__)
    __m128i mPenLanes;
#endif
    std::uint32_t mPen;
  };
  template <bool Beside>
  TPairCover<Beside> PairCover() const {
    return TPairCover<Beside>(mBits, mStride, mPen);
  }

 private:
  std::uint8_t* Address(std::int64_t x, std::int64_t y) const {
    return mBits + static_cast<std::size_t>(y) * mStride + static_cast<std::size_t>(x) * Pixels::kBytes;
  }
  template <class Write>
  void Column(std::int64_t x, std::int64_t top, std::int64_t bottom, Write write) const {
    if (x < mClip.left || x > mClip.right) return;
    if (top < mClip.top) top = mClip.top;
    if (bottom > mClip.bottom) bottom = mClip.bottom;
    if (top > bottom) return;
    // The stride kept apart from the object: writes through the pixel pointer could otherwise alias it.
    const std::size_t stride = mStride;
    std::uint8_t* p = Address(x, top);
    for (std::int64_t y = top; y <= bottom; ++y, p += stride) write(p);
  }

  std::uint8_t* mBits;
  std::size_t mStride;
  PixelClip mClip;
  std::uint32_t mPen;
};

// How far beyond the clip a segment may reach and still be drawn whole, every write checked, rather than cut at
// the clip's edges: the pixels inside the clip are then those of a draw without it, so a part of a window painted
// again shows what a paint of the whole shows. Farther out a segment is cut first, which bounds the work.
constexpr double kWholeLineReach = 4096.0;

template <class T>
bool NearClip(const PixelClip& clip, T x, T y) {
  const auto vx = static_cast<double>(x);
  const auto vy = static_cast<double>(y);
  return vx > clip.left - kWholeLineReach && vx < clip.right + kWholeLineReach && vy > clip.top - kWholeLineReach &&
         vy < clip.bottom + kWholeLineReach;
}

// Whether both ends lie more than reach beyond the same edge: then no pixel of the segment is inside.
inline bool BeyondOneEdge(const PixelClip& clip, double x1, double y1, double x2, double y2, double reach) {
  return (x1 < clip.left - reach && x2 < clip.left - reach) || (x1 > clip.right + reach && x2 > clip.right + reach) ||
         (y1 < clip.top - reach && y2 < clip.top - reach) || (y1 > clip.bottom + reach && y2 > clip.bottom + reach);
}

// Both end points drawn.
template <class Target>
void DrawAliasedLine(const Target& target, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  const PixelClip& clip = target.GetClip();
  if (!NearClip(clip, x1, y1) || !NearClip(clip, x2, y2)) {
    if (!ClipSegment(clip, x1, y1, x2, y2)) return;
  } else if (clip.IsEmpty() || (OutCode(clip, x1, y1) & OutCode(clip, x2, y2)) != 0) {
    return;
  }
  const bool steep = std::llabs(x2 - x1) < std::llabs(y2 - y1);
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const std::int64_t major = x2 - x1;
  const std::int64_t minor = std::llabs(y2 - y1);
  const std::int64_t step = y2 > y1 ? 1 : -1;
  std::int64_t e = major / 2;
  std::int64_t y = y1;
  for (std::int64_t x = x1; x <= x2; ++x) {
    if (steep) {
      target.Put(y, x);
    } else {
      target.Put(x, y);
    }
    e -= minor;
    if (e < 0) {
      y += step;
      e += major;
    }
  }
}

// The pixels DrawAliasedLine gives a segment with x1 == x2, a column at a time.
template <class Target>
void DrawAliasedColumn(const Target& target, std::int64_t x, std::int64_t y1, std::int64_t y2) {
  std::int64_t x2 = x;
  if (!ClipSegment(target.GetClip(), x, y1, x2, y2)) return;
  target.PutColumn(x, std::min(y1, y2), std::max(y1, y2));
}

// v - floor(v) for |v| < 2^31, which every caller's coordinates are: a truncation and one step down for negative
// fractions, cheaper than floor without SSE4.1. Only a zero may differ in sign, which no coverage shows.
inline float Frac(float v) {
  float t = static_cast<float>(static_cast<int>(v));
  if (t > v) t -= 1.0f;
  return v - t;
}

namespace Detail {

// A pixel of a line by its major and minor coordinates: (major, minor) of a shallow line, (minor, major) of a
// steep one. The orientation is a template argument so that the inner loops carry no branch for it; Inside says
// that the pixel is known to lie inside the clip.
template <bool Steep, bool Inside, class Target>
void CoverAt(const Target& target, int major, int minor, int coverage) {
  const int x = Steep ? minor : major;
  const int y = Steep ? major : minor;
  if constexpr (Inside) {
    target.CoverInside(x, y, coverage);
  } else {
    target.Cover(x, y, coverage);
  }
}

template <bool Steep, bool Inside, class Target>
void PutAt(const Target& target, int major, int minor) {
  const int x = Steep ? minor : major;
  const int y = Steep ? major : minor;
  if constexpr (Inside) {
    target.PutInside(x, y);
  } else {
    target.Put(x, y);
  }
}

// The two pixels of a step across a line, one at a time: (x, y) with c0 and the next, (x + 1, y) when Beside or
// else (x, y + 1), with c1. What the pair covers of the bitmap's target must give.
template <bool Beside, bool Inside, class Target>
class TEachOfPair {
 public:
  explicit TEachOfPair(const Target& target) : mTarget(target) {}
  void operator()(int x, int y, int c0, int c1) const {
    Cover(Beside ? x + 1 : x, Beside ? y : y + 1, c1);
    Cover(x, y, c0);
  }

 private:
  void Cover(int x, int y, int coverage) const {
    if constexpr (Inside) {
      mTarget.CoverInside(x, y, coverage);
    } else {
      mTarget.Cover(x, y, coverage);
    }
  }
  const Target& mTarget;
};

// v - floor(v) of a v Wu's line inside the clip gives (positive, the clip starting at 0 and the line two pixels
// within it): the truncation alone, the step down never taken.
template <bool Inside>
float FracOf(float v) {
  if constexpr (Inside) {
    return v - static_cast<float>(static_cast<int>(v));
  } else {
    return Frac(v);
  }
}

// What covers the two pixels of a step: the bitmap's target blends them as a pair (inside the clip), any other
// one pixel at a time.
template <bool Steep, bool Inside, class Target>
auto MakePairCover(const Target& target) {
  if constexpr (Inside && requires(const Target& t) { t.template PairCover<Steep>(); }) {
    return target.template PairCover<Steep>();
  } else {
    return TEachOfPair<Steep, Inside, Target>(target);
  }
}

// Wu's line from (a1, b1) to (a2, b2) along the major axis, a1 <= a2; minorMax is the clip's last minor pixel.
// Each end and each step covers two pixels side by side across the line, by cover (MakePairCover's), the ends'
// in their order.
template <bool Steep, bool Inside, class Target, class Cover>
[[gnu::always_inline]] inline void DrawWuLineWith(const Target& target, const Cover& covers, float a1, float b1,
                                                  float a2, float b2, int minorMax) {
  // A copy of its own, which no write through a pixel pointer can alias: its members then stay in registers.
  const Cover cover = covers;
  const float dmajor = a2 - a1;
  const float dminor = b2 - b1;
  const float m = std::fabs(dminor);
  const float g = dmajor != 0.0f ? dminor / dmajor : 0.0f;

  const int p1 = static_cast<int>(a1 + 0.5f);
  const int p2 = static_cast<int>(a2 + 0.5f);
  const float e1 = b1 + g * (static_cast<float>(p1) - a1);
  const float gap1 = 1.0f - FracOf<Inside>(a1 + 0.5f);
  const int i1 = static_cast<int>(e1);
  const float e2 = b2 + g * (static_cast<float>(p2) - a2);
  const float gap2 = FracOf<Inside>(a2 + 0.5f);
  const int i2 = static_cast<int>(e2);
  const auto end = [&](int major, int minor, int c0, int c1) {
    if (minor + 1 <= minorMax) {
      cover(Steep ? minor : major, Steep ? major : minor, c0, c1);
    } else {
      CoverAt<Steep, Inside>(target, major, minor, c0);
    }
  };
  const float f1 = FracOf<Inside>(e1);
  const float f2 = FracOf<Inside>(e2);
  end(p1, i1, static_cast<int>((1.0f - f1) * gap1 * 255.0f), static_cast<int>(f1 * gap1 * 255.0f));
  end(p2, i2, static_cast<int>(255.0f * (1.0f - f2) * gap2), static_cast<int>(f2 * gap2 * 255.0f));
  if (m >= 1.0f / 255.0f) {
    float y = e1 + g;
    for (int c = p1 + 1; c < p2; ++c) {
      const int f = static_cast<int>(FracOf<Inside>(y) * 255.0f);
      const int row = static_cast<int>(y);
      cover(Steep ? row : c, Steep ? c : row, 255 - f, f);
      y += g;
    }
    return;
  }
  // Along an axis: the same split for every interior pixel, or the pen itself on a pixel centre.
  const int r = static_cast<int>(b1 + 0.5f);
  const int row = static_cast<int>(b1);
  const bool split = std::fabs(b1 - static_cast<float>(r)) >= 1.0f / 255.0f;
  const int f = static_cast<int>(255.0f * FracOf<Inside>(b1));
  for (int c = p1 + 1; c < p2; ++c) {
    if (split) {
      cover(Steep ? row : c, Steep ? c : row, 255 - f, f);
    } else {
      PutAt<Steep, Inside>(target, c, r);
    }
  }
}

// A segment along its major axis (a) and its minor one (b), from its lower end along a.
struct OrientedSegment {
  bool steep;
  float a1;
  float b1;
  float a2;
  float b2;
};
[[gnu::always_inline]] inline OrientedSegment Oriented(double x1, double y1, double x2, double y2) {
  const bool steep = std::fabs(y2 - y1) > std::fabs(x2 - x1);
  OrientedSegment s{steep, static_cast<float>(steep ? y1 : x1), static_cast<float>(steep ? x1 : y1),
                    static_cast<float>(steep ? y2 : x2), static_cast<float>(steep ? x2 : y2)};
  if (s.a1 > s.a2) {
    std::swap(s.a1, s.a2);
    std::swap(s.b1, s.b2);
  }
  return s;
}

// The segment along its major axis, drawn by Wu's line with the covers of a steep and a shallow one.
template <bool Inside, class Target, class SteepCover, class ShallowCover>
[[gnu::always_inline]] inline void DrawWuSegmentWith(const Target& target, const SteepCover& steepCover,
                                                     const ShallowCover& shallowCover, double x1, double y1, double x2,
                                                     double y2) {
  const PixelClip& clip = target.GetClip();
  const auto [steep, a1, b1, a2, b2] = Oriented(x1, y1, x2, y2);
  if (steep) {
    DrawWuLineWith<true, Inside>(target, steepCover, a1, b1, a2, b2, clip.right);
  } else {
    DrawWuLineWith<false, Inside>(target, shallowCover, a1, b1, a2, b2, clip.bottom);
  }
}

template <bool Inside, class Target>
void DrawWuSegment(const Target& target, double x1, double y1, double x2, double y2) {
  DrawWuSegmentWith<Inside>(target, MakePairCover<true, Inside>(target), MakePairCover<false, Inside>(target), x1, y1,
                            x2, y2);
}

// Whether every pixel Wu's line gives the segment lies inside the clip, so that no write needs a test. Its pixels
// lie within two of the segment's box: an end's pixel is its coordinate rounded, a row or column beside it one
// further, and the steps along a segment this short drift by far less than the half pixel left.
[[gnu::always_inline]] inline bool WellInside(const PixelClip& clip, double x1, double y1, double x2, double y2) {
  constexpr double kMargin = 2.0;
  constexpr double kMaxSpan = 64.0;
  const double left = x1 < x2 ? x1 : x2;
  const double right = x1 < x2 ? x2 : x1;
  const double top = y1 < y2 ? y1 : y2;
  const double bottom = y1 < y2 ? y2 : y1;
  return left >= clip.left + kMargin && right <= clip.right - kMargin && top >= clip.top + kMargin &&
         bottom <= clip.bottom - kMargin && right - left <= kMaxSpan && bottom - top <= kMaxSpan;
}

}  // namespace Detail

// Every write tested against the clip: the path of segments that are long or reach near or across the clip's
// edges. Coordinates must be finite.
template <class Target>
void DrawAntialiasedLineChecked(const Target& target, double x1, double y1, double x2, double y2) {
  const PixelClip& clip = target.GetClip();
  if (clip.IsEmpty()) return;
  if (!NearClip(clip, x1, y1) || !NearClip(clip, x2, y2)) {
    if (!ClipSegment(clip, x1, y1, x2, y2)) return;
    // Rounding may leave an end a hair outside; far outside means the cut went wrong.
    for (const double v : {x1, x2}) {
      if (!(v > clip.left - 2.0 && v < clip.right + 2.0)) return;
    }
    for (const double v : {y1, y2}) {
      if (!(v > clip.top - 2.0 && v < clip.bottom + 2.0)) return;
    }
  } else if (BeyondOneEdge(clip, x1, y1, x2, y2, 3.0)) {
    // Wu's pixels lie within two of the segment.
    return;
  }
  Detail::DrawWuSegment<false>(target, x1, y1, x2, y2);
}

// What DrawAntialiasedLine draws, for any number of segments on one target: what every segment's draw would make
// anew (the pair covers) is made once.
template <class Target>
class TAntialiasedLines {
 public:
  explicit TAntialiasedLines(const Target& target)
      : mTarget(target),
        mSteepCover(Detail::MakePairCover<true, true>(target)),
        mShallowCover(Detail::MakePairCover<false, true>(target)),
        mPositiveClip(target.GetClip().left >= 0 && target.GetClip().top >= 0) {}

  // Coordinates must be finite. A short segment well inside the clip (a curve's step from one pixel column to the
  // next) is drawn without a test per write; its pixels are those of the checked path. That path's fractions and
  // coverages hold for positive coordinates only, so a clip reaching below 0 takes the checked path throughout.
  void operator()(double x1, double y1, double x2, double y2) const {
    if (mPositiveClip && Detail::WellInside(mTarget.GetClip(), x1, y1, x2, y2)) {
      Detail::DrawWuSegmentWith<true>(mTarget, mSteepCover, mShallowCover, x1, y1, x2, y2);
      return;
    }
    DrawAntialiasedLineChecked(mTarget, x1, y1, x2, y2);
  }

  // The segments of a polyline of float points shifted by dx, dy, each drawn as operator() draws it, in their
  // order; a segment with a NaN or infinite end is left out (it would pass every clip test).
  template <class Point>
  void Polyline(const Point* points, int count, double dx, double dy) const {
    if (points == nullptr || count < 2) return;
#if defined(__SSE2__)
    if constexpr (kPackedFloats<Point>) {
      if (mPositiveClip) {
        PolylineInFours(points, count, dx, dy);
        return;
      }
    }
#endif
    bool lastFinite = IsFinitePoint(points[0]);
    for (int i = 1; i < count; ++i) {
      const bool finite = IsFinitePoint(points[i]);
      if (lastFinite && finite) (*this)(points[i - 1].x + dx, points[i - 1].y + dy, points[i].x + dx, points[i].y + dy);
      lastFinite = finite;
    }
  }

 private:
  // A point's coordinates as two floats, x then y, in memory: the batches of four load them four at a time.
  template <class Point>
  static constexpr bool kPackedFloats =
      std::is_standard_layout_v<Point> && sizeof(Point) == 2 * sizeof(float) &&
      std::is_same_v<decltype(Point::x), float>&& std::is_same_v<decltype(Point::y), float>&& offsetof(Point, x) == 0 &&
      offsetof(Point, y) == sizeof(float);

  template <class Point>
  static bool IsFinitePoint(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
  }

#if defined(__SSE2__)
  // What DrawWuLineWith works out for a segment before its first write, four segments at a time, with the same
  // float operations in the same order: a curve's steps are so short that this set-up is most of their cost.
  struct FourSetUps {
    alignas(16) std::int32_t p1[4], p2[4], i1[4], i2[4], c1[4], d1[4], c2[4], d2[4];
    alignas(16) float y[4], g[4];
  };

  // a1 <= a2 in each lane; a lane not drawn holds 0, 0 to 1, 1.
  [[gnu::always_inline]] static void SetUpFour(__m128 a1, __m128 b1, __m128 a2, __m128 b2, FourSetUps& out) {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 full = _mm_set1_ps(255.0f);
    const __m128 dmajor = _mm_sub_ps(a2, a1);
    const __m128 dminor = _mm_sub_ps(b2, b1);
    // dminor / dmajor, or 0 where dmajor is 0 (divided by 1 there instead).
    const __m128 some = _mm_cmpneq_ps(dmajor, _mm_setzero_ps());
    const __m128 g =
        _mm_and_ps(some, _mm_div_ps(dminor, _mm_or_ps(_mm_and_ps(some, dmajor), _mm_andnot_ps(some, one))));
    const __m128 h1 = _mm_add_ps(a1, half);
    const __m128 h2 = _mm_add_ps(a2, half);
    const __m128i p1 = _mm_cvttps_epi32(h1);
    const __m128i p2 = _mm_cvttps_epi32(h2);
    const __m128 fp1 = _mm_cvtepi32_ps(p1);
    const __m128 fp2 = _mm_cvtepi32_ps(p2);
    const __m128 e1 = _mm_add_ps(b1, _mm_mul_ps(g, _mm_sub_ps(fp1, a1)));
    const __m128 gap1 = _mm_sub_ps(one, _mm_sub_ps(h1, fp1));
    const __m128i i1 = _mm_cvttps_epi32(e1);
    const __m128 e2 = _mm_add_ps(b2, _mm_mul_ps(g, _mm_sub_ps(fp2, a2)));
    const __m128 gap2 = _mm_sub_ps(h2, fp2);
    const __m128i i2 = _mm_cvttps_epi32(e2);
    const __m128 f1 = _mm_sub_ps(e1, _mm_cvtepi32_ps(i1));
    const __m128 f2 = _mm_sub_ps(e2, _mm_cvtepi32_ps(i2));
    const auto store = [](std::int32_t* to, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(to), v); };
    store(out.p1, p1);
    store(out.p2, p2);
    store(out.i1, i1);
    store(out.i2, i2);
    store(out.c1, _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(_mm_sub_ps(one, f1), gap1), full)));
    store(out.d1, _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(f1, gap1), full)));
    store(out.c2, _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(full, _mm_sub_ps(one, f2)), gap2)));
    store(out.d2, _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(f2, gap2), full)));
    _mm_store_ps(out.y, _mm_add_ps(e1, g));
    _mm_store_ps(out.g, g);
  }

  // The writes of DrawWuLineWith<Steep, true> for a segment set up in lane k, not along an axis.
  template <bool Steep, class Cover>
  [[gnu::always_inline]] void DrawSetUp(const Cover& cover, const FourSetUps& s, int k, int minorMax) const {
    const auto end = [&](int major, int minor, int c0, int c1) {
      if (minor + 1 <= minorMax) {
        cover(Steep ? minor : major, Steep ? major : minor, c0, c1);
      } else {
        Detail::CoverAt<Steep, true>(mTarget, major, minor, c0);
      }
    };
    const int p1 = s.p1[k];
    const int p2 = s.p2[k];
    end(p1, s.i1[k], s.c1[k], s.d1[k]);
    end(p2, s.i2[k], s.c2[k], s.d2[k]);
    float y = s.y[k];
    const float g = s.g[k];
    for (int c = p1 + 1; c < p2; ++c) {
      const int f = static_cast<int>(Detail::FracOf<true>(y) * 255.0f);
      const int row = static_cast<int>(y);
      cover(Steep ? row : c, Steep ? c : row, 255 - f, f);
      y += g;
    }
  }

  // Four segments oriented as DrawWuSegmentWith orients them, lane k the segment from point k to point k + 1:
  // the same double sums, tests and float conversions, four at a time. Which lanes are set up (steep or shallow)
  // and which a segment's own draw takes (long, near the clip's edges, or along an axis); a lane with a NaN or
  // infinite end is neither.
  struct FourOriented {
    __m128 a1, b1, a2, b2;
    int setUp;
    int steep;
    int alone;
  };

  // xs and ys: the points' coordinates, points k (from) and k + 1 (to) of lane k, x1 ... x4 one beyond; lanes
  // from n on are left out.
  [[gnu::always_inline]] FourOriented OrientFour(__m128 x0, __m128 y0, __m128 x1, __m128 y1, int n, __m128d dx,
                                                 __m128d dy) const {
    const PixelClip& clip = mTarget.GetClip();
    const __m128 zero = _mm_setzero_ps();
    // v - v is 0 for a finite v only.
    const __m128 finite =
        _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(x0, x0), zero), _mm_cmpeq_ps(_mm_sub_ps(y0, y0), zero)),
                   _mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(x1, x1), zero), _mm_cmpeq_ps(_mm_sub_ps(y1, y1), zero)));
    const auto low = [](__m128 v) { return _mm_cvtps_pd(v); };
    const auto high = [](__m128 v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); };
    // Shifted as the segment's own draw shifts them, in double, two lanes a register.
    const __m128d sx0[2] = {_mm_add_pd(low(x0), dx), _mm_add_pd(high(x0), dx)};
    const __m128d sy0[2] = {_mm_add_pd(low(y0), dy), _mm_add_pd(high(y0), dy)};
    const __m128d sx1[2] = {_mm_add_pd(low(x1), dx), _mm_add_pd(high(x1), dx)};
    const __m128d sy1[2] = {_mm_add_pd(low(y1), dy), _mm_add_pd(high(y1), dy)};
    constexpr double kMargin = 2.0;
    constexpr double kMaxSpan = 64.0;
    const __m128d leftEdge = _mm_set1_pd(clip.left + kMargin);
    const __m128d rightEdge = _mm_set1_pd(clip.right - kMargin);
    const __m128d topEdge = _mm_set1_pd(clip.top + kMargin);
    const __m128d bottomEdge = _mm_set1_pd(clip.bottom - kMargin);
    const __m128d span = _mm_set1_pd(kMaxSpan);
    const __m128d sign = _mm_set1_pd(-0.0);
    int inside = 0;
    int steep = 0;
    for (int h = 0; h < 2; ++h) {
      // WellInside's box: min as x1 < x2 ? x1 : x2, max as x1 < x2 ? x2 : x1.
      const __m128d left = _mm_min_pd(sx0[h], sx1[h]);
      const __m128d right = _mm_max_pd(sx1[h], sx0[h]);
      const __m128d top = _mm_min_pd(sy0[h], sy1[h]);
      const __m128d bottom = _mm_max_pd(sy1[h], sy0[h]);
      const __m128d well = _mm_and_pd(
          _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(left, leftEdge), _mm_cmple_pd(right, rightEdge)),
                     _mm_and_pd(_mm_cmpge_pd(top, topEdge), _mm_cmple_pd(bottom, bottomEdge))),
          _mm_and_pd(_mm_cmple_pd(_mm_sub_pd(right, left), span), _mm_cmple_pd(_mm_sub_pd(bottom, top), span)));
      inside |= _mm_movemask_pd(well) << (2 * h);
      const __m128d across = _mm_andnot_pd(sign, _mm_sub_pd(sy1[h], sy0[h]));
      const __m128d along = _mm_andnot_pd(sign, _mm_sub_pd(sx1[h], sx0[h]));
      steep |= _mm_movemask_pd(_mm_cmpgt_pd(across, along)) << (2 * h);
    }
    const auto narrow = [](const __m128d* v) { return _mm_movelh_ps(_mm_cvtpd_ps(v[0]), _mm_cvtpd_ps(v[1])); };
    const __m128 fx0 = narrow(sx0);
    const __m128 fy0 = narrow(sy0);
    const __m128 fx1 = narrow(sx1);
    const __m128 fy1 = narrow(sy1);
    const __m128 steepLanes = LaneMask(steep);
    const auto pick = [](__m128 mask, __m128 yes, __m128 no) {
      return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    };
    __m128 a1 = pick(steepLanes, fy0, fx0);
    __m128 b1 = pick(steepLanes, fx0, fy0);
    __m128 a2 = pick(steepLanes, fy1, fx1);
    __m128 b2 = pick(steepLanes, fx1, fy1);
    const __m128 swap = _mm_cmpgt_ps(a1, a2);
    const __m128 sa1 = pick(swap, a2, a1);
    const __m128 sb1 = pick(swap, b2, b1);
    a2 = pick(swap, a1, a2);
    b2 = pick(swap, b1, b2);
    a1 = sa1;
    b1 = sb1;
    const __m128 offAxis =
        _mm_cmpge_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(b2, b1)), _mm_set1_ps(1.0f / 255.0f));
    const int drawn = _mm_movemask_ps(finite) & ((1 << n) - 1);
    const int setUp = drawn & inside & _mm_movemask_ps(offAxis);
    const __m128 setUpLanes = LaneMask(setUp);
    const __m128 one = _mm_set1_ps(1.0f);
    return {_mm_and_ps(setUpLanes, a1),
            _mm_and_ps(setUpLanes, b1),
            pick(setUpLanes, a2, one),
            pick(setUpLanes, b2, one),
            setUp,
            steep & setUp,
            drawn & ~setUp};
  }

  // All ones in the lanes of the bits set.
  static __m128 LaneMask(int bits) {
    const __m128i lanes = _mm_and_si128(_mm_set1_epi32(bits), _mm_setr_epi32(1, 2, 4, 8));
    return _mm_castsi128_ps(_mm_cmpeq_epi32(lanes, _mm_setr_epi32(1, 2, 4, 8)));
  }

  // Of four points from p on (packed floats, as kPackedFloats): the xs and the ys, a lane each.
  template <class Point>
  [[gnu::always_inline]] static void LoadFour(const Point* p, __m128& xs, __m128& ys) {
    const float* const f = reinterpret_cast<const float*>(p);
    const __m128 first = _mm_loadu_ps(f);
    const __m128 second = _mm_loadu_ps(f + 4);
    xs = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
    ys = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
  }

  template <class Point>
  void PolylineInFours(const Point* points, int count, double dx, double dy) const {
    const PixelClip& clip = mTarget.GetClip();
    // Copies of their own, which no write through a pixel pointer can alias.
    const auto steepCover = mSteepCover;
    const auto shallowCover = mShallowCover;
    const __m128d dxs = _mm_set1_pd(dx);
    const __m128d dys = _mm_set1_pd(dy);
    for (int first = 1; first < count; first += 4) {
      const int n = count - first < 4 ? count - first : 4;
      __m128 x0;
      __m128 y0;
      __m128 x1;
      __m128 y1;
      if (n == 4) {
        LoadFour(points + first - 1, x0, y0);
        LoadFour(points + first, x1, y1);
      } else {
        // The last few: the lanes beyond are left out.
        float tail[10];
        for (int k = 0; k < 5; ++k) std::memcpy(tail + 2 * k, &points[first - 1 + (k <= n ? k : n)], sizeof(Point));
        LoadFour(tail, x0, y0);
        LoadFour(tail + 2, x1, y1);
      }
      const FourOriented four = OrientFour(x0, y0, x1, y1, n, dxs, dys);
      FourSetUps setUps;
      SetUpFour(four.a1, four.b1, four.a2, four.b2, setUps);
      for (int k = 0; k < n; ++k) {
        const int bit = 1 << k;
        if ((four.setUp & bit) != 0) {
          if ((four.steep & bit) != 0) {
            DrawSetUp<true>(steepCover, setUps, k, clip.right);
          } else {
            DrawSetUp<false>(shallowCover, setUps, k, clip.bottom);
          }
        } else if ((four.alone & bit) != 0) {
          const Point& from = points[first + k - 1];
          const Point& to = points[first + k];
          (*this)(from.x + dx, from.y + dy, to.x + dx, to.y + dy);
        }
      }
    }
  }
#endif

  const Target& mTarget;
  const decltype(Detail::MakePairCover<true, true>(std::declval<const Target&>())) mSteepCover;
  const decltype(Detail::MakePairCover<false, true>(std::declval<const Target&>())) mShallowCover;
  const bool mPositiveClip;
};

// Coordinates must be finite.
template <class Target>
void DrawAntialiasedLine(const Target& target, double x1, double y1, double x2, double y2) {
  const TAntialiasedLines<Target> lines(target);
  lines(x1, y1, x2, y2);
}

namespace Detail {

// The end rows of DrawAntialiasedColumn's column from row a1 to a2 >= a1 and their coverages.
struct WuColumnEnds {
  int p1;
  int p2;
  int c1;
  int c2;
};
[[gnu::always_inline]] inline WuColumnEnds WuColumn(float a1, float a2) {
  const float gap1 = 1.0f - Frac(a1 + 0.5f);
  const float gap2 = Frac(a2 + 0.5f);
  return {static_cast<int>(a1 + 0.5f), static_cast<int>(a2 + 0.5f), static_cast<int>(gap1 * 255.0f),
          static_cast<int>(255.0f * gap2)};
}

// What DrawAntialiasedColumn writes for a column x on a pixel column from row a1 to a2 >= a1: the ends blended,
// the rows between written with the pen, clipped once.
template <class Target>
void DrawWuColumn(const Target& target, int x, float a1, float a2) {
  const PixelClip& clip = target.GetClip();
  const auto [p1, p2, c1, c2] = WuColumn(a1, a2);
  const bool inside = x >= clip.left && x <= clip.right;
  if (inside && p1 >= clip.top && p1 <= clip.bottom) target.CoverInside(x, p1, c1);
  if (inside && p2 >= clip.top && p2 <= clip.bottom) target.CoverInside(x, p2, c2);
  if (p2 - p1 >= 2) target.PutColumn(x, p1 + 1, p2 - 1);
}

}  // namespace Detail

// The pixels DrawAntialiasedLine gives a segment with x1 == x2 and y1 != y2, a column at a time (the same
// coverage from the same arithmetic). Coordinates must be finite.
template <class Target>
void DrawAntialiasedColumn(const Target& target, double x, double y1, double y2) {
  const PixelClip& clip = target.GetClip();
  if (clip.IsEmpty()) return;
  // Most columns (a bar, or one crossing a damaged band) lie on a column of the clip with their ends near it, and
  // not both beyond its top or bottom: told first, cheaply, since the cuts and tests below pass them as they are.
  const double nearTop = clip.top - kWholeLineReach;
  const double nearBottom = clip.bottom + kWholeLineReach;
  const bool whole = y1 != y2 && x >= clip.left && x <= clip.right && y1 > nearTop && y1 < nearBottom && y2 > nearTop &&
                     y2 < nearBottom && !(y1 < clip.top - 3.0 && y2 < clip.top - 3.0) &&
                     !(y1 > clip.bottom + 3.0 && y2 > clip.bottom + 3.0);
  if (!whole) {
    const double from = y1;
    const double to = y2;
    if (!NearClip(clip, x, y1) || !NearClip(clip, x, y2)) {
      // Cut as the line drawer cuts.
      double x2 = x;
      if (!ClipSegment(clip, x, y1, x2, y2)) return;
      // Cut down to a point the line drawer takes it as a horizontal run.
      if (y1 == y2) {
        DrawAntialiasedLine(target, x, from, x, to);
        return;
      }
      if (!(x > clip.left - 2.0 && x < clip.right + 2.0)) return;
      for (const double v : {y1, y2}) {
        if (!(v > clip.top - 2.0 && v < clip.bottom + 2.0)) return;
      }
    } else if (y1 == y2) {
      DrawAntialiasedLine(target, x, from, x, to);
      return;
    } else if (BeyondOneEdge(clip, x, y1, x, y2, 3.0)) {
      return;
    }
  }
  float a1 = static_cast<float>(y1);
  float a2 = static_cast<float>(y2);
  if (a1 > a2) std::swap(a1, a2);
  const float b = static_cast<float>(x);
  if (b >= 0.0f && b == static_cast<float>(static_cast<int>(b))) {
    // On a pixel column, as a bar is: the column beside it gets no coverage.
    Detail::DrawWuColumn(target, static_cast<int>(b), a1, a2);
    return;
  }
  const int p1 = static_cast<int>(a1 + 0.5f);
  const int p2 = static_cast<int>(a2 + 0.5f);
  const int i = static_cast<int>(b);
  const float gap1 = 1.0f - Frac(a1 + 0.5f);
  target.Cover(i, p1, static_cast<int>((1.0f - Frac(b)) * gap1 * 255.0f));
  if (i + 1 <= clip.right) target.Cover(i + 1, p1, static_cast<int>(Frac(b) * gap1 * 255.0f));
  const float gap2 = Frac(a2 + 0.5f);
  target.Cover(i, p2, static_cast<int>(255.0f * (1.0f - Frac(b)) * gap2));
  if (i + 1 <= clip.right) target.Cover(i + 1, p2, static_cast<int>(Frac(b) * gap2 * 255.0f));
  if (p2 - p1 < 2) return;
  const int r = static_cast<int>(b + 0.5f);
  if (std::fabs(b - static_cast<float>(r)) < 1.0f / 255.0f) {
    target.PutColumn(r, p1 + 1, p2 - 1);
    return;
  }
  const int f = static_cast<int>(255.0f * Frac(b));
  target.CoverColumn(i + 1, p1 + 1, p2 - 1, f);
  target.CoverColumn(i, p1 + 1, p2 - 1, 255 - f);
}

// Coordinates must be finite. Only pixels strictly inside the clip's edges are touched.
template <class Target>
void DrawAntialiasedPoint(const Target& target, double x, double y) {
  const PixelClip& clip = target.GetClip();
  if (!(x > clip.left - 1.0 && x < clip.right + 1.0 && y > clip.top - 1.0 && y < clip.bottom + 1.0)) return;
  const float fxPos = static_cast<float>(x);
  const float fyPos = static_cast<float>(y);
  const int x0 = static_cast<int>(fxPos);
  const int y0 = static_cast<int>(fyPos);
  const float fx = fxPos - static_cast<float>(x0);
  const float fy = fyPos - static_cast<float>(y0);
  auto cover = [&](int px, int py, float weight) {
    if (px > clip.left && px < clip.right && py > clip.top && py < clip.bottom) {
      target.Cover(px, py, static_cast<int>(weight * 255.0f));
    }
  };
  cover(x0, y0, (1.0f - fx) * (1.0f - fy));
  cover(x0 + 1, y0, fx * (1.0f - fy));
  cover(x0, y0 + 1, (1.0f - fx) * fy);
  cover(x0 + 1, y0 + 1, fx * fy);
}

}  // namespace Orvel::Graphics::Raster
