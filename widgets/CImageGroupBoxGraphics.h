#pragma once
#include <array>

#include "graphics/drawers/C2DGraphicsBase.h"
#include "graphics/drawers/CImageGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

// A resizable frame of nine images: the corners at their own size, the four edges and the centre tiled (or
// stretched) over the rest. Parts by index: 0 top-left, 1 top, 2 top-right, 3 left, 4 centre, 5 right,
// 6 bottom-left, 7 bottom, 8 bottom-right. Places and sizes follow the images only at the next SetSize. GUI thread.
class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase {
 public:
  static constexpr int kPartCount = 9;

  CImageGroupBoxGraphics();

  // Each part in index order, clipped to the region (the whole box without one).
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
  // Whether a part holds the point, which must lie in the box: each part is asked with the point in its own
  // coordinates.
  bool HitTest(const Core::C2DPoint& point) override;
  // True when a part with an image is see-through or when parts are missing around the ones there, so that the
  // box does not cover itself; a box of the centre alone covers all of it.
  bool IsTransparent() const override;
  // The box's size, then the parts' places and sizes from their images.
  void SetSize(const Core::C2DSize& size) override;

  // An index outside 0..8 is ignored. Both repaint the whole box.
  void SetImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
  void SetAlphaImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask, int alpha);
  // Of the edges and the centre: 1 tiled (the default), 2 stretched.
  void SetDrawMode(int mode);
  int GetDrawMode() const { return mDrawMode; }

 private:
  friend struct CImageGroupBoxGraphicsTestAccess;
  static bool IsPart(int index) { return index >= 0 && index < kPartCount; }
  bool IsEmptyPart(int index) const;
  void RepaintAll();

  std::array<Graphics::CImageGraphics, kPartCount> mParts;
  std::array<Core::C2DPoint, kPartCount> mPositions{};
  std::array<Core::C2DSize, kPartCount> mSizes{};
  int mDrawMode = Graphics::CImageGraphics::kTiled;
};

}  // namespace Orvel::DataModel::GUIWidgets
