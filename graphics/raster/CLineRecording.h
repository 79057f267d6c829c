#pragma once
// The pixels a rasterising surface wrote for some lines, kept by their drawer to be written again: a line that
// stays as it was (a response curve under a moving spectrum) is then not rasterised on every paint. Made between
// IDrawSurface::BeginRecording and EndRecording, written by DrawRecording. The writes are kept in the order they
// were made, so the recording written over any pixels gives what the lines drawn there give.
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
    mPixels.clear();
    mRuns.clear();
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
    // Every pixel of a line it can stand for lies within reach of the bounds, so far less than this.
    mUsable = bounds.left >= 0 && bounds.top >= 0 && bounds.right < 65536 && bounds.bottom < 65536;
  }
  bool IsRecording() const { return mRecording; }
  // A line the recording cannot stand for in every clip: nothing will be written from it.
  void Refuse() { mUsable = false; }
  // Coverage 1 ... 255, or kPen; the pixel lies inside the bounds.
  void Add(std::int64_t x, std::int64_t y, int coverage) {
    if (mUsable) {
      mPixels.push_back(
          {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(coverage)});
    }
  }
  // Marks the pairs and takes the extent of the writes and of each run of them.
  void Finish();
  bool Matches(const Core::C2DVector& origin, const Raster::PixelClip& bounds) const {
    return mUsable && !mRecording && origin == mOrigin && bounds.left == mBounds.left && bounds.top == mBounds.top &&
           bounds.right == mBounds.right && bounds.bottom == mBounds.bottom;
  }
  const Raster::PixelClip& GetBounds() const { return mBounds; }

  // A write: coverage 1 ... 255, or kPen, in the bits of kCoverage, with the mark of a pair.
  struct Pixel {
    std::uint16_t x;
    std::uint16_t y;
    std::uint16_t coverage;
  };
  static constexpr std::uint16_t kCoverage = 0x1FF;
  // The write is a blend and so is the next, at another pixel: the two may be blended at once. The writes pair up
  // from the first on, each in one pair at most.
  static constexpr std::uint16_t kPairsWithNext = 0x200;
  // The writes in their order, none outside GetExtent() (empty when there are none).
  const Pixel* begin() const { return mUsable ? mPixels.data() : nullptr; }
  const Pixel* end() const { return mUsable ? mPixels.data() + mPixels.size() : nullptr; }
  const Raster::PixelClip& GetExtent() const { return mExtent; }
  // Consecutive writes and the box they lie in, so that a clip smaller than the extent tests a run, not each write.
  // The runs follow each other from the first write to the last; no marked pair straddles two.
  struct Run {
    std::uint32_t end;  // one past its last write
    std::uint16_t left;
    std::uint16_t top;
    std::uint16_t right;
    std::uint16_t bottom;
  };
  const Run* RunsBegin() const { return mUsable ? mRuns.data() : nullptr; }
  const Run* RunsEnd() const { return mUsable ? mRuns.data() + mRuns.size() : nullptr; }

 private:
  Core::C2DVector mOrigin;
  Raster::PixelClip mBounds;
  Raster::PixelClip mExtent;
  bool mRecording = false;
  bool mUsable = false;
  // Its room kept for the next recording: a line that changes is recorded again and again, about as long.
  std::vector<Pixel> mPixels;
  std::vector<Run> mRuns;
};

inline void CLineRecording::Finish() {
  mRecording = false;
  mExtent = Raster::PixelClip{};
  if (!mUsable || mPixels.empty()) return;
  int left = mPixels[0].x;
  int top = mPixels[0].y;
  int right = left;
  int bottom = top;
  for (const Pixel& p : mPixels) {
    left = p.x < left ? p.x : left;
    right = p.x > right ? p.x : right;
    top = p.y < top ? p.y : top;
    bottom = p.y > bottom ? p.y : bottom;
  }
  mExtent = Raster::PixelClip{left, top, right, bottom};
  for (std::size_t i = 0; i + 1 < mPixels.size(); ++i) {
    Pixel& first = mPixels[i];
    const Pixel& second = mPixels[i + 1];
    if (first.coverage == kPen || second.coverage == kPen || (first.x == second.x && first.y == second.y)) continue;
    first.coverage |= kPairsWithNext;
    ++i;
  }
  // Short enough that a band of rows across a curve leaves out most runs; long enough that a run costs little.
  constexpr std::size_t kRunWrites = 32;
  for (std::size_t i = 0; i < mPixels.size();) {
    std::size_t stop = std::min(i + kRunWrites, mPixels.size());
    if ((mPixels[stop - 1].coverage & kPairsWithNext) != 0) ++stop;
    Run run{static_cast<std::uint32_t>(stop), mPixels[i].x, mPixels[i].y, mPixels[i].x, mPixels[i].y};
    for (; i < stop; ++i) {
      const Pixel& p = mPixels[i];
      run.left = std::min(run.left, p.x);
      run.right = std::max(run.right, p.x);
      run.top = std::min(run.top, p.y);
      run.bottom = std::max(run.bottom, p.y);
    }
    mRuns.push_back(run);
  }
}

}  // namespace Orvel::Graphics
