#pragma once
// Drawers that show one entry of an image catalog: the whole image, or one frame of a strip.
#include "graphics/catalogs/CImageCatalog.h"
#include "graphics/drawers/C2DGraphicsBase.h"

namespace Orvel::Graphics {

// Hit tests of every catalog drawer use this luminance threshold.
constexpr float kHitThreshold = 0.2f;

// The largest width and the largest height over a catalog's entries (empty ones count as 0).
Core::C2DSize GetMaxImageSize(const CImageCatalog& catalog);

// The entry at the image index, anchored at (0, 0); only its part inside the area is painted.
class CMultiImageDrawer : public C2DGraphicsBase {
 public:
  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override;

  CDynamicImageCatalog& GetCatalog() { return mCatalog; }
  const CDynamicImageCatalog& GetCatalog() const { return mCatalog; }
  void SetImageIndex(int index);
  int GetImageIndex() const { return mIndex; }
  // The entry hit-tested while the shown one is empty (-1: none); drawing is not affected.
  void SetHitFallback(int index) { mHitFallback = index; }
  // The size becomes the largest image size.
  void UpdateSize();
  Core::C2DSize GetMaxImageSize() const { return Graphics::GetMaxImageSize(mCatalog); }

 private:
  CDynamicImageCatalog mCatalog;
  int mIndex = 0;
  int mHitFallback = -1;
};

// One frame of an image strip, frames laid out top to bottom (vertical) or left to right.
class CMultiFilmStripDrawer : public C2DGraphicsBase {
 public:
  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override;

  CDynamicImageCatalog& GetCatalog() { return mCatalog; }
  // Set by the owning widget, without notification. A count below 1 acts as 1.
  void SetFramesCount(int count) { mFramesCount = count; }
  int GetFramesCount() const { return mFramesCount; }
  void SetVertical(bool vertical) { mVertical = vertical; }
  bool IsVertical() const { return mVertical; }
  // No notification when the new entry shows the same image.
  void SetImageIndex(int index);
  int GetImageIndex() const { return mIndex; }
  // The entry hit-tested while the shown one is empty (-1: none); drawing is not affected.
  void SetHitFallback(int index) { mHitFallback = index; }
  // The owner keeps the frame within 0 .. frames count - 1.
  void SetFrame(int frame);
  int GetFrame() const { return mFrame; }
  // The largest image size with the strip dimension divided by the frames count.
  void UpdateSize();
  // Where the current frame starts in the current entry's image.
  Core::C2DVector GetFrameOffset() const { return GetFrameOffset(mIndex); }

 private:
  int FramesCount() const { return mFramesCount < 1 ? 1 : mFramesCount; }
  Core::C2DVector GetFrameOffset(int index) const;

  CDynamicImageCatalog mCatalog;
  int mFramesCount = 1;
  bool mVertical = true;
  int mIndex = 0;
  int mFrame = 0;
  int mHitFallback = -1;
};

}  // namespace Orvel::Graphics
