// Input from a real X server: XTest presses on a real window, and events other clients send.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gui/cursors/CCursor.h"
#include "gui/events/InputDispatch.h"
#include "platform/x11/CXConnection.h"
#include "platform/x11/CXFontCursor.h"
#include "platform/x11/CXInputReader.h"
#include "platform/x11/CXNativeEvent.h"
#include "tests/events/RecordingTargets.h"
#include "tests/x11/InputWindowServer.h"

namespace {

using namespace Orvel::GUI;
using namespace Orvel::GUI::X11;

// Runs CXInputReader and DispatchInput on events that have been through an X server, faked with
// XTest or sent with XSendEvent. The fixture opens a window and gives it the focus; a test then
// makes events, takes them back by type and compares the message or the calls the recorders noted.
// Events of one type must be taken in the order they were made, since state carries the modifiers
// from one dispatch to the next. The last test checks a cursor that outlives the connection.
constexpr int kLeft = 50;
constexpr int kTop = 60;

class XServerInput : public OrvelTest::CInputWindowServer {
 protected:
  void SetUp() override {
    OpenInputWindow(kLeft, kTop, 200, 150,
                    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask, kLeft + 30,
                    kTop + 40);
    // A skip or fatal failure inside OpenInputWindow returns only from that call, so SetUp has to
    // stop by itself before it uses display.
    if (IsSkipped() || HasFatalFailure()) return;
    // Faked keys go to the window with the focus. XSync returns once the server has handled the
    // change, so the events it caused are already queued when Drain runs.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    Drain();
  }

  // Reads the next event of the type and dispatches it to the recorders.
  CInputMessage Deliver(int type) {
    XEvent event{};
    // EXPECT, since ASSERT does not compile in a function that returns a value; after a failed
    // wait the code runs on.
    EXPECT_TRUE(WaitFor(type, &event)) << "no event of type " << type;
    CXNativeEvent native(event);
    CInputMessage message = reader.Read(event, &native);
    DispatchInput(message, state, mouse, keyboard);
    return message;
  }

  // A fake event names a physical key, not a symbol, so XK_a gives 'A' only while a separate Shift
  // press is held.
  void Key(KeySym keysym, bool press) { XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), press, 0); }

  CInputState state;
  OrvelTest::CRecordingMouse mouse;
  OrvelTest::CRecordingKeyboard keyboard;
};

std::string JoinInputs(const std::vector<std::string>& calls) {
  std::string text;
  for (const auto& call : calls) text += (text.empty() ? "" : ", ") + call;
  return text;
}

TEST_F(XServerInput, APressReportsItsWindowPositionAndButton) {
  struct CPositionMouse : OrvelTest::CRecordingMouse {
    void OnLeftButtonDown(const IMouseEvent& e) override {
      position = e.GetPosition();
      down = e.IsButtonDown(MouseButton::kLeft);
      Note("LeftDown", e);
    }
    Orvel::Core::C2DPoint position;
    bool down = false;
  } pressMouse;
  XTestFakeButtonEvent(display, 1, True, 0);
  XEvent event{};
  ASSERT_TRUE(WaitFor(ButtonPress, &event));
  CXNativeEvent native(event);
  CInputMessage message = reader.Read(event, &native);
  DispatchInput(message, state, pressMouse, keyboard);
  // The pointer was asked to be at (80, 100) and the window's corner at (50, 60), which leaves
  // (30, 40) inside the window.
  EXPECT_EQ(pressMouse.position, Orvel::Core::C2DPoint(30, 40));
  EXPECT_TRUE(pressMouse.down);
  EXPECT_EQ(native.GetReceiver(), Orvel::Core::MakeWindowId(window));
  // The server holds a faked button down until a release is faked, so without this it would stay
  // pressed for later tests.
  XTestFakeButtonEvent(display, 1, False, 0);
  Deliver(ButtonRelease);
}

TEST_F(XServerInput, AQuickSecondClickIsADoubleClick) {
  reader = CXInputReader(connection.get());
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    Deliver(ButtonPress);
    Deliver(ButtonRelease);
  }
  // Four events make five calls, with no second LeftDown for the second press.
  EXPECT_EQ(JoinInputs(mouse.calls), "LeftDown, LeftUp, LeftClick, LeftUp, LeftDoubleClick");
}

TEST_F(XServerInput, KeysGiveTheTableUnderTheServersKeymap) {
  reader = CXInputReader(connection.get());
  const struct {
    KeySym keysym;
    int key;
  } keys[] = {{XK_Return, 1},     {XK_KP_Enter, 1}, {XK_space, 2},  {XK_Tab, 3},    {XK_Escape, 4}, {XK_Up, 7},
              {XK_Down, 8},       {XK_Left, 9},     {XK_Right, 10}, {XK_Prior, 11}, {XK_Next, 12},  {XK_Delete, 13},
              {XK_BackSpace, 14}, {XK_F1, 0},       {XK_Home, 0},   {XK_End, 0},    {XK_a, 0},      {XK_Menu, 6}};
  int tried = 0;
  for (const auto& k : keys) {
    if (XKeysymToKeycode(display, k.keysym) == 0) continue;  // not on this keymap
    ++tried;
    Key(k.keysym, true);
    Key(k.keysym, false);
    EXPECT_EQ(Deliver(KeyPress).key, k.key) << XKeysymToString(k.keysym);
    EXPECT_EQ(Deliver(KeyRelease).key, k.key) << XKeysymToString(k.keysym);
  }
  // The table has 18 keys, so a keymap may lack up to three of them.
  EXPECT_GE(tried, 15);

  keyboard.calls.clear();
  Key(XK_Shift_L, true);
  Key(XK_a, true);
  Key(XK_a, false);
  Key(XK_Alt_L, true);
  Key(XK_Alt_L, false);
  Key(XK_Shift_L, false);
  EXPECT_EQ(Deliver(KeyPress).kind, EInputKind::kModifiersChanged);
  CInputMessage shifted = Deliver(KeyPress);
  EXPECT_EQ(shifted.key, KeyCodes::kCharacter);
  EXPECT_EQ(shifted.character, 'A');
  EXPECT_TRUE(shifted.modifiers & ModifierFlag::kShift);
  EXPECT_EQ(Deliver(KeyRelease).character, 'A');
  Deliver(KeyPress);
  Deliver(KeyRelease);
  Deliver(KeyRelease);
  EXPECT_EQ(JoinInputs(keyboard.calls), "KeyDown 5, KeyDown 0, KeyUp 0, KeyDown 6, KeyUp 6, KeyUp 5");
  // The state field of an X key event holds the modifiers from just before it, so the release of
  // Shift still arrives with Shift set; it has to be taken off to end at 0.
  EXPECT_EQ(state.modifiers, 0u);
}

TEST_F(XServerInput, SentEventsAreReadLikeRealOnes) {
  reader = CXInputReader(connection.get());
  XEvent key{};
  key.xkey.type = KeyPress;
  key.xkey.display = display;
  key.xkey.window = window;
  key.xkey.root = DefaultRootWindow(display);
  key.xkey.keycode = XKeysymToKeycode(display, XK_Return);
  key.xkey.same_screen = True;
  // A nonzero result only says that the event could be encoded; its arrival is checked by WaitFor
  // below.
  ASSERT_NE(XSendEvent(display, window, False, KeyPressMask, &key), 0);
  XEvent button{};
  button.xbutton.type = ButtonPress;
  button.xbutton.display = display;
  button.xbutton.window = window;
  button.xbutton.button = Button1;
  button.xbutton.x = 12;
  button.xbutton.y = 34;
  button.xbutton.same_screen = True;
  ASSERT_NE(XSendEvent(display, window, False, ButtonPressMask, &button), 0);

  XEvent received{};
  ASSERT_TRUE(WaitFor(KeyPress, &received));
  EXPECT_TRUE(received.xany.send_event);
  CXNativeEvent native(received);
  CInputMessage message = reader.Read(received, &native);
  EXPECT_EQ(message.key, KeyCodes::kReturn);
  EXPECT_EQ(message.character, 13);
  CInputMessage press = Deliver(ButtonPress);
  EXPECT_EQ(press.position, Orvel::Core::C2DPoint(12, 34));
  EXPECT_EQ(JoinInputs(mouse.calls), "LeftDown");
}

TEST_F(XServerInput, ACursorOutlivingItsConnectionMakesNoXCall) {
  CXFontCursor* native = CXFontCursor::Create(connection, XC_left_ptr);
  ASSERT_NE(native, nullptr);
  EXPECT_NE(native->GetHandle(), 0u);
  EXPECT_EQ(CXFontCursor::Create(connection, 1), nullptr);  // not a shape of the cursor font
  auto cursor = std::make_unique<CCursor>(native);
  std::unique_ptr<ICursor> clone(cursor->Clone());
  XDefineCursor(display, window, native->GetHandle());
  // The original goes first, so that the clone is left to be released after the connection has
  // closed.
  cursor.reset();
  XDestroyWindow(display, window);
  window = 0;
  // The display is gone after this; freeing the cursor through it would touch freed memory.
  connection->Close();
  clone.reset();
  EXPECT_EQ(CXFontCursor::Create(connection, XC_left_ptr), nullptr);
}

}  // namespace
