#include "platform/x11/CXActiveTopLevel.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "platform/x11/CXConnection.h"
#include "platform/x11/CXErrorTrap.h"

namespace Orvel::GUI::X11 {

namespace {

// The window and its ancestors below the root; empty when the window is gone or is the root.
std::vector<Window> Ancestors(Display* display, Window window) {
  std::vector<Window> chain;
  constexpr int kMaxDepth = 64;  // a foreign tree could be anything; no real one is this deep
  while (window != None && chain.size() < kMaxDepth) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return {};
    if (children) XFree(children);
    if (window == root) break;
    chain.push_back(window);
    if (parent == root) break;
    window = parent;
  }
  return chain;
}

}  // namespace

bool IsTopLevelActive(const CXKeyboardFacts& facts) {
  if (facts.chain.empty()) return false;
  // Without a focus window of its own the keyboard goes where the pointer is.
  if (facts.focus == PointerRoot) return true;
  if (facts.focus != None && !facts.focusChain.empty() && facts.focusChain.back() == facts.chain.back()) return true;
  return facts.managerNamesActive && facts.active != None &&
         std::find(facts.chain.begin(), facts.chain.end(), facts.active) != facts.chain.end();
}

bool IsTopLevelActive(CXConnection& connection, Window window) {
  Display* display = connection.GetDisplay();
  if (!display || window == None) return false;
  CXKeyboardFacts facts;
  {
    CXErrorTrap errors(&connection);
    facts.chain = Ancestors(display, window);
    int revert = 0;
    XGetInputFocus(display, &facts.focus, &revert);
    // Focus on the root sends the keys where the pointer is, as PointerRoot does.
    if (facts.focus == DefaultRootWindow(display)) facts.focus = PointerRoot;
    if (facts.focus != None && facts.focus != PointerRoot) facts.focusChain = Ancestors(display, facts.focus);
    const Atom property = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
    if (property != None) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_WINDOW, &type, &format,
                             &count, &after, &data) == Success &&
          type == XA_WINDOW && format == 32 && count == 1 && data) {
        facts.managerNamesActive = true;
        facts.active = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
      }
      if (data) XFree(data);
    }
  }
  return IsTopLevelActive(facts);
}

}  // namespace Orvel::GUI::X11
