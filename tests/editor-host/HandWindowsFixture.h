#pragma once
// A factory editor opened in a host window of its own at a place on the screen, and a fixture that drives editors
// so by XTest as a hand: idle calls as a host makes them, windows awaited by title or kind, keys typed, the wheel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/editor-host/Hand.h"
#include "tests/support/SkinDefinitions.h"
#include "tools/vst-render/HostedEffect.h"

namespace OrvelTest {
namespace {

// One plug-in with its editor open in a host window at x, y of the screen.
struct CEditorInWindow {
  VstRender::HostedEffect effect;
  Window host = 0;
  int width = 0, height = 0;

  bool Open(Display* display, const std::string& plugin, int x, int y) {
    if (!effect.Load(plugin)) return false;
    effect.Open(44100.0, 256);
    effect.Resume();
    Vst::ERect* rect = nullptr;
    effect.Dispatch(Vst::effEditGetRect, 0, 0, &rect);
    if (rect == nullptr) return false;
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    host = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(display, host);
    XSync(display, False);
    return effect.Dispatch(Vst::effEditOpen, 0, 0, reinterpret_cast<void*>(host)) != 0;
  }
  void Close(Display* display) {
    if (effect.IsLoaded()) effect.Dispatch(Vst::effEditClose);
    if (host != 0) XDestroyWindow(display, host);
    host = 0;
  }
  std::vector<std::string> Displays() {
    std::vector<std::string> shown;
    for (int32_t i = 0; i < effect.Effect()->numParams; ++i) shown.push_back(effect.ParamDisplay(i));
    return shown;
  }
};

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
  // Its own attributes come first, then those of the definitions it stands on.
  for (const OrvelTest::CSkinElement& element : OrvelTest::ResolvedSkinElements(text.str())) {
    if (element.name != "IMAGE_ACTION_BUTTON") continue;
    if (element.attributes.find("action=\"" + action + "\"") == std::string::npos) continue;
    const auto number = [&](const char* name) {
      std::smatch value;
      return std::regex_search(element.attributes, value, std::regex(std::string("\\b") + name + "=\"([0-9]+)\""))
                 ? std::stoi(value[1].str())
                 : -1;
    };
    return {number("h_position") + 6, number("v_position") + 6};
  }
  return {-1, -1};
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
    for (auto& editor : editors) editor->Close(display);
    editors.clear();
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

// The builds made with this tree, as "Stereo,Mono,Dual".
std::vector<std::string> Builds() {
  std::vector<std::string> names;
  std::stringstream list(ORVEL_HAND_BUILDS);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

}  // namespace
}  // namespace OrvelTest
