#pragma once
// What the tests read of a message box on screen: the panel shown and its buttons.
#include <cstddef>

#include "gui/controls/CButton.h"
#include "gui/dialogs/CMessageBoxWindow.h"

namespace Orvel::GUI {

struct CMessageBoxPanelTestAccess {
  static int GetButtonCount(const CMessageBoxPanel& panel) { return static_cast<int>(panel.mButtons.size()); }
  static Widgets::CButton* GetButton(const CMessageBoxPanel& panel, int index) {
    return index >= 0 && index < GetButtonCount(panel) ? panel.mButtons[static_cast<std::size_t>(index)].get()
                                                       : nullptr;
  }
};

struct CMessageBoxWindowViewTestAccess {
  // The panel of the innermost box on screen now, or null.
  static CMessageBoxPanel* GetShownPanel() { return CMessageBoxWindowView::sShownPanel; }
};

}  // namespace Orvel::GUI
