/*
 * Keeps a drawer's size and reports resizes and whole-drawer repaints through two separate events.
 */
#include "graphics/drawers/C2DGraphicsBase.h"

#include "graphics/region/ISimple2DRegion.h"

namespace Orvel::Graphics {

void C2DGraphicsBase::SetSize(const Core::C2DSize& size) {
  if (size == mSize) return;
  mSize = Core::C2DSize(size.width < 0 ? 0 : size.width, size.height < 0 ? 0 : size.height);
  // Fired after the store, so a listener that calls GetSize reads the new, clamped size. No area
  // event is sent.
  mSizeChanged.Notify();
}

void C2DGraphicsBase::NotifyRedraw() {
  mAreaChanged.Notify(Core::C2DRectangle(Core::C2DPoint(), mSize));
}

Core::C2DRectangle C2DGraphicsBase::GetDrawArea(const ISimple2DRegion* region) const {
  return region != nullptr ? region->GetBounds() : Core::C2DRectangle(Core::C2DPoint(), mSize);
}

}  // namespace Orvel::Graphics
