#pragma once
// A fixture that drives factory editors, each opened in a host window of its own at a place on the screen, by XTest
// as a hand: idle calls as a host makes them, windows awaited by title or kind, menu items picked, keys typed, the
// wheel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/editor-host/Hand.h"
#include "tests/editor-host/HandSupport.h"

namespace OrvelTest {
namespace {

// The parameters whose display differs, as "name: before -> after".
[[maybe_unused]] std::vector<std::string> Moves(CEditorInWindow& editor, const std::vector<std::string>& before) {
  const std::vector<std::string> after = editor.Displays();
  std::vector<std::string> moved;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (before[i] != after[i])
      moved.push_back(editor.effect.ParamName(static_cast<int32_t>(i)) + ": " + before[i] + " -> " + after[i]);
  return moved;
}

// A window may go between two requests of the test's connection: its errors are nobody's.
Display* gTestDisplay = nullptr;
XErrorHandler gPreviousHandler = nullptr;
int IgnoreTestErrors(Display* display, XErrorEvent* error) {
  if (display == gTestDisplay || gPreviousHandler == nullptr) return 0;
  return gPreviousHandler(display, error);
}

// A point inside the skin's action button of that action, in the editor; (-1, -1) when the skin has none.
[[maybe_unused]] std::pair<int, int> ActionButton(const std::string& skinFile, const std::string& action) {
  std::ifstream file(skinFile);
  std::stringstream text;
  text << file.rdbuf();
  return SkinPlace(text.str(), "action=\"" + action + "\"", 6, "IMAGE_ACTION_BUTTON");
}

class HandWindowsTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) GTEST_SKIP() << "no X server";
    gTestDisplay = display;
    gPreviousHandler = XSetErrorHandler(&IgnoreTestErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    plugin = std::string(ORVEL_HAND_PLUGINS) + "/TovraEQ" + GetParam() + ".so";
    // The first band's knob and the second's, in the editor.
    knobY = GetParam() == "Dual" ? 275 : 356;
  }
  void TearDown() override {
    CloseAll();
    if (display == nullptr) return;
    XSync(display, False);
    XSetErrorHandler(gPreviousHandler);
    XCloseDisplay(display);
  }
  CEditorInWindow& Open(int x, int y) {
    editors.push_back(std::make_unique<CEditorInWindow>());
    EXPECT_TRUE(editors.back()->Open(display, plugin, x, y)) << editors.back()->effect.Error();
    return *editors.back();
  }
  // Every open editor's idle call, as a host makes them.
  void Idle() {
    for (auto& editor : editors) editor->effect.Dispatch(Vst::effEditIdle);
    usleep(1000);
  }
  CHand HandOver(CEditorInWindow& editor) {
    return CHand(display, editor.host, [this] { Idle(); });
  }
  // The hand over the editor, its window made the active one, the pointer resting at its bottom-left corner.
  CHand ActiveHand(CEditorInWindow& editor) {
    Activate(editor);
    CHand hand = HandOver(editor);
    hand.Warp(4, editor.height - 4);
    return hand;
  }
  void CloseAll() {
    for (auto& editor : editors) editor->Close(display);
    editors.clear();
  }
  // The build's factory skin.
  std::string SkinFile() const {
    return std::string(ORVEL_HAND_PLUGINS) + "/TovraEQ" + GetParam() + " data/Skins/default.xml";
  }
  // The window manager makes a window the active one; without one the server's focus says it.
  void Activate(CEditorInWindow& editor) {
    XSetInputFocus(display, editor.host, RevertToParent, CurrentTime);
    XSync(display, False);
    for (int i = 0; i < 20; ++i) Idle();
  }
  // The first viewable top-level that passes, 0 after tries idle calls (about 5 s by default).
  Window AwaitWindow(const std::function<bool(Window, const XWindowAttributes&)>& wanted, int tries = 2500) {
    for (int i = 0; i < tries; ++i) {
      Idle();
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      Window found = 0;
      if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned c = 0; c < count && found == 0; ++c) {
          XWindowAttributes attributes{};
          if (XGetWindowAttributes(display, children[c], &attributes) && attributes.map_state == IsViewable &&
              wanted(children[c], attributes))
            found = children[c];
        }
        if (children != nullptr) XFree(children);
      }
      if (found != 0) return found;
    }
    return 0;
  }
  Window AwaitTitled(const std::string& title, int tries = 2500) {
    return AwaitWindow(
        [&](Window window, const XWindowAttributes&) {
          char* name = nullptr;
          const bool same = XFetchName(display, window, &name) && name != nullptr && title == name;
          if (name != nullptr) XFree(name);
          return same;
        },
        tries);
  }
  Window AwaitMenu() {
    return AwaitWindow([](Window, const XWindowAttributes& attributes) { return attributes.override_redirect; });
  }
  // A window of the editor's come up: neither its host's nor a menu.
  Window AwaitEditorsWindow(const CEditorInWindow& editor, int tries = 2500) {
    return AwaitWindow(
        [&](Window shown, const XWindowAttributes& attributes) {
          return shown != editor.host && attributes.override_redirect == 0;
        },
        tries);
  }
  // Whether the window was unmapped or destroyed within 200 idle calls.
  bool AwaitGone(Window window) {
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
      Idle();
      XWindowAttributes now{};
      gone = !XGetWindowAttributes(display, window, &now) || now.map_state != IsViewable;
    }
    return gone;
  }
  // The hand picks the menu's item at itemY, from the menu's bottom when negative.
  void PickItem(Window menu, int itemY) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, menu, &attributes);
    CHand inMenu(display, menu, [this] { Idle(); });
    inMenu.Click(40, itemY >= 0 ? itemY : attributes.height + itemY, 3);
  }
  // "Save As..." picked from the presets menu (below "Factory Presets", a separator and "Load..."), and its dialog
  // given the keyboard, as a window manager does. Nothing is clicked in it.
  void OpenSaveAs(CHand& hand, Window& dialog) {
    hand.Click(PresetsButtonX(), 24, 5);
    const Window menu = AwaitMenu();
    ASSERT_NE(menu, 0u) << "the presets menu";
    PickItem(menu, 74);
    dialog = AwaitTitled("Save Preset As");
    ASSERT_NE(dialog, 0u);
    XSetInputFocus(display, dialog, RevertToParent, CurrentTime);
    hand.Rest(200);
  }
  // The host hides the editor's window ("unmap") or closes the editor ("close").
  void HideOrClose(CEditorInWindow& editor, const std::string& op) {
    if (op == "unmap") {
      XUnmapWindow(display, editor.host);
    } else {
      editor.effect.Dispatch(Vst::effEditClose);
    }
    XSync(display, False);
  }
  // Closed as a window manager's close button does.
  void SendDelete(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
  }
  void Type(CHand& hand, const std::vector<KeySym>& keys) {
    for (const KeySym key : keys) {
      XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
      XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
      hand.Rest(30);
    }
  }
  // The presets menu's button, by build.
  int PresetsButtonX() const { return GetParam() == "Dual" ? 580 : 560; }
  void Wheel(CHand& hand) {
    XTestFakeButtonEvent(display, 4, True, CurrentTime);
    XTestFakeButtonEvent(display, 4, False, CurrentTime);
    hand.Rest(100);
  }

  static constexpr int kFirstKnobX = 58, kSecondKnobX = 118;
  Display* display = nullptr;
  std::string plugin;
  int knobY = 0;
  std::vector<std::unique_ptr<CEditorInWindow>> editors;
};

}  // namespace
}  // namespace OrvelTest
