/*
 * Draws catalog entry 0 once, as repeated tiles, or stretched through a cached bitmap. Replacing
 * the image only marks the cache stale; the pixels are rendered by UpdateStretchCache, which
 * stretched drawing and hit testing call first. It also compares the cache size with the drawer
 * size, so a resize needs no extra call.
 */
#include "graphics/drawers/CImageGraphics.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "graphics/images/CImage.h"
#include "graphics/surface/IDrawSurface.h"

namespace Orvel::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

// Gives entry 0 an alpha element around a null platform image, so the drawer counts as transparent
// until SetImage replaces it. The local wrapper may end here because the element keeps the object
// returned by Share.
CImageGraphics::CImageGraphics() {
  const CSharedImage none(static_cast<PlatformImage*>(nullptr));
  mCatalog.SetAlphaImage(0, &none, nullptr, 255);
}

void CImageGraphics::SetImage(const ISharedImage* image, const ISharedBitmap* mask) {
  mCatalog.SetImage(0, image, mask);
  mCacheDirty = true;
}

void CImageGraphics::SetAlphaImage(const ISharedImage* image, const ISharedBitmap* mask, int alpha) {
  mCatalog.SetAlphaImage(0, image, mask, alpha);
  mCacheDirty = true;
}

void CImageGraphics::SetDrawMode(int mode) {
  if (mode == mDrawMode) return;
  mDrawMode = mode;
  NotifyRedraw();
}

void CImageGraphics::UpdateStretchCache() {
  if (mCache.GetSize() != GetSize()) {
    mCache.Resize(GetSize());
    // A new size makes the pixels stale even when the image is the same.
    mCacheDirty = true;
  }
  if (!mCacheDirty) return;
  std::unique_ptr<IAdaptedDrawSurface> surface(mCache.CreateSurface());
  // Leaves mCacheDirty set, so the next call tries again.
  if (surface == nullptr) return;
  const ISharedImage* image = mCatalog.GetImage(0);
  if (image != nullptr) {
    surface->StretchImage(*image, C2DRectangle(C2DPoint(), image->GetSize()),
                          C2DRectangle(C2DPoint(), mCache.GetSize()));
  }
  mCacheDirty = false;
}

void CImageGraphics::DrawTiled(IDrawSurface& surface, C2DRectangle area) {
  const C2DSize image = GetImageSize();
  const int w = image.width;
  const int h = image.height;
  if (w <= 0 || h <= 0) return;
  // Only what the surface shows is visited: a tiny image over a huge area would otherwise take
  // billions of calls. The tiles stay anchored at (0, 0), so the pixels are the same.
  area = area.Intersect(surface.GetClipRect());
  if (area.IsEmpty()) return;
  // Floored remainders: an area reaching left of or above the drawer still meets the tiles where
  // they lie (a remainder with the dividend's sign would shift the first piece).
  const int sx0 = (area.x % w + w) % w;
  // With h = 10 and area.y = -3 the remainder -3 becomes (-3 + 10) % 10 = 7, so the first row
  // shows the last 3 lines of a tile.
  const int sy0 = (area.y % h + h) % h;
  std::int64_t remainingHeight = area.height;
  // After the last row y lies just past the area, which 64 bits can hold even at the int limit.
  std::int64_t y = area.y;
  int sourceY = sy0;
  std::int64_t rowHeight = std::min<std::int64_t>(h - sy0, area.height);
  while (remainingHeight > 0) {
    std::int64_t remainingWidth = area.width;
    std::int64_t x = area.x;
    int sourceX = sx0;
    std::int64_t pieceWidth = std::min<std::int64_t>(w - sx0, area.width);
    while (remainingWidth > 0) {
      // Each piece fits inside one tile, so the element's clipping to the image leaves it
      // unchanged.
      mCatalog.Draw(0, surface,
                    C2DRectangle(sourceX, sourceY, static_cast<int>(pieceWidth), static_cast<int>(rowHeight)),
                    C2DPoint(static_cast<int>(x), static_cast<int>(y)));
      remainingWidth -= pieceWidth;
      x += pieceWidth;
      sourceX = 0;
      pieceWidth = std::min<std::int64_t>(remainingWidth, w);
    }
    remainingHeight -= rowHeight;
    y += rowHeight;
    sourceY = 0;
    rowHeight = std::min<std::int64_t>(remainingHeight, h);
  }
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* region) {
  const C2DRectangle area = GetDrawArea(region);
  switch (mDrawMode) {
    case kNormal:
      // The image lies at (0, 0) of the drawer, so the same coordinates name the source and the
      // destination.
      mCatalog.Draw(0, surface, area, area.GetOrigin());
      break;
    case kTiled:
      DrawTiled(surface, area);
      break;
    case kStretched:
      UpdateStretchCache();
      if (mCache.GetBits() == nullptr) break;
      // The cache has the drawer's size, so area addresses the same pixels in both and one origin
      // serves twice.
      if (mCatalog.IsTransparent(0)) {
        surface.DrawBitmapWithAlpha(mCache, area.GetOrigin(), area.GetOrigin(), area.GetSize(), 255);
      } else {
        surface.DrawBitmap(mCache, area.GetOrigin(), area.GetOrigin(), area.GetSize());
      }
      break;
    default:
      break;
  }
}

bool CImageGraphics::HitTest(const C2DPoint& point) {
  switch (mDrawMode) {
    case kTiled: {
      const C2DSize image = GetImageSize();
      if (image.width <= 0 || image.height <= 0) return false;
      // Folds the point back onto the first tile: with an image 10 wide, x = 23 tests column 3.
      return mCatalog.HitTest(0, C2DPoint(point.x % image.width, point.y % image.height), C2DPoint(), kHitThreshold);
    }
    case kStretched:
      UpdateStretchCache();
      return true;
    default:
      return mCatalog.HitTest(0, point, C2DPoint(), kHitThreshold);
  }
}

}  // namespace Orvel::Graphics
