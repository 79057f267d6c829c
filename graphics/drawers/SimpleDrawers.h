#pragma once
// A plain colour, a one-pixel rectangle outline, and nothing at all.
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

// Draws nothing: the drawer of areas that only take input over artwork drawn by others. It hits over its
// whole rectangle while hit-testable, and is transparent unless told otherwise. Size 0 by 0 at first.
class C2DEmptyGraphics : public C2DGraphicsBase {
 public:
  explicit C2DEmptyGraphics(bool transparent = true, bool hitTestable = true)
      : mTransparent(transparent), mHitTestable(hitTestable) {}

  void Draw(IDrawSurface&, const ISimple2DRegion*) override {}
  bool HitTest(const Core::C2DPoint& point) override {
    const Core::C2DSize size = GetSize();
    return mHitTestable && point.x >= 0 && point.x < size.width && point.y >= 0 && point.y < size.height;
  }
  bool IsTransparent() const override { return mTransparent; }

  void SetTransparent(bool transparent) { mTransparent = transparent; }
  void SetHitTestable(bool hitTestable) { mHitTestable = hitTestable; }
  bool IsHitTestable() const { return mHitTestable; }

 private:
  bool mTransparent;
  bool mHitTestable;
};

}  // namespace Orvel::Graphics
