// Input through a window of ours from a real server (XTest): click counts, wheel, drags, modifier
// keys, held keys, pointer tracking by hit test, cursors, and keys nobody takes.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>
#include <string>

#include "gui/cursors/CCursor.h"
#include "gui/native/CNativeHost.h"
#include "platform/x11/CXLibraryConnection.h"
#include "tests/events/RecordingTargets.h"
#include "tests/views/CNativeHostTestAccess.h"
#include "tests/views/ViewsSupport.h"
#include "tests/window/WindowSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Calls = std::vector<std::string>;

// The window's place on the screen. MoveTo adds it, so tests give points relative to the window:
// MoveTo(-40, 50) is screen point (60, 170), left of the window but still on the screen.
constexpr int kLeft = 100;
constexpr int kTop = 120;

// Hands out its own recorders as mouse and keyboard targets, so whatever the window routes to its
// content ends up in lists the tests can compare.
struct CRecordingWidget : public OrvelTest::CTestWidget {
  IMouseTarget* GetMouseTarget() override { return &mouse; }
  IKeyboardTarget* GetKeyboardTarget() override { return &keyboard; }
  OrvelTest::CRecordingMouse mouse;
  OrvelTest::CRecordingKeyboard keyboard;
};

class NativeEvents : public OrvelTest::CWindowServer {
 protected:
  void SetUp() override {
    CWindowServer::SetUp();
    // Without a server connection there is nothing to set up, and TearDown makes the same check
    // before it closes the window.
    if (!anchor) return;
    if (!OrvelTest::HasXTest(anchor)) GTEST_SKIP() << "no XTest";
    window.SetSize(C2DSize(200, 150));
    window.SetPosition(C2DPoint(kLeft, kTop));
    content = new CRecordingWidget;
    content->SetSize(C2DSize(200, 150));
    window.SetContent(content, true);
    ASSERT_TRUE(window.CreateWithParent(nullptr));
    ASSERT_TRUE(PumpUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(anchor, window.XId(), &attributes) && attributes.map_state == IsViewable;
    }));
    // The X server refuses the focus to a window that is not viewable, hence the wait for the map
    // state just above.
    XSetInputFocus(anchor, window.XId(), RevertToParent, CurrentTime);
    // Each test starts with the pointer at a known point inside the window. The calls this move
    // causes are pumped and then cleared, so they do not count in the test.
    MoveTo(5, 5);
    PumpFor(5);
    content->mouse.calls.clear();
    content->keyboard.calls.clear();
  }
  void TearDown() override {
    if (anchor) window.Close();
    CWindowServer::TearDown();
  }

  void MoveTo(int x, int y) { XTestFakeMotionEvent(anchor, -1, kLeft + x, kTop + y, 0); }
  void Button(unsigned int button, bool press) { XTestFakeButtonEvent(anchor, button, press, 0); }
  // XTest takes keycodes, so the keysym goes through the server's current keyboard mapping.
  void Key(KeySym keysym, bool press) { XTestFakeKeyEvent(anchor, XKeysymToKeycode(anchor, keysym), press, 0); }
  // Sends the presses and releases without any delay, so that a run of clicks at one place counts
  // as one sequence.
  void Click(unsigned int button, int times) {
    for (int i = 0; i < times; ++i) {
      Button(button, true);
      Button(button, false);
    }
  }
  // Pumps until the recorder holds count calls (or three seconds), a little longer for stray ones.
  Calls Settle(const Calls& calls, size_t count) {
    // The list is the live one the recorder writes to, read again on each turn of the loop. A
    // timeout is not reported here: the short list returned makes the caller's comparison fail.
    PumpUntil([&] { return calls.size() >= count; });
    PumpFor(10);
    return calls;
  }
  // The same without the pointer's tracking calls.
  Calls SettleButtons(const Calls& calls, size_t count) {
    Calls buttons;
    PumpUntil([&] {
      // The condition runs many times over the whole list, so the result starts empty each time;
      // otherwise earlier calls would be added twice.
      buttons.clear();
      for (const std::string& call : calls)
        if (call != "Enter" && call != "Move" && call != "Leave") buttons.push_back(call);
      return buttons.size() >= count;
    });
    // Returns as soon as count calls are there, without waiting for stray ones. Callers therefore
    // pump a little beforehand, so that surplus calls are in the list too.
    return buttons;
  }

  OrvelTest::CRecordingWindow window;
  CRecordingWidget* content = nullptr;
};

TEST_F(NativeEvents, ClicksCountedByButtonTimeAndPlace) {
  // The second click of a run records no Down, only Up and DoubleClick, and the third starts again
  // with Down, Up, Click. In the row of four, the last click adds only RightUp.
  const struct {
    unsigned int button;
    int times;
    Calls expected;
  } rows[] = {
      {1, 2, {"LeftDown", "LeftUp", "LeftClick", "LeftUp", "LeftDoubleClick"}},
      {1, 3, {"LeftDown", "LeftUp", "LeftClick", "LeftUp", "LeftDoubleClick", "LeftDown", "LeftUp", "LeftClick"}},
      {3,
       4,
       {"RightDown", "RightUp", "RightClick", "RightUp", "RightDoubleClick", "RightDown", "RightUp", "RightClick",
        "RightUp"}},
      {2, 2, {}},  // the middle button is left to the default handling
  };
  int x = 10;
  for (const auto& row : rows) {
    content->mouse.calls.clear();
    MoveTo(x, 20);  // far from the last press: a new count
    // The rows click at x = 10, 40, 70 and 100, all within the 200-pixel width.
    x += 30;
    Click(row.button, row.times);
    // The middle button's row expects nothing, so SettleButtons returns at once with a count of 0.
    // This pumping is what gives an unwanted call time to show up.
    PumpFor(10);
    EXPECT_EQ(SettleButtons(content->mouse.calls, row.expected.size()), row.expected)
        << row.button << " x" << row.times;
  }
}

TEST_F(NativeEvents, AReleaseWithoutItsPressIsOnlyAnUp) {
  XEvent event{};
  event.xbutton.type = ButtonRelease;
  event.xbutton.window = window.XId();
  event.xbutton.root = DefaultRootWindow(anchor);
  event.xbutton.button = 1;
  event.xbutton.x = 20;
  event.xbutton.y = 20;
  event.xbutton.same_screen = True;
  // With no propagation and an empty event mask, the server delivers the event to the client that
  // created the window. No press comes before it, so neither a LeftDown nor a LeftClick may be
  // recorded.
  XSendEvent(anchor, window.XId(), False, NoEventMask, &event);
  EXPECT_EQ(Settle(content->mouse.calls, 1), (Calls{"LeftUp"}));
}

TEST_F(NativeEvents, WheelStepsAndDrags) {
  MoveTo(50, 50);
  // X11 reports wheel notches as clicks of buttons 4 and 5, expected here as steps of 1 and -1.
  Click(4, 1);
  Click(5, 1);
  PumpFor(10);
  EXPECT_EQ(SettleButtons(content->mouse.calls, 2), (Calls{"Wheel 1", "Wheel -1"}));
  content->mouse.calls.clear();
  Button(1, true);
  MoveTo(70, 60);
  MoveTo(90, 70);
  Button(1, false);
  PumpFor(10);
  // The full sequence is LeftDown, Drag, Drag, LeftUp, LeftClick. Four calls are enough to pass,
  // since the two motions may arrive as a single drag; the assertion below also guards the
  // indexing.
  const Calls calls = SettleButtons(content->mouse.calls, 5);
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front(), "LeftDown");
  EXPECT_EQ(calls[1], "Drag");
  EXPECT_EQ(calls.back(), "LeftClick");
}

TEST_F(NativeEvents, ShiftAndAltAreKeysOfTheirOwn) {
  // Alt goes down and up while Shift is still held, so the expected order is nested: 5 down, 6
  // down, 6 up, 5 up.
  Key(XK_Shift_L, true);
  Key(XK_Alt_L, true);
  Key(XK_Alt_L, false);
  Key(XK_Shift_L, false);
  EXPECT_EQ(Settle(content->keyboard.calls, 4), (Calls{"KeyDown 5", "KeyDown 6", "KeyUp 6", "KeyUp 5"}));
}

TEST_F(NativeEvents, AHeldKeyRepeatsWithoutReleases) {
  // Our connection asked the server for repeats without the fake release before each.
  Display* ours = X11::CXLibraryConnection::Get().GetConnection()->GetDisplay();
  Bool supported = False;
  // The setting belongs to one client connection, so it is asked for on the connection the window
  // uses and not on anchor.
  XkbSetDetectableAutoRepeat(ours, True, &supported);
  if (!supported) GTEST_SKIP() << "the server cannot leave out the releases";
  // What such a server sends while Return is held: presses, then one release.
  for (int i = 0; i < 4; ++i) {
    XEvent event{};
    // Rounds 0 to 2 send presses and round 3 the release, so three KeyDown calls must come before
    // a single KeyUp.
    event.xkey.type = i < 3 ? KeyPress : KeyRelease;
    event.xkey.window = window.XId();
    event.xkey.root = DefaultRootWindow(anchor);
    event.xkey.keycode = XKeysymToKeycode(anchor, XK_Return);
    event.xkey.same_screen = True;
    XSendEvent(anchor, window.XId(), False, NoEventMask, &event);
  }
  EXPECT_EQ(Settle(content->keyboard.calls, 4), (Calls{"KeyDown 1", "KeyDown 1", "KeyDown 1", "KeyUp 1"}));
}

TEST_F(NativeEvents, EnterAndLeaveFollowTheHitTest) {
  // Only the left half answers hits.
  content->graphics.transparent = true;
  // The window is 200 wide, so x = 20 and x = 30 hit the widget while x = 150 misses it, although
  // all three lie inside the window.
  content->graphics.inner = C2DRectangle(0, 0, 100, 150);
  auto* cursor = new CCursor(PlatformGUIUtils::CreateNativeCursor(2));
  content->SetCursor(cursor);
  MoveTo(150, 50);
  PumpFor(10);
  content->mouse.calls.clear();
  MoveTo(20, 50);
  // Each move is settled before the next one is sent, so that no crossing of the edge is lost
  // between two motions.
  Settle(content->mouse.calls, 2);
  // Checked while the pointer is over the part that answers hits.
  EXPECT_EQ(PlatformGUIUtils::GetCurrentCursor(), cursor->GetNativeCursor()->GetHandle());
  MoveTo(150, 50);
  Settle(content->mouse.calls, 3);
  MoveTo(30, 60);
  // The move to 20 gives Enter and Move, the one back to 150 gives Leave, and the one to 30 gives
  // Enter and Move again.
  EXPECT_EQ(Settle(content->mouse.calls, 5), (Calls{"Enter", "Move", "Leave", "Enter", "Move"}));
  delete cursor;
}

TEST_F(NativeEvents, TrackingReportsTheButtonsHeldNow) {
  MoveTo(20, 50);
  Settle(content->mouse.calls, 1);
  // Both lists are cleared together, because they are matched up by position below.
  content->mouse.calls.clear();
  content->mouse.buttons.clear();
  // Pressed inside, dragged out of the window and back in with the button held, then released.
  Button(1, true);
  MoveTo(-40, 50);
  Settle(content->mouse.calls, 2);
  MoveTo(30, 60);
  Settle(content->mouse.calls, 4);
  Button(1, false);
  Settle(content->mouse.calls, 6);
  MoveTo(40, 60);
  Settle(content->mouse.calls, 7);
  // Each mouse event's buttons against its call (a leave carries none).
  std::vector<std::string> tracked;
  size_t next = 0;
  for (const std::string& call : content->mouse.calls) {
    if (call == "Leave") continue;
    // A leave adds no entry to the buttons list, so the index moves on only for the other calls.
    // For LeftDown, Leave, Enter, the entries 0 and 1 belong to LeftDown and Enter.
    const std::string& buttons = content->mouse.buttons[next++];
    if (call == "Enter" || call == "Move") tracked.push_back(call + " " + buttons);
  }
  ASSERT_GE(tracked.size(), 3u);
  EXPECT_EQ(tracked[0], "Enter L-") << "back in with the left button down";
  EXPECT_EQ(tracked[1], "Move L-");
  EXPECT_EQ(tracked.back(), "Move --") << "after the release";
}

TEST_F(NativeEvents, KeysNobodyTakesAreReportedUnhandled) {
  CInputMessage message;
  message.kind = EInputKind::kKeyDown;
  message.key = KeyCodes::kCharacter;
  message.character = 'a';
  // The editor's window: a widget under a foreign window, as a host forwards its keys.
  const Window host = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 100, 80, 0, 0, 0);
  // The host window has to exist on the server before the editor creates its own window inside it.
  XSync(anchor, False);
  CRecordingWidget editor;
  editor.SetSize(C2DSize(100, 80));
  ASSERT_TRUE(editor.Create(Orvel::Core::MakeWindowId(host)));
  editor.keyboard.accepts = false;
  EXPECT_FALSE(CNativeHostTestAccess::DispatchKey(*editor.GetHostWindow(), message));
  editor.keyboard.accepts = true;
  EXPECT_TRUE(CNativeHostTestAccess::DispatchKey(*editor.GetHostWindow(), message));
  // Two keys were dispatched but one call is recorded: the key refused by the recorder leaves no
  // entry.
  EXPECT_EQ(editor.keyboard.calls, (Calls{"KeyDown 0"}));
  // Destroying an X window destroys its children too, so the editor goes before the host window
  // that contains it.
  editor.Destroy();
  XDestroyWindow(anchor, host);

  // In a window, a key nobody took reaches the window: Escape closes it on request.
  content->keyboard.accepts = true;
  window.SetCloseOnEscape(true);
  Key(XK_Escape, true);
  Key(XK_Escape, false);
  // Waiting for the widget's KeyDown and KeyUp shows that Escape was delivered before the window
  // is checked to be still open.
  Settle(content->keyboard.calls, 2);
  EXPECT_TRUE(window.IsCreated());  // the widget took it
  content->keyboard.accepts = false;
  Key(XK_Escape, true);
  Key(XK_Escape, false);
  EXPECT_TRUE(PumpUntil([&] { return !window.IsCreated(); }));
}

}  // namespace
