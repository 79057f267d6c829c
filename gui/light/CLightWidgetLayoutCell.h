#pragma once
// A layout leaf that carries a light widget: its size follows the widget's drawable until it is
// fixed; it moves, sizes, shows and hides the widget and arranges the cells of the widget's
// children in the widget's own coordinates.
#include "core/geometry/C2DRectangle.h"
#include "gui/layout/CGroupLayoutCell.h"

namespace Orvel::GUI {

class ILightWidget;

class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell {
 public:
  // The widget is not owned and must outlive the cell's arrangements.
  CLightWidgetLayoutCell(ILightWidget* widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type);

  void UpdateSize() override;
  void SetFixedSize(const Core::C2DSize& size) override;
  void Layout(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) override;

  virtual void SetVisible(bool visible);
  virtual bool IsVisible() const { return mVisible; }

 private:
  ILightWidget* mWidget;
  bool mSizeSet = false;
  bool mVisible;
};

// The part of a light widget that its ancestors do not clip, in the host widget's coordinates.
Core::C2DRectangle GetVisibleRect(ILightWidget& widget);

}  // namespace Orvel::GUI
