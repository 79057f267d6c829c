// Factory editors in host windows of their own, driven by XTest as a hand: the wheel over an editor whose window is
// not the active one moves the knob under the pointer; Save As takes the name typed into its dialog; an editor at the
// screen's bottom-right corner opens every window inside the screen, each named as the product.
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/editor-host/HandWindowsFixture.h"

namespace OrvelTest {
namespace {

TEST_P(HandWindowsTest, TheWheelOverAnInactiveEditorMovesTheKnobUnderThePointer) {
  const struct {
    const char* what;
    bool dragSecondKnobFirst;  // while its window was the active one: that knob had the focus
  } rows[] = {{"a knob never touched", false}, {"after a drag of the next knob", true}};
  for (const auto& row : rows) {
    CEditorInWindow& active = Open(0, 0);
    CEditorInWindow& other = Open(active.width + 20, 0);
    CHand hand = HandOver(other);
    hand.Warp(4, other.height - 4);
    if (row.dragSecondKnobFirst) {
      Activate(other);
      hand.Approach(kSecondKnobX, knobY, 5);
      hand.Rest(200);
      hand.Press();
      hand.Approach(kSecondKnobX, knobY - 10, 5);
      hand.Release();
      hand.Leave(4, other.height - 4);
    }
    Activate(active);
    const std::vector<std::string> activeBefore = active.Displays();
    const std::vector<std::string> otherBefore = other.Displays();
    hand.Approach(kFirstKnobX, knobY, 5);
    hand.Rest(300);
    Wheel(hand);
    const std::string band = GetParam() == "Dual" ? "120 Hz (1)" : "120 Hz";
    EXPECT_EQ(Moves(other, otherBefore), std::vector<std::string>{band + ": 0.00 -> 0.10"}) << row.what;
    EXPECT_TRUE(Moves(active, activeBefore).empty()) << row.what;
    // The keys stay with the active window: the wheel gave the other one no keyboard.
    const std::vector<std::string> otherAfterWheel = other.Displays();
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Up), True, CurrentTime);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Up), False, CurrentTime);
    hand.Rest(100);
    EXPECT_TRUE(Moves(other, otherAfterWheel).empty()) << row.what << ": a key";
    CloseAll();
  }
}

TEST_P(HandWindowsTest, SaveAsSavesUnderTheNameTypedIntoItsDialog) {
  CEditorInWindow& editor = Open(0, 0);
  CHand hand = ActiveHand(editor);
  Window dialog = 0;
  ASSERT_NO_FATAL_FAILURE(OpenSaveAs(hand, dialog));
  Type(hand, {XK_h, XK_a, XK_n, XK_d, XK_t, XK_y, XK_p, XK_e, XK_d, XK_Return});
  hand.Rest(500);
  const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
  const char* home = std::getenv("HOME");
  const std::filesystem::path below =
      documents != nullptr ? documents : std::string(home ? home : "/tmp") + "/Documents";
  std::vector<std::string> saved;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(below, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().filename() != "handtyped.preset") continue;
    saved.push_back(it->path().string());
  }
  for (const std::string& path : saved) std::filesystem::remove(path, error);
  EXPECT_EQ(saved.size(), 1u) << "handtyped.preset below " << below;
  EXPECT_EQ(AwaitTitled("Save Preset As", 1), 0u) << "the dialog closed";
}

TEST_P(HandWindowsTest, AnEditorAtTheScreensBottomRightOpensEveryWindowInsideTheScreen) {
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  const std::string skin = SkinFile();
  const auto presets = ActionButton(skin, "OpenPresetsMenu");
  const auto main = ActionButton(skin, "OpenMenu");
  const auto control = ActionButton(skin, "Show_dsp.input2_ControlSetup");
  ASSERT_GE(presets.first, 0);
  ASSERT_GE(main.first, 0);
  ASSERT_GE(control.first, 0);
  // Probed for its size first, then placed in the corner.
  int width = 0, height = 0;
  {
    CEditorInWindow probe;
    ASSERT_TRUE(probe.Open(display, plugin, 0, 0));
    width = probe.width;
    height = probe.height;
    probe.Close(display);
  }
  CEditorInWindow& editor = Open(screenWidth - width, screenHeight - height);
  CHand hand = ActiveHand(editor);
  hand.Rest(100);
  std::set<Window> known;
  AwaitWindow(
      [&](Window window, const XWindowAttributes&) {
        known.insert(window);
        return false;
      },
      1);
  // A window come since: menus (override-redirect) or windows, none already known.
  const auto awaitNew = [&](bool menu) {
    return AwaitWindow([&](Window window, const XWindowAttributes& attributes) {
      return known.count(window) == 0 && (attributes.override_redirect != 0) == menu;
    });
  };
  const auto title = [&](Window window) {
    char* name = nullptr;
    std::string text = XFetchName(display, window, &name) && name != nullptr ? name : "";
    if (name != nullptr) XFree(name);
    return text;
  };
  const auto inside = [&](Window window, const std::string& what) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    EXPECT_TRUE(x >= 0 && y >= 0 && x + attributes.width <= screenWidth && y + attributes.height <= screenHeight)
        << what << " at " << x << "," << y << ", " << attributes.width << "x" << attributes.height;
    // Task bars name it by its WM_CLASS: the product's.
    XClassHint hint{};
    std::string named;
    if (XGetClassHint(display, window, &hint)) named = std::string(hint.res_name) + "/" + hint.res_class;
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    std::string lower = "tovraeq" + GetParam();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(named, lower + "/TovraEQ" + GetParam()) << what;
  };
  // Closed as a window manager's close button does, and awaited gone.
  const auto close = [&](Window window) {
    SendDelete(window);
    AwaitWindow([&](Window shown, const XWindowAttributes&) { return shown != window; }, 1);
    for (int i = 0; i < 200; ++i) {
      bool gone = true;
      AwaitWindow(
          [&](Window shown, const XWindowAttributes&) {
            gone = gone && shown != window;
            return false;
          },
          1);
      if (gone) break;
    }
  };
  const struct {
    const char* what;
    std::pair<int, int> button;
    int itemY;  // of the item picked in the menu the button opens; from the menu's bottom when negative
  } rows[] = {
      {"Save Preset As", presets, 74}, {"Load Preset", presets, 50}, {"Set Preset Skin", main, 50},
      {"Preset Settings", main, 164},  {"About", main, -17},         {"a control's Settings", control, 89},
  };
  for (const auto& row : rows) {
    hand.Click(row.button.first, row.button.second, 5);
    const Window menu = awaitNew(true);
    ASSERT_NE(menu, 0u) << row.what << ": its menu";
    inside(menu, std::string(row.what) + ": the menu");
    PickItem(menu, row.itemY);
    const Window window = awaitNew(false);
    ASSERT_NE(window, 0u) << row.what;
    inside(window, std::string(row.what) + ": \"" + title(window) + "\"");
    close(window);
    hand.Leave(4, editor.height - 4);
  }
  // The fine-edit box of the first band's knob, opened by 'e' over it, the editor's window active again.
  Activate(editor);
  hand.Approach(kFirstKnobX, knobY, 5);
  hand.Rest(300);
  Type(hand, {XK_e});
  const Window fineEdit = awaitNew(false);
  ASSERT_NE(fineEdit, 0u) << "the fine-edit box";
  inside(fineEdit, "the fine-edit box \"" + title(fineEdit) + "\"");
  close(fineEdit);
}

INSTANTIATE_TEST_SUITE_P(Builds, HandWindowsTest, testing::ValuesIn(Builds()));

}  // namespace
}  // namespace OrvelTest
