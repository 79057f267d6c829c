#include "gui/layout/CWidgetLayoutCell.h"

#include <algorithm>

#include "gui/layout/LayoutMath.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::GUI {

namespace {
Core::C2DSize NotNegative(const Core::C2DSize& size) {
  return Core::C2DSize(std::max(size.width, 0), std::max(size.height, 0));
}
}  // namespace

CWidgetLayoutCell::CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type)
    : CGroupLayoutCell(widget->GetSize(), 0, 0, 0, Layout::kColumn),
      mWidget(widget),
      mInner(0, 0, hMargin, vMargin, spacing, type),
      mVisible(widget->IsVisible()) {
  SetAutoSize(false);
  const Core::C2DRectangle client = widget->GetClientRect();
  Layout::CLayoutOptions options;
  // Top-left as well, so that a client origin of (0, 0), which sets no position, lands there too.
  options.SetHAlign(Core::Align::kLeft);
  options.SetVAlign(Core::Align::kTop);
  options.SetHPosition(client.x);
  options.SetVPosition(client.y);
  CGroupLayoutCell::AddCell(&mInner, options, 0);
}

CWidgetLayoutCell::~CWidgetLayoutCell() {
  // The inner group is a member and goes first; the outer group must not reach it afterwards.
  ForgetCell(&mInner);
}

Layout::ILayoutOptions* CWidgetLayoutCell::AddCell(Layout::ILayoutCell* child, const Layout::CLayoutOptions& options,
                                                   int ownership) {
  return mInner.AddCell(child, options, ownership);
}

void CWidgetLayoutCell::RemoveAllCells() {
  mInner.RemoveAllCells();
}

void CWidgetLayoutCell::SetInternalAlign(const InternalAlign& align) {
  mInner.SetInternalAlign(align);
}

void CWidgetLayoutCell::RemoveChildCell(Layout::ILayoutCell* cell) {
  mInner.RemoveCell(cell, true);
}

void CWidgetLayoutCell::SetFixedSize(const Core::C2DSize& size) {
  // Set first: the relayout this starts must not take the widget's size again.
  mSizeSet = true;
  CGroupLayoutCell::SetFixedSize(size);
}

void CWidgetLayoutCell::UpdateSize() {
  if (!mSizeSet) {
    // Taken over quietly: this runs while a parent measures, which must not start another relayout.
    const Core::C2DSize widgetSize = mWidget->GetSize();
    if (widgetSize != mFixedSize) {
      mFixedSize = widgetSize;
      mDirty.SetDirty();
    }
  }
  CGroupLayoutCell::UpdateSize();
  const Core::C2DRectangle client = mWidget->GetClientRect();
  const Core::C2DSize widgetSize = mWidget->GetSize();
  Core::C2DSize size = GetSize();
  // The widget's frame around its client area comes on top of what the content needs.
  if (IsAutoWidth()) {
    size.width = Layout::Math::ClampToInt(std::int64_t{widgetSize.width} - client.width - client.x + size.width);
  }
  if (IsAutoHeight()) {
    size.height = Layout::Math::ClampToInt(std::int64_t{widgetSize.height} - client.height - client.y + size.height);
  }
  SetSize(size);
}

void CWidgetLayoutCell::Layout(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) {
  StorePosition(position, positionInParent);
  mWidget->Show(IsDisplayed() && mVisible);
  Core::C2DPoint place = position;
  if (mWidget->GetNativeHandle() && mContainer) place += mContainer->GetAbsolutePosition();
  if (IWidget* parent = mWidget->GetParent()) {
    Core::C2DPoint origin = parent->GetClientRect().GetOrigin();
    origin.Negate();
    place += origin;
  }
  place += GetOffset();
  mWidget->SetPosition(place);
  mWidget->SetSize(NotNegative(GetSize()));
  mInner.SetSize(mWidget->GetClientSize());
  // The children are arranged in the widget's own coordinates, the inner group at the client origin.
  Core::C2DPoint start(GetOffset().x, GetOffset().y);
  start.Negate();
  CGroupLayoutCell::Layout(start, GetPosition());
  SetRequestedPosition(position);
}

void CWidgetLayoutCell::SetVisible(bool visible) {
  mVisible = visible;
  mWidget->Show(mVisible && IsDisplayed());
}

}  // namespace Orvel::GUI
