// Whether the top-level that holds a window of ours is the one the user works in.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <vector>

#include "platform/x11/CXActiveTopLevel.h"
#include "platform/x11/CXWindow.h"
#include "tests/x11/XServerSupport.h"

namespace {

using Orvel::Core::C2DRectangle;
using Orvel::GUI::X11::CXKeyboardFacts;
using Orvel::GUI::X11::CXWindow;
using Orvel::GUI::X11::IsTopLevelActive;

TEST(ActiveTopLevel, DecidesFromFocusAndTheWindowManagersWord) {
  // Our window 3 inside the host's 2, inside the host's top-level 1 (its frame or itself); 9 is another client.
  const std::vector<Window> chain{3, 2, 1};
  struct Case {
    const char* name;
    std::vector<Window> chain;
    Window focus;
    std::vector<Window> focusChain;
    bool managed;
    Window active;
    bool expect;
  };
  const Case cases[] = {
      {"focus on our window", chain, 3, {3, 2, 1}, false, None, true},
      {"focus on another widget of the same top-level", chain, 5, {5, 1}, false, None, true},
      {"focus on the host's top-level", chain, 1, {1}, false, None, true},
      {"keys follow the pointer", chain, PointerRoot, {}, false, None, true},
      {"focus in another client", chain, 9, {9}, false, None, false},
      {"no focus at all", chain, None, {}, false, None, false},
      {"the manager names the host active", chain, None, {}, true, 2, true},
      {"the manager names another client", chain, 9, {9}, true, 9, false},
      {"the manager names none", chain, None, {}, true, None, false},
      {"a window that is gone", {}, PointerRoot, {}, true, 2, false},
  };
  for (const Case& c : cases) {
    CXKeyboardFacts facts;
    facts.chain = c.chain;
    facts.focus = c.focus;
    facts.focusChain = c.focusChain;
    facts.managerNamesActive = c.managed;
    facts.active = c.active;
    EXPECT_EQ(IsTopLevelActive(facts), c.expect) << c.name;
  }
}

// A host's top-level with our window inside: key while the host's top-level has the focus, not while another
// top-level has it, though our window never had the focus itself.
TEST(ActiveTopLevel, AWindowInsideAHostIsKeyWhileTheHostIsActive) {
  Display* anchor = OrvelTest::AnchorDisplay();
  if (anchor == nullptr) GTEST_SKIP() << "no X server";
  const Window root = DefaultRootWindow(anchor);
  const Window host = XCreateSimpleWindow(anchor, root, 0, 0, 200, 100, 0, 0, 0);
  const Window other = XCreateSimpleWindow(anchor, root, 300, 0, 100, 100, 0, 0, 0);
  XMapWindow(anchor, host);
  XMapWindow(anchor, other);
  XSync(anchor, False);
  std::unique_ptr<CXWindow> editor = CXWindow::Create(host, C2DRectangle(0, 0, 100, 50), "Editor");
  ASSERT_TRUE(editor);
  editor->Show(true);
  XSync(anchor, False);
  XWindowAttributes mapped{};
  ASSERT_TRUE(XGetWindowAttributes(anchor, other, &mapped) && mapped.map_state == IsViewable);
  XSetInputFocus(anchor, host, RevertToPointerRoot, CurrentTime);
  XSync(anchor, False);
  EXPECT_TRUE(editor->IsKey());
  EXPECT_FALSE(editor->HasInputFocus());
  XSetInputFocus(anchor, other, RevertToPointerRoot, CurrentTime);
  XSync(anchor, False);
  EXPECT_FALSE(editor->IsKey());
  // A window manager's word counts where the focus says nothing.
  XSetInputFocus(anchor, None, RevertToNone, CurrentTime);
  const Atom active = XInternAtom(anchor, "_NET_ACTIVE_WINDOW", False);
  XChangeProperty(anchor, root, active, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&host),
                  1);
  XSync(anchor, False);
  EXPECT_TRUE(editor->IsKey());
  XDeleteProperty(anchor, root, active);
  XSetInputFocus(anchor, PointerRoot, RevertToPointerRoot, CurrentTime);
  editor.reset();
  XDestroyWindow(anchor, host);
  XDestroyWindow(anchor, other);
  XSync(anchor, False);
}

}  // namespace
