#pragma once
// Whether the top-level window that holds a window (ours inside a host's, say) is the one the user works in: the
// keyboard focus is inside that top-level, follows the pointer, or the window manager names it the active window.
// A child window of ours seldom has the focus itself: hosts keep it on their own widgets until the editor asks.
#include <X11/Xlib.h>

#include <vector>

namespace Orvel::GUI::X11 {

class CXConnection;

// What the server says, read for one window.
struct CXKeyboardFacts {
  std::vector<Window> chain;        // the window, then its ancestors up to the root's child (root not included)
  Window focus = None;              // the input focus: None, PointerRoot or a window
  std::vector<Window> focusChain;   // the focus window and its ancestors up to the root's child
  bool managerNamesActive = false;  // a window manager publishes _NET_ACTIVE_WINDOW
  Window active = None;
};

bool IsTopLevelActive(const CXKeyboardFacts& facts);
// Reads the facts for window (several round trips; errors of a window gone meanwhile are trapped) and decides.
bool IsTopLevelActive(CXConnection& connection, Window window);

}  // namespace Orvel::GUI::X11
