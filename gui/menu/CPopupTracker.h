#pragma once
// Shows a menu as a pop-up on screen and tracks it modally: our own override-redirect windows (one per
// open level), the pointer and keyboard grabbed, the run loop pumped until an item is chosen or the
// menu dismissed (Escape, a click outside, a failed grab, the owner's view or the server gone).
#include "core/geometry/C2DPoint.h"
#include "core/windowing/ViewHandle.h"

namespace Orvel::GUI {

class CNativeMenu;

class CPopupTracker {
 public:
  struct CChoice {
    CNativeMenu* menu = nullptr;  // the level the item was chosen in; null when dismissed
    int index = -1;
  };

  // The menu's top-left corner goes to global (screen coordinates), moved as needed to keep it on
  // screen. view is the native view of the widget it opens over (may be null); when that view goes while
  // the menu is open (the editor closed) the menu closes. Nothing is run here: the caller acts on the
  // choice once the menu has closed.
  static CChoice Track(CNativeMenu& menu, const Core::C2DPoint& global, Core::ViewHandle view);
};

}  // namespace Orvel::GUI
