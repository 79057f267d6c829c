#pragma once
// The context menu: shown at a screen point over a widget, modally, it answers the index of the item
// chosen in it, or -1 when it was dismissed (or an item of a submenu was chosen). A chosen item's action
// runs after the menu has closed, before the call returns.
#include "core/geometry/C2DPoint.h"
#include "core/windowing/ViewHandle.h"
#include "gui/menu/CMenuBase.h"

namespace Orvel::GUI {

class IWidget;

class CPopupMenu : public CMenuBase {
 public:
  CPopupMenu() : CMenuBase("") {}

  // Runs the item's action when it has one, then records the index.
  void OnItemSelected(int index) override;
  // PopupAt with the widget's view.
  virtual int Popup(IWidget& widget, const Core::C2DPoint& point);
  // Shows the menu with its first item at point (screen coordinates) and returns the chosen index or -1.
  // An installed scripted responder answers instead of the user.
  virtual int PopupAt(Core::ViewHandle view, const Core::C2DPoint& point);

  int GetSelectedIndex() const { return mSelectedIndex; }

 private:
  int mSelectedIndex = -1;
};

}  // namespace Orvel::GUI
