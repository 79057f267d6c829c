#pragma once
// What the tests read of a file or folder dialog on screen: the panel shown.
#include "gui/dialogs/CFileDialogWindow.h"

namespace Orvel::GUI::Dialogs {

struct CChooserPanelTestAccess {
  // The panel on screen now (innermost run), or null.
  static CChooserPanel* GetShownPanel() { return CChooserPanel::sShown; }
};

}  // namespace Orvel::GUI::Dialogs
