/*
 * Paints a bar as four adjoining segments cut from two images: a margin at each end and, between
 * them, a full and an empty part whose border follows the position. GetChangedPart repeats Draw's
 * arithmetic to find the band that differs between two positions, so a change to one must be made
 * in the other. Hit testing splits the image at its own border, computed over the whole image
 * length.
 */
#include "graphics/drawers/CMultiBitmapLinearDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orvel::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Core::Geometry::ClampToInt;
using Graphics::kHitThreshold;

namespace {

// truncate(double(float(length) * position) + 0.5), kept in the int range.
int FilledLength(std::int64_t length, float position) {
  // Adding 0.5 before truncating rounds a positive length to the nearest pixel: 101 * 0.5 = 50.5
  // becomes 51.
  const double filled = static_cast<double>(static_cast<float>(length) * position) + 0.5;
  // The negated comparison also catches a NaN, which would otherwise reach the cast below, where
  // its conversion to int is undefined.
  if (!(filled > -2147483648.0)) return INT32_MIN;
  if (!(filled < 2147483647.0)) return INT32_MAX;
  return static_cast<int>(filled);
}

}  // namespace

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
  const C2DSize size = GetSize();
  // Reversal exchanges the two looks, not the direction: the border stays where it was.
  const Graphics::CDynamicImageCatalog& empty = mReverse ? mFull : mEmpty;
  const Graphics::CDynamicImageCatalog& full = mReverse ? mEmpty : mFull;
  const std::int64_t before = mMarginBefore;
  const std::int64_t after = mMarginAfter;
  auto segment = [&](const Graphics::CDynamicImageCatalog& catalog, std::int64_t x, std::int64_t y, std::int64_t w,
                     std::int64_t h) {
    // Both images are laid out like the drawer, so a segment is read from the same place it is
    // painted to.
    const C2DRectangle rect(ClampToInt(x), ClampToInt(y), ClampToInt(w), ClampToInt(h));
    catalog.Draw(mIndex, surface, rect, rect.GetOrigin());
  };
  // The clip region is not consulted: the four segments are whole, the surface clips.
  if (mHorizontal) {
    const std::int64_t len = size.width;
    const std::int64_t scaled = len - before - after;
    // Example: width 100, both margins 10, position 0.25. The track is 80 long and 20 of it are
    // filled, so 0..30 shows the full look and 30..100 the empty one.
    const std::int64_t filled = FilledLength(scaled, mPosition);
    // This margin turns full as soon as the position leaves exactly 0; the one at the other end
    // waits for exactly 1.
    segment(mPosition == 0.0f ? empty : full, 0, 0, before, size.height);
    segment(full, before, 0, filled, size.height);
    segment(empty, before + filled, 0, scaled - filled, size.height);
    segment(mPosition == 1.0f ? full : empty, len - after, 0, after, size.height);
  } else {
    const std::int64_t len = size.height;
    const std::int64_t scaled = len - before - after;
    const std::int64_t filled = FilledLength(scaled, mPosition);
    // The maximum end is at the top, so the order is turned round. With height 100, margins of 10
    // and position 0.25 the filled track starts at 10 + 80 - 20 = 70 and ends at 90.
    segment(mPosition == 1.0f ? full : empty, 0, 0, size.width, after);
    segment(empty, 0, after, size.width, scaled - filled);
    segment(full, 0, after + scaled - filled, size.width, filled);
    segment(mPosition == 0.0f ? empty : full, 0, len - before, size.width, before);
  }
}

C2DRectangle CMultiBitmapLinearDrawer::GetChangedPart(float from, float to) const {
  // Without a picture in either look (a meter showing only its held peak's thumb) no position shows anything.
  if (mEmpty.GetElement(mIndex) == nullptr && mFull.GetElement(mIndex) == nullptr) return {};
  const C2DSize size = GetSize();
  const C2DRectangle whole(C2DPoint(), size);
  // The margins change look only at the ends; a NaN is drawn at no position Draw could compare.
  if (!(from == from) || !(to == to) || (from == 0.0f) != (to == 0.0f) || (from == 1.0f) != (to == 1.0f)) return whole;
  const std::int64_t len = mHorizontal ? size.width : size.height;
  const std::int64_t scaled = len - mMarginBefore - mMarginAfter;
  // Compared as whole pixels: a move too small to shift the border yields an empty rectangle.
  const std::int64_t a = FilledLength(scaled, from);
  const std::int64_t b = FilledLength(scaled, to);
  if (a == b) return {};
  // Fills past the track's length (odd margins) overlap other segments: then all of it.
  if (scaled <= 0 || a < 0 || b < 0 || a > scaled || b > scaled) return whole;
  const std::int64_t low = std::min(a, b);
  const std::int64_t high = std::max(a, b);
  if (mHorizontal)
    return C2DRectangle(ClampToInt(mMarginBefore + low), 0, ClampToInt(high - low), size.height).Intersect(whole);
  // The fill hangs from the bottom, so the larger fill gives the top edge. With height 100 and
  // margins of 10, going from 0.25 to 0.5 changes the fill from 20 to 40: the band starts at 10 +
  // 80 - 40 = 50 and is 20 high.
  return C2DRectangle(0, ClampToInt(mMarginAfter + scaled - high), size.width, ClampToInt(high - low)).Intersect(whole);
}

bool CMultiBitmapLinearDrawer::HitTest(const C2DPoint& point) {
  // Margins and reversal play no part here.
  const bool empty = mEmpty.GetElement(mIndex) == nullptr && mFull.GetElement(mIndex) == nullptr;
  // One filled catalog is enough to keep mIndex; the fallback needs both to be empty there.
  const int index = empty && mHitFallback >= 0 ? mHitFallback : mIndex;
  const C2DSize image = mEmpty.GetImageSize(index);
  if (mHorizontal) {
    // With an image 100 wide at position 0.25 the border is 25: x = 24 tests the full image, x =
    // 25 the empty one.
    const int threshold = FilledLength(image.width, mPosition);
    return (point.x < threshold ? mFull : mEmpty).HitTest(index, point, C2DPoint(), kHitThreshold);
  }
  // Counted from the bottom: height 100 at 0.25 gives 75, and y = 75 already belongs to the full
  // image.
  const std::int64_t threshold = std::int64_t{image.height} - FilledLength(image.height, mPosition);
  return (point.y >= threshold ? mFull : mEmpty).HitTest(index, point, C2DPoint(), kHitThreshold);
}

bool CMultiBitmapLinearDrawer::IsTransparent() const {
  // Either look may be on show, so one transparent or empty entry is enough.
  return mEmpty.IsTransparent(mIndex) || mFull.IsTransparent(mIndex);
}

void CMultiBitmapLinearDrawer::SetPosition(float position) {
  // Unordered comparisons: a NaN is never a change.
  if (!(position < mPosition || position > mPosition)) return;
  mPosition = position;
  // Reports the whole drawer; GetChangedPart is not consulted here.
  NotifyRedraw();
}

void CMultiBitmapLinearDrawer::SetImageIndex(int index) {
  Change(mIndex, index);
}

void CMultiBitmapLinearDrawer::SetReverse(bool reverse) {
  Change(mReverse, reverse);
}

void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal) {
  Change(mHorizontal, horizontal);
}

void CMultiBitmapLinearDrawer::SetMarginBefore(int margin) {
  Change(mMarginBefore, margin);
}

void CMultiBitmapLinearDrawer::SetMarginAfter(int margin) {
  Change(mMarginAfter, margin);
}

// Filling the catalogs does not resize the drawer, so this has to be called afterwards.
void CMultiBitmapLinearDrawer::UpdateSize() {
  const C2DSize first = Graphics::GetMaxImageSize(mEmpty);
  const C2DSize second = Graphics::GetMaxImageSize(mFull);
  SetSize(C2DSize(std::max(first.width, second.width), std::max(first.height, second.height)));
}

}  // namespace Orvel::DataModel::GUIWidgets
