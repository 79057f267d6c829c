#include "graphics/raster/TDIBSurface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/raster/Rasteriser.h"
#include "graphics/surface/LayerBlending.h"
#include "graphics/surface/LayerPixels.h"

namespace Orvel::Graphics {

using Core::C2DFloatPoint;
using Core::C2DPoint;
using Core::C2DRectangle;

namespace {

bool IsFinite(const C2DFloatPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// What one rasterised call draws with: the target and the origin shift.
template <class Format>
struct Frame {
  Raster::TRasterTarget<Format> target;
  std::int64_t dx;
  std::int64_t dy;
};

// Where a recording takes the rasteriser's writes: inside the bitmap, whatever the clip.
class CRecordingTarget {
 public:
  explicit CRecordingTarget(CLineRecording& recording) : mRecording(recording), mClip(recording.GetBounds()) {}

  const Raster::PixelClip& GetClip() const { return mClip; }
  void Put(std::int64_t x, std::int64_t y) const {
    if (mClip.Contains(x, y)) mRecording.Add(x, y, CLineRecording::kPen);
  }
  void Cover(std::int64_t x, std::int64_t y, int coverage) const {
    if (coverage <= 0 || !mClip.Contains(x, y)) return;
    mRecording.Add(x, y, coverage > 255 ? 255 : coverage);
  }
  void PutInside(int x, int y) const { mRecording.Add(x, y, CLineRecording::kPen); }
  [[gnu::always_inline]] void CoverInside(int x, int y, int coverage) const {
    if (coverage > 0) mRecording.Add(x, y, coverage > 255 ? 255 : coverage);
  }
  void PutColumn(std::int64_t x, std::int64_t top, std::int64_t bottom) const {
    for (std::int64_t y = std::max<std::int64_t>(top, mClip.top); y <= bottom && y <= mClip.bottom; ++y) Put(x, y);
  }
  void CoverColumn(std::int64_t x, std::int64_t top, std::int64_t bottom, int coverage) const {
    for (std::int64_t y = std::max<std::int64_t>(top, mClip.top); y <= bottom && y <= mClip.bottom; ++y) {
      Cover(x, y, coverage);
    }
  }

 private:
  CLineRecording& mRecording;
  Raster::PixelClip mClip;
};

// How a row of lines writes its pixels: the pen, or a coverage of it blended, over the pixels as they are.
template <class Format>
class TPenWrites {
 public:
  using Pixels = Raster::TPixelFormat<Format>;

  explicit TPenWrites(std::uint32_t pen) : mPen(pen) {}
  void Put(std::uint8_t* p) const { Pixels::Write(p, mPen); }
  // A pixel of a held run.
  void PutHeld(std::uint8_t* p) const { Pixels::Write(p, mPen); }
  [[gnu::always_inline]] void Cover(std::uint8_t* p, int a) const { Pixels::Blend(p, mPen, a); }
  void Finish() const {}
#if defined(__SSE2__)
  // Four pixels of held runs.
  __m128i PutFour(__m128i /*d*/) const {
    return _mm_set1_epi32(static_cast<int>(mPen));
  }
#endif

 private:
  const std::uint32_t mPen;
};

// Lines whose pixels lie in a clear layer laid straight over the pixels at an opacity: each pixel's layer value is
// what its writes give a clear one. A pixel's writes must come one after the other (the two ends of a bar within
// one pixel); the last pixel's value is held until a write elsewhere.
class CFadedWrites {
 public:
  using Pixels = Raster::TPixelFormat<CDIB32BGRIterator>;

  CFadedWrites(std::uint32_t pen, std::uint8_t alpha)
      : mPen(pen),
        mAlpha(alpha),
        mFadedPen(LayerPixels::Scale(pen, alpha))
#if defined(__SSE2__)
        ,
        mFadedFour(_mm_set1_epi32(static_cast<int>(mFadedPen))),
        mRestLanes(_mm_set1_epi16(static_cast<short>(255u - (mFadedPen >> 24)))),
        mAlphaLanes(_mm_set1_epi16(static_cast<short>(mAlpha)))
#endif
  {
  }
  void Put(std::uint8_t* p) const {
    Take(p);
    mValue = mPen;
  }
  // The pen's layer value is the same everywhere: faded once.
  void PutHeld(std::uint8_t* p) const {
    std::uint32_t d = 0;
    std::memcpy(&d, p, sizeof d);
    d = LayerPixels::OverFaded(mFadedPen, d);
    std::memcpy(p, &d, sizeof d);
  }
  void Cover(std::uint8_t* p, int a) const {
    Take(p);
    mValue = Covered(mValue, a);
  }
  // The two ends of a bar down one column, top first (one pixel when top == bottom), as Cover of each in turn
  // would give; a coverage 0 ... 255, 0 left out. No pixel may be held.
  void CoverEnds(std::uint8_t* top, int a1, std::uint8_t* bottom, int a2) const {
    if (top == bottom) {
      if (a1 <= 0 && a2 <= 0) return;
      std::uint32_t value = 0;
      if (a1 > 0) value = Covered(value, a1);
      if (a2 > 0) value = Covered(value, a2);
      Lay(top, value);
      return;
    }
    if (a1 > 0) Lay(top, Covered(0, a1));
    if (a2 > 0) Lay(bottom, Covered(0, a2));
  }
  void Finish() const {
    if (mAt != nullptr) Lay(mAt, mValue);
    mAt = nullptr;
  }
#if defined(__SSE2__)
  __m128i PutFour(__m128i d) const {
    return LayerPixels::OverFourFaded(mFadedFour, mRestLanes, d);
  }
#endif

 private:
  // A layer value with the pen blended over it at coverage a.
  std::uint32_t Covered(std::uint32_t value, int a) const {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    Pixels::Blend(bytes, mPen, a);
    std::memcpy(&value, bytes, sizeof bytes);
    return value;
  }
  // The pixel p's layer value in mValue: clear unless p is the pixel held.
  void Take(std::uint8_t* p) const {
    if (p == mAt) return;
    Finish();
    mAt = p;
    mValue = 0;
  }
  void Lay(std::uint8_t* p, std::uint32_t value) const {
    std::uint32_t d = 0;
    std::memcpy(&d, p, sizeof d);
#if defined(__SSE2__)
    // The lanes of OverHalf, which take fewer steps than the word arithmetic of Over.
    const __m128i zero = _mm_setzero_si128();
    const __m128i laid =
        LayerPixels::OverHalf(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(value)), zero),
                              _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero), mAlphaLanes);
    d = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(laid, laid)));
#else
    d = LayerPixels::Over(value, d, mAlpha);
#endif
    std::memcpy(p, &d, sizeof d);
  }

  const std::uint32_t mPen;
  const std::uint32_t mAlpha;
  const std::uint32_t mFadedPen;
#if defined(__SSE2__)
  const __m128i mFadedFour;
  const __m128i mRestLanes;
  const __m128i mAlphaLanes;
#endif
  mutable std::uint8_t* mAt = nullptr;
  mutable std::uint32_t mValue = 0;
};

// The target of a row of lines in one call: runs of the pen down a column (the inside of a bar) are held back and
// written a row at a time, which touches each cache line of the pixels once instead of once per row. Every other
// write goes straight through, after the held runs it could meet: a held run is only ever written over by the pen,
// so held runs may be written in any order among themselves, and later than drawn as long as no blend of a later
// line lands in them first.
template <class Format, class Writes = TPenWrites<Format>>
class TColumnBatchTarget {
 public:
  using Pixels = Raster::TPixelFormat<Format>;

  TColumnBatchTarget(const Raster::PixelClip& clip, std::uint8_t* bits, std::size_t stride, const Writes& writes)
      : mClip(clip), mBits(bits), mStride(stride), mWrites(writes) {
    std::fill(std::begin(mTops), std::end(mTops), kNoRow);
    std::fill(std::begin(mBottoms), std::end(mBottoms), -1);
  }
  TColumnBatchTarget(const TColumnBatchTarget&) = delete;
  TColumnBatchTarget& operator=(const TColumnBatchTarget&) = delete;
  ~TColumnBatchTarget() {
    Flush();
    mWrites.Finish();
  }

  // The writes of TRasterTarget, each after the held runs it may touch.
  const Raster::PixelClip& GetClip() const { return mClip; }
  void Put(std::int64_t x, std::int64_t y) const {
    if (!mClip.Contains(x, y)) return;
    Meet(x);
    mWrites.Put(Address(x, y));
  }
  void Cover(std::int64_t x, std::int64_t y, int coverage) const {
    if (coverage <= 0 || !mClip.Contains(x, y)) return;
    Meet(x);
    mWrites.Cover(Address(x, y), coverage > 255 ? 255 : coverage);
  }
  void PutInside(int x, int y) const {
    Meet(x);
    mWrites.Put(Address(x, y));
  }
  void CoverInside(int x, int y, int coverage) const {
    if (coverage <= 0) return;
    Meet(x);
    mWrites.Cover(Address(x, y), coverage > 255 ? 255 : coverage);
  }
  void CoverColumn(std::int64_t x, std::int64_t top, std::int64_t bottom, int coverage) const {
    if (coverage <= 0 || x < mClip.left || x > mClip.right) return;
    Meet(x);
    const int a = coverage > 255 ? 255 : coverage;
    top = std::max<std::int64_t>(top, mClip.top);
    bottom = std::min<std::int64_t>(bottom, mClip.bottom);
    std::uint8_t* p = top <= bottom ? Address(x, top) : nullptr;
    for (std::int64_t y = top; y <= bottom; ++y, p += mStride) mWrites.Cover(p, a);
  }
  void PutColumn(std::int64_t x, std::int64_t top, std::int64_t bottom) const {
    if (x < mClip.left || x > mClip.right) return;
    top = std::max<std::int64_t>(top, mClip.top);
    bottom = std::min<std::int64_t>(bottom, mClip.bottom);
    if (top > bottom) return;
    Hold(static_cast<int>(x), static_cast<int>(top), static_cast<int>(bottom));
  }

  // A bar down whole pixel column x right of every column held, inside the clip's columns, its ends near the clip:
  // what DrawAntialiasedColumn gives it, without the tests and cuts a line anywhere needs. False, with nothing
  // drawn, for any other line, which is left to DrawAntialiasedColumn.
  bool Bar(double x, double y1, double y2) const {
    const float b = static_cast<float>(x);
    if (!(b >= static_cast<float>(mClip.left) && b <= static_cast<float>(mClip.right))) return false;
    const int column = static_cast<int>(b);
    if (b != static_cast<float>(column) || column <= mHeldRight || y1 == y2) return false;
    const double nearTop = mClip.top - Raster::kWholeLineReach;
    const double nearBottom = mClip.bottom + Raster::kWholeLineReach;
    if (!(y1 > nearTop && y1 < nearBottom && y2 > nearTop && y2 < nearBottom)) return false;
    BarInside(column, y1, y2);
    return true;
  }

  bool RightOfHeld(int column) const { return column > mHeldRight; }

  // Bar of a line the caller has found to be one: column inside the clip's columns, right of every column held,
  // y1 != y2, both within Raster::kWholeLineReach of the clip.
  [[gnu::always_inline]] void BarInside(int column, double y1, double y2) const {
    const Raster::PixelClip clip = mClip;
    // Both beyond the top or the bottom: nothing of it is inside.
    if ((y1 < clip.top - 3.0 && y2 < clip.top - 3.0) || (y1 > clip.bottom + 3.0 && y2 > clip.bottom + 3.0)) return;
    float a1 = static_cast<float>(y1);
    float a2 = static_cast<float>(y2);
    if (a1 > a2) std::swap(a1, a2);
    const auto [p1, p2, c1, c2] = Raster::Detail::WuColumn(a1, a2);
    BarWrites(column, p1, p2, c1, c2);
  }

#if defined(__SSE2__)
  // BarInside of four bars, lane k down column columns[k] (each right of the last) from y1 to y2, the ys two lanes
  // a register: the same double tests and float operations, four at a time.
  void FourBarsInside(const int* columns, const __m128d* y1, const __m128d* y2) const {
    const Raster::PixelClip clip = mClip;
    const __m128d top = _mm_set1_pd(clip.top - 3.0);
    const __m128d bottom = _mm_set1_pd(clip.bottom + 3.0);
    int beyond = 0;
    for (int h = 0; h < 2; ++h) {
      const __m128d above = _mm_and_pd(_mm_cmplt_pd(y1[h], top), _mm_cmplt_pd(y2[h], top));
      const __m128d below = _mm_and_pd(_mm_cmpgt_pd(y1[h], bottom), _mm_cmpgt_pd(y2[h], bottom));
      beyond |= _mm_movemask_pd(_mm_or_pd(above, below)) << (2 * h);
    }
    const __m128 f1 = _mm_movelh_ps(_mm_cvtpd_ps(y1[0]), _mm_cvtpd_ps(y1[1]));
    const __m128 f2 = _mm_movelh_ps(_mm_cvtpd_ps(y2[0]), _mm_cvtpd_ps(y2[1]));
    // a1 > a2 swapped: the smaller first.
    const __m128 a1 = _mm_min_ps(f2, f1);
    const __m128 a2 = _mm_max_ps(f1, f2);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 full = _mm_set1_ps(255.0f);
    const __m128 h1 = _mm_add_ps(a1, _mm_set1_ps(0.5f));
    const __m128 h2 = _mm_add_ps(a2, _mm_set1_ps(0.5f));
    const __m128i p1 = _mm_cvttps_epi32(h1);
    const __m128i p2 = _mm_cvttps_epi32(h2);
    // Raster::Frac: the truncation, a step down where it lies above.
    const auto frac = [one](__m128 v, __m128i truncated) {
      const __m128 t = _mm_cvtepi32_ps(truncated);
      return _mm_sub_ps(v, _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, v), one)));
    };
    const __m128 gap1 = _mm_sub_ps(one, frac(h1, p1));
    const __m128 gap2 = frac(h2, p2);
    alignas(16) std::int32_t ends[4][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(ends[0]), p1);
    _mm_store_si128(reinterpret_cast<__m128i*>(ends[1]), p2);
    _mm_store_si128(reinterpret_cast<__m128i*>(ends[2]), _mm_cvttps_epi32(_mm_mul_ps(gap1, full)));
    _mm_store_si128(reinterpret_cast<__m128i*>(ends[3]), _mm_cvttps_epi32(_mm_mul_ps(full, gap2)));
    for (int k = 0; k < 4; ++k) {
      if ((beyond >> k & 1) == 0) BarWrites(columns[k], ends[0][k], ends[1][k], ends[2][k], ends[3][k]);
    }
  }
#endif

  // BarInside's writes of a bar from row p1 to p2 with the coverages c1 and c2 of its ends, as WuColumn gives them.
  [[gnu::always_inline]] void BarWrites(int column, int p1, int p2, int c1, int c2) const {
    const Raster::PixelClip clip = mClip;
    // Its own column only: no held run is met.
    if constexpr (requires(const Writes& w, std::uint8_t* p) { w.CoverEnds(p, 0, p, 0); }) {
      // An end outside the clip's rows takes no coverage.
      const bool in1 = p1 >= clip.top && p1 <= clip.bottom;
      const bool in2 = p2 >= clip.top && p2 <= clip.bottom;
      if (in1 || in2) {
        mWrites.CoverEnds(Address(column, in1 ? p1 : p2), in1 ? std::min(c1, 255) : 0, Address(column, in2 ? p2 : p1),
                          in2 ? std::min(c2, 255) : 0);
      }
    } else {
      if (c1 > 0 && p1 >= clip.top && p1 <= clip.bottom) mWrites.Cover(Address(column, p1), std::min(c1, 255));
      if (c2 > 0 && p2 >= clip.top && p2 <= clip.bottom) mWrites.Cover(Address(column, p2), std::min(c2, 255));
    }
    const int first = std::max(p1 + 1, clip.top);
    const int last = std::min(p2 - 1, clip.bottom);
    if (first <= last) HoldRightmost(column, first, last);
  }

  // Writes the held runs, a cache line's width of columns at a time: each row of the columns' runs in one go.
  void Flush() const {
    for (int first = mFirst; first <= mLast; first += kBlock) {
      const int end = std::min(first + kBlock, mLast + 1);
      int top = kNoRow;
      int bottom = -1;
      // The rows every column's run takes (none when a column holds none): written without a test per pixel.
      int allTop = -1;
      int allBottom = kNoRow;
      for (int k = first; k < end; ++k) {
        allTop = std::max(allTop, mTops[k]);
        allBottom = std::min(allBottom, mBottoms[k]);
        if (mTops[k] > mBottoms[k]) continue;
        top = std::min(top, mTops[k]);
        bottom = std::max(bottom, mBottoms[k]);
      }
      if (allTop > allBottom) {
        for (int y = top; y <= bottom; ++y) WriteRow(y, first, end);
        continue;
      }
      for (int y = top; y < allTop; ++y) WriteRow(y, first, end);
      for (int y = allTop; y <= allBottom; ++y) WriteWholeRow(y, first, end);
      for (int y = allBottom + 1; y <= bottom; ++y) WriteRow(y, first, end);
    }
    for (int k = mFirst; k <= mLast; ++k) {
      mTops[k] = kNoRow;
      mBottoms[k] = -1;
    }
    mFirst = kSlots;
    mLast = -1;
    mHeldRight = kNothingHeld;
  }

 private:
  static constexpr int kSlots = 256;
  static constexpr int kBlock = 64;
  static constexpr int kNoRow = std::numeric_limits<int>::max();
  static constexpr std::int64_t kNothingHeld = std::numeric_limits<std::int64_t>::min();

  // A write at column x comes after the held runs it may touch.
  void Meet(std::int64_t x) const {
    if (x <= mHeldRight) Flush();
  }

  void Hold(int x, int top, int bottom) const {
    if (mFirst > mLast) mBase = x - kSlots / 8;
    const std::int64_t k = std::int64_t{x} - mBase;
    if (k < 0 || k >= kSlots) {
      Flush();
      Hold(x, top, bottom);
      return;
    }
    const auto slot = static_cast<int>(k);
    int& heldTop = mTops[slot];
    int& heldBottom = mBottoms[slot];
    if (heldTop <= heldBottom && (top > heldBottom + 1 || bottom + 1 < heldTop)) {
      // Apart from the run held in this column: written now, as drawn.
      std::uint8_t* p = Address(x, top);
      for (int y = top; y <= bottom; ++y, p += mStride) mWrites.Put(p);
      return;
    }
    heldTop = std::min(heldTop, top);
    heldBottom = std::max(heldBottom, bottom);
    mFirst = std::min(mFirst, slot);
    mLast = std::max(mLast, slot);
    mHeldRight = std::max<std::int64_t>(mHeldRight, x);
  }

  // Hold of a column right of every one held, whose slot is therefore empty.
  void HoldRightmost(int x, int top, int bottom) const {
    if (mFirst > mLast) mBase = x - kSlots / 8;
    const std::int64_t k = std::int64_t{x} - mBase;
    if (k >= kSlots) {
      Flush();
      mBase = x - kSlots / 8;
    }
    const auto slot = static_cast<int>(std::int64_t{x} - mBase);
    mTops[slot] = top;
    mBottoms[slot] = bottom;
    mFirst = std::min(mFirst, slot);
    mLast = slot;
    mHeldRight = x;
  }

  // The pen on row y of the slots first..end where the row lies within the slot's run.
  void WriteRow(int y, int first, int end) const {
    std::uint8_t* const row =
        mBits + static_cast<std::size_t>(y) * mStride + static_cast<std::size_t>(mBase + first) * Pixels::kBytes;
    const int* const tops = mTops + first;
    const int* const bottoms = mBottoms + first;
    const int count = end - first;
    // Held in registers across the stores, which might otherwise alias it.
    const Writes writes = mWrites;
    int i = 0;
#if defined(__SSE2__)
    if constexpr (Pixels::kBytes == 4) {
      // Four pixels at a time, each either written or as it was.
      const __m128i rowY = _mm_set1_epi32(y);
      for (; i + 4 <= count; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tops + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottoms + i));
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(t, rowY), _mm_cmpgt_epi32(rowY, b));
        auto* const p = reinterpret_cast<__m128i*>(row + static_cast<std::size_t>(i) * 4);
        const __m128i d = _mm_loadu_si128(p);
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(outside, d), _mm_andnot_si128(outside, writes.PutFour(d))));
      }
    }
#endif
    for (; i < count; ++i) {
      if (tops[i] <= y && y <= bottoms[i]) writes.PutHeld(row + static_cast<std::size_t>(i) * Pixels::kBytes);
    }
  }

  // WriteRow of a row within every slot's run.
  void WriteWholeRow(int y, int first, int end) const {
    std::uint8_t* const row =
        mBits + static_cast<std::size_t>(y) * mStride + static_cast<std::size_t>(mBase + first) * Pixels::kBytes;
    const int count = end - first;
    const Writes writes = mWrites;
    int i = 0;
#if defined(__SSE2__)
    if constexpr (Pixels::kBytes == 4) {
      for (; i + 4 <= count; i += 4) {
        auto* const p = reinterpret_cast<__m128i*>(row + static_cast<std::size_t>(i) * 4);
        _mm_storeu_si128(p, writes.PutFour(_mm_loadu_si128(p)));
      }
    }
#endif
    for (; i < count; ++i) writes.PutHeld(row + static_cast<std::size_t>(i) * Pixels::kBytes);
  }

  std::uint8_t* Address(std::int64_t x, std::int64_t y) const {
    return mBits + static_cast<std::size_t>(y) * mStride + static_cast<std::size_t>(x) * Pixels::kBytes;
  }

  const Raster::PixelClip mClip;
  std::uint8_t* const mBits;
  const std::size_t mStride;
  const Writes mWrites;
  // The held run of each column mBase + slot, empty when its top lies below its bottom; mFirst..mLast the slots
  // used, mHeldRight the rightmost column held.
  mutable int mTops[kSlots];
  mutable int mBottoms[kSlots];
  mutable std::int64_t mBase = 0;
  mutable int mFirst = kSlots;
  mutable int mLast = -1;
  mutable std::int64_t mHeldRight = kNothingHeld;
};

// Whether the rasteriser draws a segment from this end whole in every clip inside the bounds, as the recording
// draws it: farther out it cuts the segment at the clip first, which gives other pixels.
bool WithinReachOfEveryClip(const Raster::PixelClip& bounds, double x, double y) {
  return x > bounds.right - Raster::kWholeLineReach && x < bounds.left + Raster::kWholeLineReach &&
         y > bounds.bottom - Raster::kWholeLineReach && y < bounds.top + Raster::kWholeLineReach;
}

#if defined(__SSE2__)
static_assert(std::is_standard_layout_v<C2DFloatPoint> && sizeof(C2DFloatPoint) == 2 * sizeof(float) &&
              offsetof(C2DFloatPoint, x) == 0 && offsetof(C2DFloatPoint, y) == sizeof(float));

// Four lines of DrawLines' ends (a, b, a, b, ...) from ends on: the coordinates of lane k's ends.
struct FourLines {
  __m128 ax;
  __m128 ay;
  __m128 bx;
  __m128 by;
};
[[gnu::always_inline]] inline FourLines LoadFourLines(const C2DFloatPoint* ends) {
  const float* const f = reinterpret_cast<const float*>(ends);
  FourLines four{_mm_loadu_ps(f), _mm_loadu_ps(f + 4), _mm_loadu_ps(f + 8), _mm_loadu_ps(f + 12)};
  _MM_TRANSPOSE4_PS(four.ax, four.ay, four.bx, four.by);
  return four;
}

// The four lanes widened to double, two a register.
[[gnu::always_inline]] inline void Widen(__m128 v, __m128d* out) {
  out[0] = _mm_cvtps_pd(v);
  out[1] = _mm_cvtps_pd(_mm_movehl_ps(v, v));
}

// Widen, plus d.
[[gnu::always_inline]] inline void Widened(__m128 v, __m128d d, __m128d* out) {
  Widen(v, out);
  out[0] = _mm_add_pd(out[0], d);
  out[1] = _mm_add_pd(out[1], d);
}
#endif

}  // namespace

template <class Format>
TDIBSurface<Format>::TDIBSurface(PlatformContext* context) : CBitmapSurface(context) {
  PlatformBitmap* bitmap = GetContextBitmap(context);
  mBits = GetBitmapContextData(bitmap);
  mWidth = GetBitmapContextSize(bitmap).width;
  mHeight = GetBitmapContextSize(bitmap).height;
  mStride = GetBitmapContextRowBytes(bitmap);
}

template <class Format>
PlatformContext* TDIBSurface<Format>::DetachPlatformContext() {
  mBits = nullptr;
  return CBitmapSurface::DetachPlatformContext();
}

// The frame of one call, or none when nothing can be drawn.
template <class Format>
static std::optional<Frame<Format>> MakeFrame(const TDIBSurface<Format>& surface, std::uint8_t* bits, int width,
                                              int height, std::size_t stride) {
  if (bits == nullptr) return std::nullopt;
  const Core::C2DVector origin = surface.GetOrigin();
  const C2DRectangle clip = surface.GetClipRect();
  // The clip in pixels, kept inside the bitmap whatever cairo reports.
  const std::int64_t left = std::max<std::int64_t>(std::int64_t{clip.x} + origin.x, 0);
  const std::int64_t top = std::max<std::int64_t>(std::int64_t{clip.y} + origin.y, 0);
  const std::int64_t right = std::min<std::int64_t>(clip.GetRight() + origin.x, width) - 1;
  const std::int64_t bottom = std::min<std::int64_t>(clip.GetBottom() + origin.y, height) - 1;
  if (right < left || bottom < top) return std::nullopt;
  const Raster::PixelClip pixels{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                 static_cast<int>(bottom)};
  const std::uint32_t pen = Raster::TPixelFormat<Format>::PenValue(surface.GetPenColor());
  return Frame<Format>{Raster::TRasterTarget<Format>(bits, stride, pixels, pen), origin.x, origin.y};
}

template <class Format>
void TDIBSurface<Format>::DrawLine(const C2DPoint& from, const C2DPoint& to) {
  const C2DPoint points[2] = {from, to};
  DrawPolyline(points, 2);
}

template <class Format>
void TDIBSurface<Format>::DrawPolyline(const C2DPoint* points, int count) {
  if (points == nullptr || count < 2) return;
  if (mRecording != nullptr) {
    const Core::C2DVector origin = GetOrigin();
    const CRecordingTarget target(*mRecording);
    for (int i = 0; i < count; ++i) {
      if (!WithinReachOfEveryClip(target.GetClip(), static_cast<double>(std::int64_t{points[i].x} + origin.x),
                                  static_cast<double>(std::int64_t{points[i].y} + origin.y))) {
        mRecording->Refuse();
      }
    }
    for (int i = 1; i < count && mRecording->IsUsable(); ++i) {
      Raster::DrawAliasedLine(target, points[i - 1].x + std::int64_t{origin.x},
                              points[i - 1].y + std::int64_t{origin.y}, points[i].x + std::int64_t{origin.x},
                              points[i].y + std::int64_t{origin.y});
    }
    return;
  }
  const auto frame = MakeFrame(*this, mBits, mWidth, mHeight, mStride);
  if (!frame) return;
  BeginDirectAccess();
  for (int i = 1; i < count; ++i) {
    Raster::DrawAliasedLine(frame->target, points[i - 1].x + frame->dx, points[i - 1].y + frame->dy,
                            points[i].x + frame->dx, points[i].y + frame->dy);
  }
  EndDirectAccess();
}

template <class Format>
void TDIBSurface<Format>::DrawPoint(const C2DPoint& p) {
  DrawPoints(&p, 1);
}

template <class Format>
void TDIBSurface<Format>::DrawPoints(const C2DPoint* points, int count) {
  if (points == nullptr || count < 1) return;
  const auto frame = MakeFrame(*this, mBits, mWidth, mHeight, mStride);
  if (!frame) return;
  BeginDirectAccess();
  for (int i = 0; i < count; ++i) frame->target.Put(points[i].x + frame->dx, points[i].y + frame->dy);
  EndDirectAccess();
}

template <class Format>
void TDIBSurface<Format>::DrawRectangle(const C2DRectangle& rect) {
  if (rect.IsEmpty()) return;
  const C2DPoint corners[5] = {
      {rect.x, rect.y},
      {Core::Geometry::ClampToInt(rect.GetRight() - 1), rect.y},
      {Core::Geometry::ClampToInt(rect.GetRight() - 1), Core::Geometry::ClampToInt(rect.GetBottom() - 1)},
      {rect.x, Core::Geometry::ClampToInt(rect.GetBottom() - 1)},
      {rect.x, rect.y}};
  DrawPolyline(corners, 5);
}

template <class Format>
void TDIBSurface<Format>::DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to) {
  const C2DFloatPoint points[2] = {from, to};
  DrawPolyline(points, 2);
}

template <class Format>
void TDIBSurface<Format>::DrawPolyline(const C2DFloatPoint* points, int count) {
  if (points == nullptr || count < 2) return;
  if (mRecording != nullptr) {
    const Core::C2DVector origin = GetOrigin();
    const double dx = static_cast<double>(static_cast<float>(origin.x));
    const double dy = static_cast<double>(static_cast<float>(origin.y));
    const CRecordingTarget target(*mRecording);
    for (int i = 0; i < count; ++i) {
      if (IsFinite(points[i]) && !WithinReachOfEveryClip(target.GetClip(), points[i].x + dx, points[i].y + dy)) {
        mRecording->Refuse();
      }
    }
    if (mRecording->IsUsable()) Raster::TAntialiasedLines(target).Polyline(points, count, dx, dy);
    return;
  }
  const auto frame = MakeFrame(*this, mBits, mWidth, mHeight, mStride);
  if (!frame) return;
  const double dx = static_cast<double>(static_cast<float>(frame->dx));
  const double dy = static_cast<double>(static_cast<float>(frame->dy));
  BeginDirectAccess();
  Raster::TAntialiasedLines(frame->target).Polyline(points, count, dx, dy);
  EndDirectAccess();
}

template <class Format>
void TDIBSurface<Format>::DrawLines(const C2DPoint* ends, int count) {
  if (ends == nullptr || count < 1) return;
  const auto frame = MakeFrame(*this, mBits, mWidth, mHeight, mStride);
  if (!frame) return;
  BeginDirectAccess();
  {
    const TColumnBatchTarget<Format> target(frame->target.GetClip(), mBits, mStride,
                                            TPenWrites<Format>(Raster::TPixelFormat<Format>::PenValue(GetPenColor())));
    for (int i = 0; i < count; ++i) {
      const C2DPoint& a = ends[2 * i];
      const C2DPoint& b = ends[2 * i + 1];
      if (a.x == b.x) {
        Raster::DrawAliasedColumn(target, a.x + frame->dx, a.y + frame->dy, b.y + frame->dy);
        ++mColumnLines;
      } else {
        target.Flush();
        Raster::DrawAliasedLine(frame->target, a.x + frame->dx, a.y + frame->dy, b.x + frame->dx, b.y + frame->dy);
      }
    }
  }
  EndDirectAccess();
}

template <class Format>
void TDIBSurface<Format>::DrawLines(const C2DFloatPoint* ends, int count) {
  if (ends == nullptr || count < 1) return;
  const auto frame = MakeFrame(*this, mBits, mWidth, mHeight, mStride);
  if (!frame) return;
  const double dx = static_cast<double>(static_cast<float>(frame->dx));
  const double dy = static_cast<double>(static_cast<float>(frame->dy));
  BeginDirectAccess();
  {
    const TColumnBatchTarget<Format> target(frame->target.GetClip(), mBits, mStride,
                                            TPenWrites<Format>(Raster::TPixelFormat<Format>::PenValue(GetPenColor())));
    const Raster::TAntialiasedLines lines(frame->target);
    const auto draw = [&](int i) {
      const C2DFloatPoint& a = ends[2 * i];
      const C2DFloatPoint& b = ends[2 * i + 1];
      if (!IsFinite(a) || !IsFinite(b)) return;
      if (a.x == b.x && a.y != b.y) {
        ++mColumnLines;
        if (!target.Bar(a.x + dx, a.y + dy, b.y + dy))
          Raster::DrawAntialiasedColumn(target, a.x + dx, a.y + dy, b.y + dy);
      } else {
        target.Flush();
        lines(a.x + dx, a.y + dy, b.x + dx, b.y + dy);
      }
    };
    int i = 0;
#if defined(__SSE2__)
    // Four bars at once where all four are bars Bar draws, each right of the last: the tests of Bar, in the same
    // double and float arithmetic, and the set-up of their writes.
    const Raster::PixelClip& clip = frame->target.GetClip();
    const __m128d dxs = _mm_set1_pd(dx);
    const __m128d dys = _mm_set1_pd(dy);
    const __m128 left = _mm_set1_ps(static_cast<float>(clip.left));
    const __m128 right = _mm_set1_ps(static_cast<float>(clip.right));
    const __m128d nearTop = _mm_set1_pd(clip.top - Raster::kWholeLineReach);
    const __m128d nearBottom = _mm_set1_pd(clip.bottom + Raster::kWholeLineReach);
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4) {
      const FourLines four = LoadFourLines(ends + 2 * i);
      // v - v is 0 for a finite v only.
      const __m128 finite = _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(four.ax, four.ax), zero),
                                                  _mm_cmpeq_ps(_mm_sub_ps(four.ay, four.ay), zero)),
                                       _mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(four.bx, four.bx), zero),
                                                  _mm_cmpeq_ps(_mm_sub_ps(four.by, four.by), zero)));
      __m128d x[2];
      __m128d y1[2];
      __m128d y2[2];
      Widened(four.ax, dxs, x);
      Widened(four.ay, dys, y1);
      Widened(four.by, dys, y2);
      const __m128 b = _mm_movelh_ps(_mm_cvtpd_ps(x[0]), _mm_cvtpd_ps(x[1]));
      const __m128i columns = _mm_cvttps_epi32(b);
      const __m128 bar =
          _mm_and_ps(_mm_and_ps(_mm_and_ps(finite, _mm_cmpeq_ps(four.ax, four.bx)), _mm_cmpneq_ps(four.ay, four.by)),
                     _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(b, left), _mm_cmple_ps(b, right)),
                                _mm_cmpeq_ps(b, _mm_cvtepi32_ps(columns))));
      int near = 0;
      for (int h = 0; h < 2; ++h) {
        const __m128d within = _mm_and_pd(_mm_and_pd(_mm_cmpgt_pd(y1[h], nearTop), _mm_cmplt_pd(y1[h], nearBottom)),
                                          _mm_and_pd(_mm_cmpgt_pd(y2[h], nearTop), _mm_cmplt_pd(y2[h], nearBottom)));
        near |= _mm_movemask_pd(_mm_and_pd(within, _mm_cmpneq_pd(y1[h], y2[h]))) << (2 * h);
      }
      // Lanes 1 to 3 each right of the one before.
      const int rising = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_srli_si128(columns, 4), columns))) & 7;
      alignas(16) std::int32_t column[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(column), columns);
      if ((_mm_movemask_ps(bar) & near) == 15 && rising == 7 && target.RightOfHeld(column[0])) {
        mColumnLines += 4;
        target.FourBarsInside(column, y1, y2);
      } else {
        for (int k = 0; k < 4; ++k) draw(i + k);
      }
    }
#endif
    for (; i < count; ++i) draw(i);
  }
  EndDirectAccess();
}

template <class Format>
bool TDIBSurface<Format>::DrawFadedLines(const C2DFloatPoint* ends, int count, std::uint8_t alpha) {
  if constexpr (Raster::TPixelFormat<Format>::kBytes != 4) {
    return false;
  } else {
    if ((ends == nullptr && count > 0) || count < 0 || mBits == nullptr || mRecording != nullptr) return false;
    // The layer's pixels are the surface's shifted by the origin: the clip lies inside the bitmap, and the
    // coordinates are drawn unshifted, as in the layer, whose float arithmetic they then share.
    // The shift is the one the layer's blend takes, from the context's matrix itself.
    const C2DRectangle clip = GetClipRect();
    C2DRectangle placed;
    if (clip.x < 0 || clip.y < 0 || clip.IsEmpty() || !LaysLayerInPlace(*this, clip, &placed)) return false;
    const Core::C2DVector origin(placed.x - clip.x, placed.y - clip.y);
    if (origin.x < 0 || origin.y < 0 || std::int64_t{clip.GetRight()} + origin.x > mWidth ||
        std::int64_t{clip.GetBottom()} + origin.y > mHeight)
      return false;
    const Raster::PixelClip pixels{clip.x, clip.y, static_cast<int>(clip.GetRight() - 1),
                                   static_cast<int>(clip.GetBottom() - 1)};
    // Bars: lines down whole pixel columns, each right of the last, none reaching so far that it is cut at the
    // clip. Each then writes its own column only, every pixel once but for its two ends within one pixel.
    // Raster::NearClip of both ends, its bounds worked out once.
    const double left = pixels.left - Raster::kWholeLineReach;
    const double right = pixels.right + Raster::kWholeLineReach;
    const double top = pixels.top - Raster::kWholeLineReach;
    const double bottom = pixels.bottom + Raster::kWholeLineReach;
    float last = -1.0f;
    int tested = 0;
#if defined(__SSE2__)
    // The same tests of four at once.
    {
      const __m128d lefts = _mm_set1_pd(left);
      const __m128d rights = _mm_set1_pd(right);
      const __m128d tops = _mm_set1_pd(top);
      const __m128d bottoms = _mm_set1_pd(bottom);
      const auto within = [](const __m128d* v, __m128d low, __m128d high) {
        return _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(v[0], low), _mm_cmplt_pd(v[0], high))) |
               _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(v[1], low), _mm_cmplt_pd(v[1], high))) << 2;
      };
      for (; tested + 4 <= count; tested += 4) {
        const FourLines four = LoadFourLines(ends + 2 * tested);
        // Each lane's x against the one before: last, then lanes 0 to 2.
        const __m128 before =
            _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(four.ax), 4)), _mm_set_ss(last));
        const __m128 whole = _mm_cmpeq_ps(four.ax, _mm_cvtepi32_ps(_mm_cvttps_epi32(four.ax)));
        const __m128 bars = _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(four.ax, four.bx), _mm_cmpgt_ps(four.ax, before)),
                                       _mm_and_ps(_mm_cmpneq_ps(four.ay, four.by), whole));
        __m128d x[2];
        __m128d y1[2];
        __m128d y2[2];
        Widen(four.ax, x);
        Widen(four.ay, y1);
        Widen(four.by, y2);
        if ((_mm_movemask_ps(bars) & within(x, lefts, rights) & within(y1, tops, bottoms) &
             within(y2, tops, bottoms)) != 15)
          return false;
        last = _mm_cvtss_f32(_mm_shuffle_ps(four.ax, four.ax, _MM_SHUFFLE(3, 3, 3, 3)));
      }
    }
#endif
    for (; tested < count; ++tested) {
      const C2DFloatPoint& a = ends[2 * tested];
      const C2DFloatPoint& b = ends[2 * tested + 1];
      const double x = a.x;
      const double y1 = a.y;
      const double y2 = b.y;
      // NaN fails every comparison below.
      if (a.x != b.x || !(a.x > last) || !(x > left && x < right) || !(y1 > top && y1 < bottom) ||
          !(y2 > top && y2 < bottom) || a.y == b.y || a.x != static_cast<float>(static_cast<int>(a.x)))
        return false;
      last = a.x;
    }
    std::uint8_t* const base =
        mBits + static_cast<std::size_t>(origin.y) * mStride + static_cast<std::size_t>(origin.x) * 4;
    BeginDirectAccess();
    {
      const TColumnBatchTarget<Format, CFadedWrites> target(
          pixels, base, mStride, CFadedWrites(Raster::TPixelFormat<Format>::PenValue(GetPenColor()), alpha));
      const auto draw = [&](int i) {
        const C2DFloatPoint& a = ends[2 * i];
        const C2DFloatPoint& b = ends[2 * i + 1];
        ++mColumnLines;
        // Each right of the last and found a bar above: the direct path, unless it lies beyond the clip's columns.
        const auto column = static_cast<int>(a.x);
        if (column >= pixels.left && column <= pixels.right) {
          target.BarInside(column, static_cast<double>(a.y), static_cast<double>(b.y));
        } else {
          Raster::DrawAntialiasedColumn(target, static_cast<double>(a.x), static_cast<double>(a.y),
                                        static_cast<double>(b.y));
        }
      };
      int i = 0;
#if defined(__SSE2__)
      // Four at once where all four lie within the clip's columns.
      const __m128i firstColumn = _mm_set1_epi32(pixels.left - 1);
      const __m128i pastColumn = _mm_set1_epi32(pixels.right + 1);
      for (; i + 4 <= count; i += 4) {
        const FourLines four = LoadFourLines(ends + 2 * i);
        const __m128i columns = _mm_cvttps_epi32(four.ax);
        const __m128i inside =
            _mm_and_si128(_mm_cmpgt_epi32(columns, firstColumn), _mm_cmplt_epi32(columns, pastColumn));
        if (_mm_movemask_ps(_mm_castsi128_ps(inside)) != 15) {
          for (int k = 0; k < 4; ++k) draw(i + k);
          continue;
        }
        mColumnLines += 4;
        alignas(16) std::int32_t column[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(column), columns);
        __m128d y1[2];
        __m128d y2[2];
        Widen(four.ay, y1);
        Widen(four.by, y2);
        target.FourBarsInside(column, y1, y2);
      }
#endif
      for (; i < count; ++i) draw(i);
    }
    EndDirectAccess();
    return true;
  }
}

template <class Format>
void TDIBSurface<Format>::DrawPoint(const C2DFloatPoint& p) {
  DrawPoints(&p, 1);
}

template <class Format>
void TDIBSurface<Format>::DrawPoints(const C2DFloatPoint* points, int count) {
  if (points == nullptr || count < 1) return;
  const auto frame = MakeFrame(*this, mBits, mWidth, mHeight, mStride);
  if (!frame) return;
  const double dx = static_cast<double>(static_cast<float>(frame->dx));
  const double dy = static_cast<double>(static_cast<float>(frame->dy));
  BeginDirectAccess();
  for (int i = 0; i < count; ++i) {
    if (IsFinite(points[i])) Raster::DrawAntialiasedPoint(frame->target, points[i].x + dx, points[i].y + dy);
  }
  EndDirectAccess();
}

template <class Format>
bool TDIBSurface<Format>::BeginRecording(CLineRecording& recording) {
  if (mBits == nullptr || mRecording != nullptr) return false;
  recording.Start(GetOrigin(), Raster::PixelClip{0, 0, mWidth - 1, mHeight - 1});
  mRecording = &recording;
  return true;
}

template <class Format>
void TDIBSurface<Format>::EndRecording() {
  if (mRecording == nullptr) return;
  mRecording->Finish();
  mRecording = nullptr;
}

template <class Format>
bool TDIBSurface<Format>::DrawRecording(const CLineRecording& recording) {
  if (mBits == nullptr || mRecording != nullptr ||
      !recording.Matches(GetOrigin(), Raster::PixelClip{0, 0, mWidth - 1, mHeight - 1}))
    return false;
  const auto frame = MakeFrame(*this, mBits, mWidth, mHeight, mStride);
  if (!frame) return true;
  using Pixels = Raster::TPixelFormat<Format>;
  const Raster::PixelClip& clip = frame->target.GetClip();
  const std::uint32_t pen = Pixels::PenValue(GetPenColor());
  std::uint8_t* const bits = mBits;
  const std::size_t stride = mStride;
#if defined(__SSE2__)
  using PairBlend = Raster::TPairBlend<Pixels>;
  const __m128i penLanes = PairBlend::PenLanes(pen);
#endif
  BeginDirectAccess();
  using Pixel = CLineRecording::Pixel;
  // The loops below copy what they read into locals: the byte stores may alias anything reached by reference, and
  // would have it loaded again at every write.
  struct Writer {
    std::uint8_t* bits;
    std::size_t stride;
    std::uint32_t pen;
    std::uint8_t* At(const Pixel& w) const {
      return bits + static_cast<std::size_t>(w.y) * stride + static_cast<std::size_t>(w.x) * Pixels::kBytes;
    }
    void Write(const Pixel& w) const {
      const int a = w.coverage & CLineRecording::kCoverage;
      if (a == CLineRecording::kPen) {
        Pixels::Write(At(w), pen);
      } else {
        Pixels::Blend(At(w), pen, a);
      }
    }
  };
  const Writer writer{bits, stride, pen};
  const auto coverage = [](const Pixel& w) { return static_cast<int>(w.coverage & CLineRecording::kCoverage); };
  const Raster::PixelClip& extent = recording.GetExtent();
  const Pixel* const first = recording.begin();
  const Pixel* const end = recording.end();
  // Writes all inside the clip, with no test of each.
  const auto writeInside = [&](const Pixel* p, const Pixel* const stop) {
    const Writer w = writer;
#if defined(__SSE2__)
    if constexpr (PairBlend::kBlendsTwo) {
      const __m128i lanes = penLanes;
      // Two blends of two pixels at once, the pairs the recording marked: a pixel written twice still takes its
      // writes in their order.
      while (p != stop) {
        if ((p->coverage & CLineRecording::kPairsWithNext) != 0) {
          Pixels::BlendTwoAt(w.At(p[0]), w.At(p[1]), lanes, coverage(p[0]), coverage(p[1]));
          p += 2;
        } else {
          w.Write(*p);
          ++p;
        }
      }
      return;
    }
#endif
    for (; p != stop; ++p) w.Write(*p);
  };
  const auto writeTested = [&](const Pixel* p, const Pixel* const stop) {
    const Writer w = writer;
    const Raster::PixelClip in = clip;
    const auto inside = [&in](const Pixel& q) { return in.Contains(q.x, q.y); };
#if defined(__SSE2__)
    const __m128i lanes = penLanes;
#endif
    while (p != stop) {
      if (!inside(*p)) {
        ++p;
        continue;
      }
#if defined(__SSE2__)
      if constexpr (PairBlend::kBlendsTwo) {
        if (stop - p >= 2 && coverage(p[0]) != CLineRecording::kPen && coverage(p[1]) != CLineRecording::kPen &&
            (p[1].x != p[0].x || p[1].y != p[0].y) && inside(p[1])) {
          Pixels::BlendTwoAt(w.At(p[0]), w.At(p[1]), lanes, coverage(p[0]), coverage(p[1]));
          p += 2;
          continue;
        }
      }
#endif
      w.Write(*p);
      ++p;
    }
  };
  if (extent.left >= clip.left && extent.right <= clip.right && extent.top >= clip.top &&
      extent.bottom <= clip.bottom) {
    writeInside(first, end);
  } else {
    // A run wholly outside the clip is left out, one wholly inside written untested, only one across its edge tested.
    for (const CLineRecording::Run* run = recording.RunsBegin(); run != recording.RunsEnd(); ++run) {
      if (run->right < clip.left || run->left > clip.right || run->bottom < clip.top || run->top > clip.bottom) {
        continue;
      }
      const Pixel* const p = run == recording.RunsBegin() ? first : first + run[-1].end;
      if (run->left >= clip.left && run->right <= clip.right && run->top >= clip.top && run->bottom <= clip.bottom) {
        writeInside(p, first + run->end);
      } else {
        writeTested(p, first + run->end);
      }
    }
  }
  EndDirectAccess();
  return true;
}

template class TDIBSurface<CDIB8MonoIterator>;
template class TDIBSurface<CDIB16BGRIterator>;
template class TDIBSurface<CDIB24BGRIterator>;
template class TDIBSurface<CDIB32BGRIterator>;

IAdaptedDrawSurface* CreateBitmapSurface(PlatformContext* context) {
  PlatformBitmap* bitmap = GetContextBitmap(context);
  if (bitmap == nullptr) return nullptr;
  switch (GetBitmapContextBitsPerPixel(bitmap)) {
    case 8:
      return new TDIBSurface<CDIB8MonoIterator>(context);
    case 16:
      return new TDIBSurface<CDIB16BGRIterator>(context);
    case 24:
      return new TDIBSurface<CDIB24BGRIterator>(context);
    case 32:
      return new TDIBSurface<CDIB32BGRIterator>(context);
    default:
      return new CBitmapSurface(context);
  }
}

}  // namespace Orvel::Graphics
