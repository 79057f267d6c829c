#include "gui/menu/CPopupMenu.h"

#include <vector>

#include "gui/menu/CPopupTracker.h"
#include "gui/widgets/IWidget.h"
#include "platform/responder/CScriptedResponder.h"

namespace Orvel::GUI {

namespace {

// The scripted answer on the menu's items, as a user's choice would be: every step but the last an
// enabled submenu item, the last an item that can be chosen. Anything else dismisses the menu.
CPopupTracker::CChoice ResolvePath(CNativeMenu& root, const std::vector<int>& path) {
  CNativeMenu* menu = &root;
  for (size_t step = 0; step < path.size(); ++step) {
    if (step + 1 == path.size()) {
      if (menu->IsChoosable(path[step])) return CPopupTracker::CChoice{menu, path[step]};
      break;
    }
    const CNativeMenu::CItem* item = menu->GetItem(path[step]);
    menu = item && item->enabled ? CNativeMenu::FromHandle(item->submenu) : nullptr;
    if (!menu) break;
  }
  return CPopupTracker::CChoice();
}

}  // namespace

void CPopupMenu::OnItemSelected(int index) {
  if (!RunItemAction(index)) return;
  mSelectedIndex = index;
}

int CPopupMenu::Popup(IWidget& widget, const Core::C2DPoint& point) {
  return PopupAt(widget.GetNativeHandle(), point);
}

int CPopupMenu::PopupAt(Core::ViewHandle view, const Core::C2DPoint& point) {
  mSelectedIndex = -1;
  CNativeMenu& root = GetNativeMenu();
  std::vector<int> scripted;
  const CPopupTracker::CChoice choice = CScriptedResponder::TakeMenuPath(scripted)
                                            ? ResolvePath(root, scripted)
                                            : CPopupTracker::Track(root, point, view);
  if (!choice.menu) return -1;
  const bool ownItem = choice.menu == &root;
  // The menu has closed: the action may now close the editor, and this menu with it.
  CAliveGuard guard(*this);
  choice.menu->PerformItem(choice.index);
  if (guard.IsGone()) return ownItem ? choice.index : -1;
  return mSelectedIndex;
}

}  // namespace Orvel::GUI
