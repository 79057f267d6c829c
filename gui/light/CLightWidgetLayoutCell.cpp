/*
 * Keeps a widget and its layout cell in step in both directions. While no size has been fixed,
 * measuring copies the drawable's size into the cell; arranging then writes the cell's place,
 * visibility and size back to the widget and its graphics, and goes on to the children. Visibility
 * needs both the flag held here and the layout's own displayed state.
 */
#include "gui/light/CLightWidgetLayoutCell.h"

#include <algorithm>

#include "gui/light/ILightWidget.h"

namespace Orvel::GUI {

namespace {

Core::C2DSize DrawableSize(ILightWidget& widget) {
  const Graphics::I2DGraphics* graphics = static_cast<const ILightWidget&>(widget).GetGraphics();
  return graphics ? graphics->GetSize() : widget.GetSize();
}

}  // namespace

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget* widget, int hMargin, int vMargin, int spacing,
                                               Layout::ELayoutType type)
    : CGroupLayoutCell(DrawableSize(*widget), hMargin, vMargin, spacing, type),
      mWidget(widget),
      mVisible(widget->IsVisible()) {
  SetAutoSize(false);
}

void CLightWidgetLayoutCell::UpdateSize() {
  if (!mSizeSet) {
    // Taken over quietly: this runs while a parent measures, which must not start another relayout.
    const Core::C2DSize drawable = DrawableSize(*mWidget);
    if (drawable != mFixedSize) {
      mFixedSize = drawable;
      mDirty.SetDirty();
    }
  }
  // Runs last, so that the base measures with the size just taken over.
  CGroupLayoutCell::UpdateSize();
}

void CLightWidgetLayoutCell::SetFixedSize(const Core::C2DSize& size) {
  // Set first: the relayout this starts must not take the drawable's size again.
  mSizeSet = true;
  CGroupLayoutCell::SetFixedSize(size);
}

void CLightWidgetLayoutCell::Layout(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) {
  const Core::C2DPoint place = StorePosition(position, positionInParent);
  mWidget->Show(IsDisplayed() && mVisible);
  mWidget->SetPosition(place);
  const Core::C2DSize size = GetSize();
  if (Graphics::I2DGraphics* graphics = mWidget->GetGraphics()) {
    // Negative sizes become 0: (-4, 20) is passed on as (0, 20).
    graphics->SetSize(Core::C2DSize(std::max(size.width, 0), std::max(size.height, 0)));
  }
  // The children are arranged from (0, 0) in the widget's own coordinates.
  Core::C2DPoint start(GetOffset().x, GetOffset().y);
  start.Negate();
  CGroupLayoutCell::Layout(start, GetPosition());
  // The base call was given start, so the position the caller asked for is stored after it.
  SetRequestedPosition(position);
}

void CLightWidgetLayoutCell::SetVisible(bool visible) {
  mVisible = visible;
  mWidget->Show(mVisible && IsDisplayed());
}

Core::C2DRectangle GetVisibleRect(ILightWidget& widget) {
  Core::C2DRectangle visible(widget.GetPosition(), widget.GetSize());
  // A 50 by 20 widget at (10, 10) in a 40 by 100 parent at (100, 0) moves to (110, 10) and is cut
  // to 30 by 20.
  for (ILightWidget* ancestor = widget.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    const Core::C2DPoint at = ancestor->GetPosition();
    Core::C2DPoint moved = visible.GetOrigin();
    moved += at;
    visible = Core::C2DRectangle(moved, visible.GetSize()).Intersect(Core::C2DRectangle(at, ancestor->GetSize()));
  }
  return visible;
}

}  // namespace Orvel::GUI
