/*
 * Paints a solid fill and a rectangle outline. Setting a different colour asks for a redraw;
 * setting the same one again does nothing.
 */
#include "graphics/drawers/SimpleDrawers.h"

#include "graphics/surface/IDrawSurface.h"

namespace Orvel::Graphics {

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) {
  surface.SetFillColor(mColor);
  surface.FillRectangle(GetDrawArea(region));
}

void CColorDrawer::SetColor(const CRGBColor& color) {
  if (color == mColor) return;
  mColor = color;
  NotifyRedraw();
}

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*) {
  const Core::C2DSize size = GetSize();
  // Only a size of 0 by 0 is skipped; 0 by 5, for example, still reaches DrawRectangle.
  if (size.width == 0 && size.height == 0) return;
  surface.SetTransparent(true);
  surface.SetPenColor(mColor);
  surface.SetPenStyle(mPenStyle);
  surface.DrawRectangle(Core::C2DRectangle(Core::C2DPoint(), size));
}

void C2DRectangleGraphics::SetColor(const CRGBColor& color) {
  if (color == mColor) return;
  mColor = color;
  NotifyRedraw();
}

}  // namespace Orvel::Graphics
