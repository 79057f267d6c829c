#pragma once
// The pixels a rasterising surface wrote for some lines, kept by their drawer to be written again: a line that
// stays as it was (a response curve under a moving spectrum) is then not rasterised on every paint. Made between
// IDrawSurface::BeginRecording and EndRecording, written by DrawRecording. Every write of a pixel keeps its
// place among that pixel's writes, so the recording written over any pixels gives what the lines drawn there give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/C2DPoint.h"
#include "graphics/raster/RasterClip.h"

namespace Orvel::Graphics {

class CLineRecording {
 public:
  // A write of the pen itself rather than a blend of a coverage.
  static constexpr int kPen = 256;

  // Forgets what was recorded.
  void Clear() {
    mUsable = false;
    mRecording = false;
    mRaw.clear();
    mPixels.clear();
    mRowStarts.clear();
  }
  // Whether a finished recording stands for its lines (a line that reached too far from the bitmap leaves none).
  bool IsUsable() const { return mUsable; }
  // The writes kept, a pixel written twice counted twice.
  std::size_t GetWriteCount() const { return mPixels.size(); }

  // For the surface: starts a recording of lines drawn with the origin over a bitmap of the bounds.
  void Start(const Core::C2DVector& origin, const Raster::PixelClip& bounds) {
    Clear();
    mOrigin = origin;
    mBounds = bounds;
    mRecording = true;
    // Every column of a line it can stand for lies within reach of both sides, so far less than this.
    mUsable = bounds.left >= 0 && bounds.right < 65536;
  }
  bool IsRecording() const { return mRecording; }
  // A line the recording cannot stand for in every clip: nothing will be written from it.
  void Refuse() { mUsable = false; }
  // Coverage 1 ... 255, or kPen; the pixel lies inside the bounds.
  void Add(std::int64_t x, std::int64_t y, int coverage) {
    if (mUsable) mRaw.push_back({static_cast<int>(x), static_cast<int>(y), coverage});
  }
  // Orders the writes by row, each pixel's in the order they came.
  void Finish();
  bool Matches(const Core::C2DVector& origin, const Raster::PixelClip& bounds) const {
    return mUsable && !mRecording && origin == mOrigin && bounds.left == mBounds.left && bounds.top == mBounds.top &&
           bounds.right == mBounds.right && bounds.bottom == mBounds.bottom;
  }
  const Raster::PixelClip& GetBounds() const { return mBounds; }

  // A write: coverage 1 ... 255, or kPen, in the bits of kCoverage, with the marks of a pair.
  struct Pixel {
    std::uint16_t x;
    std::uint16_t coverage;
  };
  static constexpr std::uint16_t kCoverage = 0x1FF;
  // The write is a blend and so is the next of its row, at another pixel: the two may be blended at once. A row's
  // writes pair up from its first on, each write in one pair at most.
  static constexpr std::uint16_t kPairsWithNext = 0x200;
  // The columns of the writes: none lies left of GetLeft() or right of GetRight().
  int GetLeft() const { return mLeft; }
  int GetRight() const { return mRight; }
  // Calls write(y, begin, end) for every row of writes inside the clip's rows, top to bottom; the caller skips
  // the writes beyond the clip's sides.
  template <class Write>
  void ForEachRow(const Raster::PixelClip& clip, Write write) const {
    if (!mUsable || mRowStarts.empty()) return;
    const int first = mFirstRow > clip.top ? mFirstRow : clip.top;
    const int lastRow = mFirstRow + static_cast<int>(mRowStarts.size()) - 2;
    const int last = lastRow < clip.bottom ? lastRow : clip.bottom;
    for (int y = first; y <= last; ++y) {
      const auto row = static_cast<std::size_t>(y - mFirstRow);
      write(y, mPixels.data() + mRowStarts[row], mPixels.data() + mRowStarts[row + 1]);
    }
  }

 private:
  struct RawWrite {
    int x;
    int y;
    int coverage;
  };
  Core::C2DVector mOrigin;
  Raster::PixelClip mBounds;
  bool mRecording = false;
  bool mUsable = false;
  std::vector<RawWrite> mRaw;
  // The writes by row from mFirstRow on; row r's are mPixels[mRowStarts[r] ... mRowStarts[r + 1]).
  std::vector<Pixel> mPixels;
  std::vector<std::uint32_t> mRowStarts;
  int mFirstRow = 0;
  int mLeft = 0;
  int mRight = -1;
};

inline void CLineRecording::Finish() {
  mRecording = false;
  mPixels.clear();
  mRowStarts.clear();
  if (!mUsable || mRaw.empty()) {
    std::vector<RawWrite>().swap(mRaw);
    return;
  }
  const auto [low, high] =
      std::minmax_element(mRaw.begin(), mRaw.end(), [](const RawWrite& a, const RawWrite& b) { return a.y < b.y; });
  mFirstRow = low->y;
  // A counting sort: stable, so each pixel's writes stay in their order.
  mRowStarts.assign(static_cast<std::size_t>(high->y - mFirstRow) + 2, 0);
  for (const RawWrite& w : mRaw) ++mRowStarts[static_cast<std::size_t>(w.y - mFirstRow) + 1];
  for (std::size_t r = 1; r < mRowStarts.size(); ++r) mRowStarts[r] += mRowStarts[r - 1];
  mPixels.resize(mRaw.size());
  std::vector<std::uint32_t> next(mRowStarts.begin(), mRowStarts.end() - 1);
  for (const RawWrite& w : mRaw) {
    mPixels[next[static_cast<std::size_t>(w.y - mFirstRow)]++] = {static_cast<std::uint16_t>(w.x),
                                                                  static_cast<std::uint16_t>(w.coverage)};
  }
  std::vector<RawWrite>().swap(mRaw);
  const auto [left, right] =
      std::minmax_element(mPixels.begin(), mPixels.end(), [](const Pixel& a, const Pixel& b) { return a.x < b.x; });
  mLeft = left->x;
  mRight = right->x;
  for (std::size_t r = 0; r + 1 < mRowStarts.size(); ++r) {
    for (std::uint32_t i = mRowStarts[r]; i + 1 < mRowStarts[r + 1]; ++i) {
      Pixel& first = mPixels[i];
      const Pixel& second = mPixels[i + 1];
      if (first.coverage == kPen || second.coverage == kPen || first.x == second.x) continue;
      first.coverage |= kPairsWithNext;
      ++i;
    }
  }
}

}  // namespace Orvel::Graphics
