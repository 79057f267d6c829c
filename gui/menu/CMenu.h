#pragma once
// The plain menu: choosing an item runs its action; text items and separators run nothing.
#include "gui/menu/CMenuBase.h"

namespace Orvel::GUI {

class CMenu : public CMenuBase {
 public:
  explicit CMenu(const char* title) : CMenuBase(title) {}
  // Runs the action of the item at index; nothing for an index without one.
  void OnItemSelected(int index) override { RunItemAction(index); }
};

}  // namespace Orvel::GUI
