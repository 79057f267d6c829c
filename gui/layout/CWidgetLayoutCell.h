#pragma once
// A layout leaf that carries a native widget: measures itself from the widget, moves, sizes, shows
// and hides it, and arranges the cells of the widget's children in its client area.
#include "gui/layout/CGroupLayoutCell.h"

namespace Orvel::GUI {

class IWidget;
class IWidgetBase;

class CWidgetLayoutCell : public Layout::CGroupLayoutCell {
 public:
  // The widget is not owned and must outlive the cell's arrangements.
  CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type);
  ~CWidgetLayoutCell() override;

  // The children's cells live in the inner group, at the widget's client origin.
  Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* child, const Layout::CLayoutOptions& options,
                                  int ownership) override;
  void RemoveAllCells() override;
  void SetInternalAlign(const InternalAlign& align) override;
  void SetFixedSize(const Core::C2DSize& size) override;
  void UpdateSize() override;
  void Layout(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) override;

  virtual void RemoveChildCell(Layout::ILayoutCell* cell);
  virtual void SetVisible(bool visible);
  virtual bool IsVisible() const { return mVisible; }

  // The light widget in whose coordinates positions are given, when the widget sits in a light tree.
  void SetContainer(IWidgetBase* container) { mContainer = container; }

  Layout::CGroupLayoutCell& GetInnerGroup() { return mInner; }

 private:
  IWidget* mWidget;
  IWidgetBase* mContainer = nullptr;
  Layout::CGroupLayoutCell mInner;
  bool mSizeSet = false;
  bool mVisible;
};

}  // namespace Orvel::GUI
