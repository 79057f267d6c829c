/*
 * Gives the view tests a widget whose painting and hit testing are steered through public fields.
 * A CTestWidget holds its CFillGraphics by value and hands out its address, so a change to inner
 * or transparent counts from the next draw or hit test, while draws and sized record what reached
 * the graphics.
 */
#pragma once
// Widgets of the view tests: filled rectangles with a colour, an optional hit area and transparency.
#include "graphics/region/ISimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/native/CIsolationWidget.h"

namespace OrvelTest {

class CFillGraphics : public Orvel::GUI::IWidgetGraphics {
 public:
  explicit CFillGraphics(Orvel::Graphics::CRGBColor color) : mColor(color) {}
  void Draw(Orvel::Graphics::IDrawSurface& surface, const Orvel::Graphics::ISimple2DRegion& clip) override {
    ++draws;
    surface.SetFillColor(mColor);
    // Fills one rectangle, not the region's parts: inner (0, 0, 10, 10) with clip bounds (5, 5,
    // 20, 20) paints (5, 5, 5, 5).
    surface.FillRectangle(inner.IsEmpty() ? clip.GetBounds() : inner.Intersect(clip.GetBounds()));
  }
  bool HitTest(const Orvel::Core::C2DPoint& point) override { return inner.IsEmpty() || inner.Contains(point); }
  bool IsTransparent() const override { return transparent; }
  void SetSize(const Orvel::Core::C2DSize& size) override { sized = size; }

  Orvel::Core::C2DRectangle inner;  // empty: the whole widget is painted and hit
  bool transparent = false;
  int draws = 0;
  Orvel::Core::C2DSize sized;

 private:
  Orvel::Graphics::CRGBColor mColor;
};

class CTestWidget : public Orvel::GUI::CCustomWidget {
 public:
  explicit CTestWidget(Orvel::Graphics::CRGBColor color = {}, bool withGraphics = true)
      : graphics(color), mWithGraphics(withGraphics) {}
  Orvel::GUI::IWidgetGraphics* GetGraphics() override { return mWithGraphics ? &graphics : nullptr; }
  CFillGraphics graphics;

 private:
  bool mWithGraphics;
};

}  // namespace OrvelTest
