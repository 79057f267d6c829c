// The pop-up menu on a real server, driven by XTest from timers of the run loop it pumps: choices, dismissal,
// disabled items, submenus, another client's grab, the editor closing meanwhile and stale events.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/menu/CDropDownListWidgetBase.h"
#include "gui/menu/CMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/menu/MenuPainter.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/ToolkitPalette.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/runtime/ClassNamePrefix.h"
#include "platform/windowing/CGuiPump.h"
#include "tests/menus/MenuFixtures.h"
#include "tests/x11/ScheduledCalls.h"
#include "tests/x11/XServerSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using OrvelTest::CCountingAction;

const C2DPoint kAt(200, 150);

class PopupServer : public ::testing::Test {
 protected:
  void SetUp() override {
    anchor = OrvelTest::AnchorDisplay();
    if (!anchor) GTEST_SKIP() << "no X server";
    if (!OrvelTest::HasXTest(anchor)) GTEST_SKIP() << "no XTest";
    loop.BindToCurrentThread();
    Park();
  }
  // The pointer is left where no other test's windows lie.
  void TearDown() override {
    if (anchor) Park();
  }
  void Park() {
    Move(1, DisplayHeight(anchor, DefaultScreen(anchor)) - 2);
    XSync(anchor, False);
  }

  // Runs step ms after now, from inside whatever loop pumps then.
  void After(int ms, std::function<void()> step) { steps.After(ms, std::move(step)); }

  // PopupAt with a watchdog that presses Escape after 5 s; the steps still pending afterwards are dropped.
  int Popup(CPopupMenu& menu, C2DPoint at = kAt, Orvel::Core::ViewHandle view = nullptr) {
    After(5000, [this] { Key(XK_Escape); });
    const int result = menu.PopupAt(view, at);
    steps.Cancel();
    return result;
  }

 public:
  void Move(int x, int y) {
    XTestFakeMotionEvent(anchor, -1, x, y, 0);
    XFlush(anchor);
  }
  void Click(int x, int y) {
    Move(x, y);
    XTestFakeButtonEvent(anchor, 1, True, 0);
    XTestFakeButtonEvent(anchor, 1, False, 0);
    XFlush(anchor);
  }
  void Key(KeySym key) {
    const KeyCode code = XKeysymToKeycode(anchor, key);
    XTestFakeKeyEvent(anchor, code, True, 0);
    XTestFakeKeyEvent(anchor, code, False, 0);
    XFlush(anchor);
  }
  // The centre of an item of a level whose top-left corner lies at origin.
  static C2DPoint Centre(CNativeMenu& menu, int index, C2DPoint origin = kAt) {
    const Orvel::Core::C2DRectangle rect = LayoutMenu(menu).items[static_cast<size_t>(index)];
    return C2DPoint(origin.x + rect.x + rect.width / 2, origin.y + rect.y + rect.height / 2);
  }
  std::vector<Window> PopupWindows() {
    return OrvelTest::WindowsWithKindPrefix(anchor, PlatformGUIUtils::GetPrefixedName("CPopupMenu"));
  }
  void PumpFor(int ms) {
    for (int i = 0; i < ms / 5; ++i) {
      WindowSystem::PumpGUI(loop);
      poll(nullptr, 0, 5);
    }
  }

  Display* anchor = nullptr;
  CRunLoop loop;
  OrvelTest::CScheduledCalls steps{loop};
};

// Items: 0 "Alpha", 1 separator, 2 "Beta", 3 "Gamma" (disabled), 4 "Text".
struct CFiveItems {
  CFiveItems() {
    gamma.SetEnabled(false);
    menu.AddItem(&alpha, 0);
    menu.AddSeparator();
    menu.AddItem(&beta, 0);
    menu.AddItem(&gamma, 0);
    menu.AddTextItem("Text");
  }
  int Runs() const { return alpha.runs + beta.runs + gamma.runs; }
  CCountingAction alpha{"Alpha"};
  CCountingAction beta{"Beta"};
  CCountingAction gamma{"Gamma"};
  CPopupMenu menu;
};

TEST_F(PopupServer, ClickingItemKReturnsKAfterItsActionRan) {
  struct Case {
    int item, alpha, beta;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{2, 0, 1}, Case{4, 0, 0}}) {
    CFiveItems m;
    const C2DPoint target = Centre(m.menu.GetNativeMenu(), c.item);
    After(100, [&] { Click(target.x, target.y); });
    EXPECT_EQ(Popup(m.menu), c.item) << "item " << c.item;
    EXPECT_EQ(m.alpha.runs, c.alpha) << "item " << c.item;
    EXPECT_EQ(m.beta.runs, c.beta) << "item " << c.item;
    EXPECT_TRUE(PopupWindows().empty());
  }
}

TEST_F(PopupServer, EscapeOrAClickOutsideDismisses) {
  const std::vector<std::function<void(PopupServer&)>> dismissals = {
      [](PopupServer& t) { t.Key(XK_Escape); },
      [](PopupServer& t) { t.Click(900, 800); },
  };
  for (size_t i = 0; i < dismissals.size(); ++i) {
    CFiveItems m;
    // Hovering an item first: the highlight alone chooses nothing.
    const C2DPoint over = Centre(m.menu.GetNativeMenu(), 0);
    After(80, [&] { Move(over.x, over.y); });
    After(160, [&, i] { dismissals[i](*this); });
    EXPECT_EQ(Popup(m.menu), -1) << "dismissal " << i;
    EXPECT_EQ(m.Runs(), 0);
    EXPECT_TRUE(PopupWindows().empty());
  }
}

// The right-button press that opened the menu ends over its first item: that release chooses nothing.
TEST_F(PopupServer, TheReleaseOfTheOpeningClickChoosesNothingAndTheMenuIsDrawn) {
  CFiveItems m;
  const C2DPoint first = Centre(m.menu.GetNativeMenu(), 0);
  Move(first.x, first.y);
  XTestFakeButtonEvent(anchor, 3, True, 0);
  XSync(anchor, False);
  unsigned long pixel = 0;
  After(80, [&] {
    XTestFakeButtonEvent(anchor, 3, False, 0);
    XFlush(anchor);
  });
  After(250, [&] {
    // Inside the border, above the first item: the menu's background, pushed by the pump's redraw.
    if (XImage* image = XGetImage(anchor, DefaultRootWindow(anchor), kAt.x + 2, kAt.y + 2, 1, 1, AllPlanes, ZPixmap)) {
      pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
    }
    Key(XK_Escape);
  });
  EXPECT_EQ(Popup(m.menu, kAt), -1);
  EXPECT_EQ(m.Runs(), 0);
  const Orvel::Graphics::CRGBColor face = Orvel::GUI::Palette::kWindow;
  EXPECT_EQ(pixel, static_cast<unsigned long>(face.red << 16 | face.green << 8 | face.blue));
}

TEST_F(PopupServer, ADisabledItemIsNeverChosen) {
  CFiveItems m;
  const C2DPoint disabled = Centre(m.menu.GetNativeMenu(), 3);
  After(80, [&] { Click(disabled.x, disabled.y); });
  After(250, [&] { Key(XK_Escape); });
  EXPECT_EQ(Popup(m.menu), -1);
  EXPECT_EQ(m.Runs(), 0);

  // The keys walk past the separator and the disabled item: Alpha, Beta, then Text.
  After(80, [&] {
    Key(XK_Down);
    Key(XK_Down);
    Key(XK_Down);
    Key(XK_Return);
  });
  EXPECT_EQ(Popup(m.menu), 4);
  EXPECT_EQ(m.Runs(), 0);
}

TEST_F(PopupServer, SubmenusOpenByPointerAndByKeys) {
  CCountingAction top("Top");
  CCountingAction inner("Inner");
  CPopupMenu menu;
  menu.AddItem(&top, 0);
  auto* sub = new CMenu("More");
  sub->AddTextItem("First");
  sub->AddItem(&inner, 0);
  menu.AddSubMenu(sub, 1);
  CNativeMenu& main = menu.GetNativeMenu();
  CNativeMenu& cascade = *CNativeMenu::FromHandle(sub->GetNativeHandle());

  After(80, [&] {
    Key(XK_Down);
    Key(XK_Down);
    Key(XK_Right);
    Key(XK_Down);
    Key(XK_Return);
  });
  EXPECT_EQ(Popup(menu), -1);  // an item of the submenu, not of this menu
  EXPECT_EQ(inner.runs, 1);

  const CMenuLayout layout = LayoutMenu(main);
  const C2DPoint opener = Centre(main, 1);
  const C2DPoint cascadeAt(kAt.x + layout.size.width - 2,
                           kAt.y + layout.items[1].y - MenuMetrics::kBorder - MenuMetrics::kPadding);
  const C2DPoint innerItem = Centre(cascade, 1, cascadeAt);
  After(80, [&] { Move(opener.x, opener.y); });
  After(200, [&] { Click(innerItem.x, innerItem.y); });
  EXPECT_EQ(Popup(menu), -1);
  EXPECT_EQ(inner.runs, 2);
  EXPECT_EQ(top.runs, 0);
}

TEST_F(PopupServer, TwoLiveMenusNeverCrossDeliver) {
  CFiveItems a;
  CFiveItems b;
  const C2DPoint target = Centre(a.menu.GetNativeMenu(), 2);
  After(100, [&] { Click(target.x, target.y); });
  EXPECT_EQ(Popup(a.menu), 2);
  EXPECT_EQ(a.beta.runs, 1);
  EXPECT_EQ(b.Runs(), 0);
  EXPECT_EQ(b.menu.GetSelectedIndex(), -1);
}

TEST_F(PopupServer, AnotherClientsGrabEndsTheMenuAtOnce) {
  for (bool keyboard : {false, true}) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const int grabbed =
        keyboard ? XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync, CurrentTime)
                 : XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                None, None, CurrentTime);
    ASSERT_EQ(grabbed, GrabSuccess);
    XSync(other, False);
    CFiveItems m;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Popup(m.menu), -1) << (keyboard ? "keyboard" : "pointer");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(PopupWindows().empty());
    XCloseDisplay(other);
  }
}

TEST_F(PopupServer, TheEditorClosingOrTheMenuGoingEndsTheLoop) {
  const Window host = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 300, 200, 0, 0, 0);
  XMapWindow(anchor, host);
  XSync(anchor, False);
  auto editor = std::make_unique<CIsolationWidget>();
  editor->SetSize({300, 200});
  ASSERT_TRUE(editor->Create(Orvel::Core::MakeWindowId(host)));
  CFiveItems m;
  After(100, [&] { editor.reset(); });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Popup(m.menu, kAt, editor->GetNativeHandle()), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(m.Runs(), 0);
  XDestroyWindow(anchor, host);
  XSync(anchor, False);

  // The menu itself deleted by a timer while it is open.
  auto* doomed = new CPopupMenu;
  doomed->AddTextItem("Soon gone");
  After(100, [&] { delete doomed; });
  EXPECT_EQ(doomed->PopupAt(nullptr, kAt), -1);
  EXPECT_TRUE(PopupWindows().empty());
}

TEST_F(PopupServer, EventsForItsClosedWindowsAreIgnored) {
  CFiveItems m;
  After(100, [&] {
    const std::vector<Window> windows = PopupWindows();
    Key(XK_Escape);
    // Queued behind the Escape: they arrive when the window is gone.
    for (Window w : windows) {
      XEvent event{};
      event.xbutton.type = ButtonRelease;
      event.xbutton.window = w;
      event.xbutton.button = 1;
      XSendEvent(anchor, w, False, 0, &event);
      event.xkey.type = KeyPress;
      event.xkey.keycode = XKeysymToKeycode(anchor, XK_Return);
      XSendEvent(anchor, w, False, 0, &event);
    }
    XFlush(anchor);
  });
  EXPECT_EQ(Popup(m.menu), -1);
  PumpFor(100);
  EXPECT_EQ(m.Runs(), 0);
  const C2DPoint target = Centre(m.menu.GetNativeMenu(), 0);
  After(100, [&] { Click(target.x, target.y); });
  EXPECT_EQ(Popup(m.menu), 0);
  EXPECT_EQ(m.alpha.runs, 1);
}

TEST_F(PopupServer, AMenuStaysOnScreenAndALongOneScrolls) {
  CPopupMenu menu;
  for (int i = 0; i < 200; ++i) menu.AddTextItem("Position");
  const int width = DisplayWidth(anchor, DefaultScreen(anchor));
  const int height = DisplayHeight(anchor, DefaultScreen(anchor));
  bool inside = false;
  After(100, [&] {
    for (Window w : PopupWindows()) {
      Window root = 0;
      int x = 0, y = 0;
      unsigned int ww = 0, wh = 0, border = 0, depth = 0;
      XGetGeometry(anchor, w, &root, &x, &y, &ww, &wh, &border, &depth);
      inside = x >= 0 && y >= 0 && x + static_cast<int>(ww) <= width && y + static_cast<int>(wh) <= height;
    }
    // Up from nothing highlights the last item, scrolled into view.
    Key(XK_Up);
    Key(XK_Return);
  });
  EXPECT_EQ(Popup(menu, C2DPoint(width - 10, height - 10)), 199);
  EXPECT_TRUE(inside);

  // Resting at the bottom edge scrolls it: the same place then holds a later item.
  const int unscrolled = MenuItemAt(LayoutMenu(menu.GetNativeMenu()), C2DPoint(20, height / 2), 0);
  After(80, [&] { Move(kAt.x + 20, height - 3); });
  After(600, [&] { Click(kAt.x + 20, height / 2); });
  EXPECT_GT(Popup(menu), unscrolled);
}

TEST_F(PopupServer, NearTheRightEdgeSubmenusOpenWhereNoEarlierLevelLies) {
  CPopupMenu menu;
  // The deepest level the narrowest: it would fit where the first one lies.
  auto* second = new CMenu("Factory Presets");
  auto* third = new CMenu("Folder");
  third->AddTextItem("A");
  second->AddSubMenu(third, 1);
  menu.AddSubMenu(second, 1);
  const int width = DisplayWidth(anchor, DefaultScreen(anchor));
  const int topWidth = LayoutMenu(menu.GetNativeMenu()).size.width;
  std::vector<std::pair<int, int>> spans;  // each level's left and right edge, bottom to top
  After(100, [&] {
    Key(XK_Down);
    Key(XK_Right);
    Key(XK_Right);
  });
  After(300, [&] {
    for (Window w : PopupWindows()) {
      Window root = 0;
      int x = 0, y = 0;
      unsigned int ww = 0, wh = 0, border = 0, depth = 0;
      XGetGeometry(anchor, w, &root, &x, &y, &ww, &wh, &border, &depth);
      spans.emplace_back(x, x + static_cast<int>(ww));
    }
    Key(XK_Escape);
  });
  Popup(menu, C2DPoint(width - topWidth - 20, 150));
  ASSERT_EQ(spans.size(), 3u);
  for (size_t level = 1; level < spans.size(); ++level) {
    EXPECT_GE(spans[level].first, 0);
    EXPECT_LE(spans[level].second, width);
    for (size_t earlier = 0; earlier < level; ++earlier) {
      const int overlap =
          std::min(spans[level].second, spans[earlier].second) - std::max(spans[level].first, spans[earlier].first);
      EXPECT_LE(overlap, 2) << "level " << level << " over level " << earlier;
    }
  }
}

// Writes its reports to a log that outlives it.
class CRecordingList : public Widgets::CDropDownListWidgetBase, public IDropDownListEventsHandler {
 public:
  IDropDownListEventsHandler* GetEventsHandler() override { return this; }
  void OnBeginSelection() override { *log += "Begin "; }
  void OnItemSelected(int index) override { *log += "Item " + std::to_string(index) + " "; }
  void OnEndSelection() override { *log += "End"; }
  std::string* log = nullptr;
};

// A real click opens the list with the selected item over the control; a second click there picks it.
TEST_F(PopupServer, PickingTheSelectedItemOfADropDownReportsBeginItemEnd) {
  const Window host = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 400, 300, 200, 100, 0, 0, 0);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // exactly where it was asked to be, whatever manages the screen
  XChangeWindowAttributes(anchor, host, CWOverrideRedirect, &attributes);
  XMapRaised(anchor, host);
  XSync(anchor, False);
  const C2DPoint centre(400 + 20 + 40, 300 + 30 + 12);

  // The second time, the handler closes the editor, the list's window with it.
  for (bool closeEditor : {false, true}) {
    auto content = std::make_unique<CIsolationWidget>();
    content->SetSize({200, 100});
    ASSERT_TRUE(content->Create(Orvel::Core::MakeWindowId(host)));
    struct CClosingList : CRecordingList {
      void OnBeginSelection() override {
        CRecordingList::OnBeginSelection();
        if (!editor) return;
        // The editor closes: its window, then every widget in it.
        editor->reset();
        delete this;
      }
      std::unique_ptr<CIsolationWidget>* editor = nullptr;
    };
    auto* list = new CClosingList;
    list->SetPosition({20, 30});
    ASSERT_TRUE(list->Create(*content));
    for (const char* title : {"Off", "Low", "High"}) list->AddItem(title);
    list->SelectItem(1);
    if (closeEditor) list->editor = &content;
    std::string calls;
    list->log = &calls;
    PumpFor(100);

    bool opened = false;
    After(50, [&] { Click(centre.x, centre.y); });
    After(300, [&] {
      opened = !PopupWindows().empty();
      Click(centre.x, centre.y);
    });
    After(5000, [&] { Key(XK_Escape); });
    for (int i = 0; i < 200 && calls.empty(); ++i) PumpFor(10);
    PumpFor(50);
    steps.Cancel();
    EXPECT_TRUE(opened);
    EXPECT_EQ(calls, closeEditor ? "Begin " : "Begin Item 1 End");
    EXPECT_EQ(content == nullptr, closeEditor);
    EXPECT_TRUE(PopupWindows().empty());
    if (!closeEditor) {
      EXPECT_EQ(list->GetSelectedIndex(), 1);
      delete list;
      content.reset();
    }
  }
  XDestroyWindow(anchor, host);
  XSync(anchor, False);
}

}  // namespace
