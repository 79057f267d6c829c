#pragma once
// One image drawn as it is, tiled from (0, 0) over the whole drawer, or stretched to the drawer's
// size through a cached 32-bit bitmap.
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/drawers/ImageDrawers.h"

namespace Orvel::Graphics {

class CImageGraphics : public C2DGraphicsBase {
 public:
  enum EDrawMode { kNormal = 0, kTiled = 1, kStretched = 2 };

  CImageGraphics();

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override { return mCatalog.IsTransparent(0); }

  // Neither notifies: the caller repaints.
  void SetImage(const ISharedImage* image, const ISharedBitmap* mask);
  void SetAlphaImage(const ISharedImage* image, const ISharedBitmap* mask, int alpha);
  void SetDrawMode(int mode);
  int GetDrawMode() const { return mDrawMode; }
  Core::C2DSize GetImageSize() const { return mCatalog.GetImageSize(0); }
  void FitToImage() { SetSize(GetImageSize()); }
  // Renders the stretched image into the cache when the size or the image changed. A drawer size
  // the cache cannot have (a side of 0, or beyond the bitmap limits) leaves it without pixels.
  void UpdateStretchCache();

 private:
  void DrawTiled(IDrawSurface& surface, Core::C2DRectangle area);

  CDynamicImageCatalog mCatalog{1};
  int mDrawMode = kNormal;
  CDIBBitmap mCache{Core::C2DSize(), 32};
  bool mCacheDirty = false;
};

}  // namespace Orvel::Graphics
