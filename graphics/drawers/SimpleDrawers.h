#pragma once
// A plain colour, and a one-pixel rectangle outline.
#include "graphics/bitmaps/CRGBColor.h"
#include "graphics/drawers/C2DGraphicsBase.h"

namespace Orvel::Graphics {

// Fills the area with one colour; answers hit tests with a fixed answer everywhere (a window
// background takes every click, a widget's colour none).
class CColorDrawer : public C2DGraphicsBase {
 public:
  CColorDrawer(const CRGBColor& color, bool hit) : mColor(color), mHit(hit) {}

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) override { return mHit; }
  bool IsTransparent() const override { return false; }

  void SetColor(const CRGBColor& color);
  CRGBColor GetColor() const { return mColor; }

 private:
  CRGBColor mColor;
  bool mHit;
};

// The outline of the drawer's rectangle in one colour, regardless of the region.
class C2DRectangleGraphics : public C2DGraphicsBase {
 public:
  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
  bool HitTest(const Core::C2DPoint&) override { return false; }
  bool IsTransparent() const override { return true; }

  void SetColor(const CRGBColor& color);
  CRGBColor GetColor() const { return mColor; }

 private:
  CRGBColor mColor{255, 255, 255};
  int mPenStyle = 0;
};

}  // namespace Orvel::Graphics
