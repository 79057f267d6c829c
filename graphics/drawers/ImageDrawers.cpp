/*
 * Draws one catalog entry, either as a whole or as one frame of a strip of equal frames. The strip
 * drawer adds the frame offset to the source when drawing and to the point when hit testing, so
 * both look at the same part of the strip. Drawing uses the current index as it stands, while hit
 * tests may switch to the fallback entry.
 */
#include "graphics/drawers/ImageDrawers.h"

#include <algorithm>
#include <cstdint>

namespace Orvel::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Core::Geometry::ClampToInt;

C2DSize GetMaxImageSize(const CImageCatalog& catalog) {
  C2DSize size;
  for (int i = 0; i < catalog.GetImagesCount(); ++i) {
    const C2DSize image = catalog.GetImageSize(i);
    // Width and height are taken separately, so the result may match no single image: 10 x 40 and
    // 30 x 20 give 30 x 40.
    size.width = std::max(size.width, image.width);
    size.height = std::max(size.height, image.height);
  }
  return size;
}

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) {
  const C2DRectangle area = GetDrawArea(region);
  mCatalog.Draw(mIndex, surface, area, area.GetOrigin());
}

bool CMultiImageDrawer::HitTest(const C2DPoint& point) {
  return mCatalog.HitTest(mCatalog.GetHitIndex(mIndex, mHitFallback), point, C2DPoint(), kHitThreshold);
}

bool CMultiImageDrawer::IsTransparent() const {
  return mCatalog.IsTransparent(mIndex);
}

void CMultiImageDrawer::SetImageIndex(int index) {
  if (index == mIndex) return;
  mIndex = index;
  NotifyRedraw();
}

void CMultiImageDrawer::UpdateSize() {
  SetSize(GetMaxImageSize());
}

Core::C2DVector CMultiFilmStripDrawer::GetFrameOffset(int index) const {
  const C2DSize size = mCatalog.GetImageSize(index);
  const int count = FramesCount();
  // Products in 64 bits: a frame number from outside must not overflow them.
  if (mVertical) return {0, ClampToInt(std::int64_t{size.height} * mFrame / count)};
  // Multiplying before dividing spreads a remainder over the strip: 104 pixels in 5 frames put
  // frame 4 at 416 / 5 = 83, not at 4 * 20 = 80.
  return {ClampToInt(std::int64_t{size.width} * mFrame / count), 0};
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) {
  const C2DRectangle area = GetDrawArea(region);
  C2DPoint source = area.GetOrigin();
  source += GetFrameOffset();
  // Only the source moves: in a horizontal strip 100 wide with 5 frames, frame 2 is read 40 pixels
  // further right but painted in place.
  mCatalog.Draw(mIndex, surface, C2DRectangle(source, area.GetSize()), area.GetOrigin());
}

bool CMultiFilmStripDrawer::HitTest(const C2DPoint& point) {
  const int index = mCatalog.GetHitIndex(mIndex, mHitFallback);
  // Past the shown frame lie its neighbours in the strip: they are not this frame.
  const C2DSize strip = mCatalog.GetImageSize(index);
  const int along = mVertical ? point.y : point.x;
  const int frame = (mVertical ? strip.height : strip.width) / FramesCount();
  // Checked before the offset is added: with frames 20 wide, x = 20 in frame 2 would read column
  // 60, which belongs to frame 3. The other axis is left to the catalog's hit test.
  if (along < 0 || along >= frame) return false;
  C2DPoint moved = point;
  moved += GetFrameOffset(index);
  return mCatalog.HitTest(index, moved, C2DPoint(), kHitThreshold);
}

bool CMultiFilmStripDrawer::IsTransparent() const {
  return mCatalog.IsTransparent(mIndex);
}

void CMultiFilmStripDrawer::SetImageIndex(int index) {
  if (index == mIndex) return;
  // Needs the old mIndex, so it must run before the assignment. Entries sharing one platform image
  // switch without a redraw request.
  const bool same = mCatalog.IsSameImage(index, mIndex);
  mIndex = index;
  if (!same) NotifyRedraw();
}

void CMultiFilmStripDrawer::SetFrame(int frame) {
  if (frame == mFrame) return;
  mFrame = frame;
  NotifyRedraw();
}

void CMultiFilmStripDrawer::UpdateSize() {
  C2DSize size = GetMaxImageSize(mCatalog);
  if (mVertical) {
    // Only the strip's direction is divided, and a remainder is dropped: 104 pixels in 5 frames
    // give 20.
    size.height /= FramesCount();
  } else {
    size.width /= FramesCount();
  }
  SetSize(size);
}

}  // namespace Orvel::Graphics
