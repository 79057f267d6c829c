// Factory editors' dialogs driven by XTest as a hand, each step checked on what moved or what was typed: the
// settings' scroll pane follows a drag of its thumb, pages on a press of its track and scrolls under the wheel; a
// value box takes Home, End, Shift and Ctrl with the arrows and the clipboard keys.
#include <X11/Xatom.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/editor-host/HandWindowsFixture.h"

namespace OrvelTest {
namespace {

class HandDesktopTest : public HandWindowsTest {
 protected:
  // The editor opened, the main menu's item at itemY picked, and the dialog whose title holds title awaited (0 when
  // a step fails, which it reports).
  Window OpenSettingsDialog(int itemY, const char* title) {
    const auto main = ActionButton(SkinFile(), "OpenMenu");
    if (main.first < 0) {
      ADD_FAILURE() << "the skin's menu button";
      return 0;
    }
    CEditorInWindow& editor = Open(0, 0);
    CHand hand = ActiveHand(editor);
    hand.Click(main.first, main.second, 5);
    const Window menu = AwaitMenu();
    if (menu == 0) {
      ADD_FAILURE() << "the main menu";
      return 0;
    }
    PickItem(menu, itemY);
    const Window dialog = AwaitWindow([&](Window window, const XWindowAttributes& attributes) {
      char* name = nullptr;
      const bool titled =
          XFetchName(display, window, &name) && name != nullptr && std::string(name).find(title) != std::string::npos;
      if (name != nullptr) XFree(name);
      return titled && !attributes.override_redirect;
    });
    if (dialog == 0) ADD_FAILURE() << "the dialog titled " << title;
    return dialog;
  }
};

// A window's pixels as the server holds them, RGB.
struct CShot {
  int width = 0, height = 0;
  std::vector<unsigned> pixels;
  unsigned At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

CShot Grab(Display* display, Window window) {
  CShot shot;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return shot;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) shot.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
  XDestroyImage(image);
  return shot;
}

// Where ORVEL_HAND_SHOTS names a folder, the picture goes there to be looked at.
void Keep(const CShot& shot, const std::string& name) {
  const char* folder = std::getenv("ORVEL_HAND_SHOTS");
  if (folder == nullptr || shot.width == 0) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, shot.width, shot.height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) reinterpret_cast<unsigned*>(data + y * stride)[x] = shot.At(x, y);
  cairo_surface_mark_dirty(surface);
  cairo_surface_write_to_png(surface, (std::string(folder) + "/" + name + ".png").c_str());
  cairo_surface_destroy(surface);
}

// The window's WM_TRANSIENT_FOR, 0 when it has none.
Window TransientFor(Display* display, Window window) {
  Window owner = 0;
  return XGetTransientForHint(display, window, &owner) ? owner : 0;
}

constexpr unsigned kThumb = 0x4A545F;  // the toolkit's scrollbar thumb
// In the main menu: "Global Settings...", the item under "Preset Settings...".
constexpr int kGlobalSettingsItemY = 186;
// In the global settings dialog's "Control Input" pane of the Dual build: the controller number column, the last row
// shown whole ("Analysis (1)") and the first row under the pane.
constexpr int kNumberFieldX = 265;
constexpr int kLastShownRowY = 533;
constexpr int kPaneBottom = 543;

// The vertical scrollbar thumb of a shot: the rightmost run of its colour, at least 8 pixels long, that five
// columns side by side share (a line of that colour is no thumb); x is the middle column.
struct CThumbSeen {
  int x = -1, top = -1, bottom = -1;
};
CThumbSeen FindThumb(const CShot& shot) {
  const auto run = [&](int x) {
    std::pair<int, int> longest{-1, -2};
    for (int y = 0; y < shot.height; ++y) {
      if (shot.At(x, y) != kThumb) continue;
      int end = y;
      while (end + 1 < shot.height && shot.At(x, end + 1) == kThumb) ++end;
      if (end - y > longest.second - longest.first) longest = {y, end};
      y = end;
    }
    return longest;
  };
  for (int x = shot.width - 1; x >= 4; --x) {
    const auto here = run(x);
    if (here.second - here.first < 8) continue;
    bool wide = true;
    for (int i = 1; i < 5 && wide; ++i) wide = run(x - i) == here;
    if (wide) return CThumbSeen{x - 2, here.first, here.second};
  }
  return CThumbSeen{};
}

// How far the content in the rows from top to bottom (columns 10 to right) moved up from before to after: the shift
// under which the most rows that hold anything but one colour are the same.
int ContentShift(const CShot& before, const CShot& after, int top, int bottom, int right) {
  // Rows as hashes, 0 for a row of one colour (it matches anywhere).
  const auto rows = [&](const CShot& shot) {
    std::vector<size_t> hashes;
    for (int y = top; y < bottom; ++y) {
      const auto first = shot.pixels.begin() + static_cast<long>(y) * shot.width + 10;
      const std::vector<unsigned> row(first, first + (right - 10));
      const bool plain = std::all_of(row.begin(), row.end(), [&](unsigned p) { return p == row.front(); });
      size_t hash = 1469598103934665603ull;
      for (unsigned p : row) hash = (hash ^ p) * 1099511628211ull;
      hashes.push_back(plain ? 0 : hash | 1);
    }
    return hashes;
  };
  const std::vector<size_t> from = rows(before), to = rows(after);
  const int count = bottom - top;
  int best = 0, bestMatches = -1;
  for (int shift = -(count - 1); shift < count; ++shift) {
    int matches = 0;
    for (int y = 0; y < count; ++y) {
      const int source = y + shift;
      if (source >= 0 && source < count && to[y] != 0 && to[y] == from[source]) ++matches;
    }
    if (matches > bestMatches) {
      bestMatches = matches;
      best = shift;
    }
  }
  return best;
}

TEST_P(HandDesktopTest, TheSettingsScrollPaneFollowsItsThumbPagesOnItsTrackAndScrollsUnderTheWheel) {
  const Window dialog = OpenSettingsDialog(164, "Current Preset Settings");  // "Preset Settings..."
  ASSERT_NE(dialog, 0u) << "the settings dialog";
  CHand inDialog(display, dialog, [this] { Idle(); });
  inDialog.Click(117, 17, 4);  // the "Control Input" tab
  inDialog.Rest(300);
  const CShot start = Grab(display, dialog);
  Keep(start, GetParam() + "-input-start");
  const CThumbSeen thumb = FindThumb(start);
  ASSERT_GE(thumb.x, 0) << "the pane's scrollbar shows";
  // The rows of the pane's content, left of its scrollbar, under the tab strip and above the pane's foot.
  const int top = 30, bottom = thumb.bottom - 10, right = thumb.x - 10;

  // The thumb taken and drawn down 5 pixels in steps: it follows the pointer, and the content moves up.
  inDialog.Approach(thumb.x, thumb.top + 20, 4);
  inDialog.Rest(100);
  inDialog.Press();
  inDialog.Approach(thumb.x, thumb.top + 25, 5);
  inDialog.Release();
  inDialog.Rest(200);
  const CShot dragged = Grab(display, dialog);
  Keep(dragged, GetParam() + "-input-dragged");
  EXPECT_NEAR(FindThumb(dragged).top, thumb.top + 5, 1) << "the thumb follows the pointer";
  const int draggedShift = ContentShift(start, dragged, top, bottom, right);
  EXPECT_GT(draggedShift, 0) << "the content moved up";

  // Back to the top, then a press on the track below the thumb: a page, here the whole way to the end.
  inDialog.Approach(thumb.x, thumb.top + 25, 2);
  inDialog.Press();
  inDialog.Approach(thumb.x, thumb.top - 200, 5);
  inDialog.Release();
  inDialog.Rest(200);
  const CShot back = Grab(display, dialog);
  EXPECT_EQ(FindThumb(back).top, thumb.top);
  EXPECT_EQ(ContentShift(start, back, top, bottom, right), 0);
  inDialog.Click(thumb.x, thumb.bottom + 3, 2);
  inDialog.Rest(200);
  const CShot paged = Grab(display, dialog);
  Keep(paged, GetParam() + "-input-paged");
  const CThumbSeen paging = FindThumb(paged);
  EXPECT_GT(paging.top, thumb.top) << "the thumb went down the track";
  // A page is the pane's height less a line: past what one shot shows unless the content ends sooner.
  EXPECT_NE(paged.pixels, back.pixels) << "the content moved";

  // The wheel turned up once over the content's text, then over a field in it: a line (20 pixels) back towards
  // the top each time, or what is left of the way there.
  const struct {
    const char* what;
    int x, y;
  } overs[] = {{"a parameter's name", 40, 300}, {"a channel field", 211, 300}};
  for (const auto& over : overs) {
    inDialog.Approach(over.x, over.y, 5);
    inDialog.Rest(100);
    const CShot before = Grab(display, dialog);
    Wheel(inDialog);
    const CShot wheeled = Grab(display, dialog);
    Keep(wheeled, GetParam() + "-input-wheel");
    const int moved = ContentShift(before, wheeled, top, bottom, right);
    if (FindThumb(wheeled).top > thumb.top) {
      EXPECT_EQ(moved, -20) << over.what;
    } else {
      EXPECT_TRUE(moved < 0 && moved >= -20) << over.what << ": " << moved;
    }
    inDialog.Click(thumb.x, thumb.bottom + 3, 2);
  }
}

constexpr unsigned kFocusRing = 0x3FC6CF;  // the toolkit's accent, round the field that has the keyboard

// The first and last rows from top to bottom (columns 10 to right) with a run of the focus ring's colour at least ten
// pixels long (a field's top or bottom edge); {-1, -1} when none shows there.
std::pair<int, int> RingRows(const CShot& shot, int top, int bottom, int right) {
  std::pair<int, int> rows{-1, -1};
  for (int y = top; y < bottom; ++y) {
    int run = 0, longest = 0;
    for (int x = 10; x < right; ++x) longest = std::max(longest, run = shot.At(x, y) == kFocusRing ? run + 1 : 0);
    if (longest < 10) continue;
    if (rows.first < 0) rows.first = y;
    rows.second = y;
  }
  return rows;
}

TEST_P(HandDesktopTest, TabPastTheLastShownRowOfTheSettingsScrollPaneScrollsTheFocusedFieldIntoView) {
  const Window dialog = OpenSettingsDialog(kGlobalSettingsItemY, "Global Settings");
  ASSERT_NE(dialog, 0u) << "the global settings dialog";
  XSetInputFocus(display, dialog, RevertToParent, CurrentTime);
  CHand inDialog(display, dialog, [this] { Idle(); });
  inDialog.Click(117, 17, 4);  // the "Control Input" tab
  inDialog.Rest(300);
  const CShot start = Grab(display, dialog);
  Keep(start, GetParam() + "-tab-start");
  const CThumbSeen thumb = FindThumb(start);
  // The other builds have fewer parameters: every row shows, and there is nothing to scroll.
  if (GetParam() != "Dual") GTEST_SKIP() << "every row shows";
  ASSERT_GE(thumb.x, 0) << "the pane's scrollbar shows";
  const int top = 30, bottom = kPaneBottom, right = thumb.x - 10;

  // The controller number field of the last row the pane shows whole, clicked: the ring goes round it.
  inDialog.Click(kNumberFieldX, kLastShownRowY, 5);
  inDialog.Rest(200);
  const CShot clicked = Grab(display, dialog);
  Keep(clicked, GetParam() + "-tab-clicked");
  const std::pair<int, int> ring = RingRows(clicked, top, bottom, right);
  ASSERT_GE(ring.first, 0) << "the clicked field has the keyboard";
  EXPECT_EQ(ContentShift(start, clicked, top, bottom, right), 0) << "a field shown whole needs no scroll";

  // Ten times Tab walks rows below what the pane showed; then 7 is typed into the field that has the keyboard.
  std::vector<KeySym> tabs(10, XK_Tab);
  Type(inDialog, tabs);
  Type(inDialog, {XK_7});
  inDialog.Rest(300);
  const CShot tabbed = Grab(display, dialog);
  Keep(tabbed, GetParam() + "-tab-tabbed");
  EXPECT_GT(FindThumb(tabbed).top, thumb.top) << "the thumb went down the track";
  EXPECT_GT(ContentShift(clicked, tabbed, top, bottom, right), 0) << "the content moved up";
  const std::pair<int, int> followed = RingRows(tabbed, top, bottom, right);
  EXPECT_GE(followed.first, top) << "the focused field is in view, not under the pane's edge";
  EXPECT_EQ(followed.second - followed.first, ring.second - ring.first) << "whole: both edges of its ring show";
  EXPECT_NE(tabbed.pixels, clicked.pixels);
}

TEST_P(HandDesktopTest, AValueBoxTakesTheKeysOfADesktopTextField) {
  // Each row clicks into the first band's value box (the click selects its text), types, and ends with Return; the
  // band then shows what the keys made of the text.
  const KeySym shift = XK_Shift_L, control = XK_Control_L;
  using Keys = std::vector<std::pair<KeySym, std::vector<KeySym>>>;
  const struct {
    const char* what;
    Keys keys;
    const char* shown;
  } rows[] = {
      {"Home then End",
       {{XK_5, {}}, {XK_Home, {}}, {XK_minus, {}}, {XK_End, {}}, {XK_period, {}}, {XK_5, {}}},
       "-5.50"},
      {"Shift+Home selects what was typed", {{XK_7, {}}, {XK_7, {}}, {XK_Home, {shift}}, {XK_2, {}}}, "2.00"},
      {"Shift+Left selects a character", {{XK_3, {}}, {XK_9, {}}, {XK_Left, {shift}}, {XK_1, {}}}, "31.00"},
      {"Ctrl+Left goes to the number's start",
       {{XK_1, {}}, {XK_2, {}}, {XK_Left, {control}}, {XK_minus, {}}},
       "-12.00"},
      {"Ctrl+A, then Ctrl+C and Ctrl+V",
       {{XK_1, {}}, {XK_a, {control}}, {XK_c, {control}}, {XK_End, {}}, {XK_v, {control}}},
       "11.00"},
  };
  const int boxY = GetParam() == "Dual" ? 306 : 399;
  const std::string band = GetParam() == "Dual" ? "120 Hz (1)" : "120 Hz";
  CEditorInWindow& editor = Open(0, 0);
  CHand hand = ActiveHand(editor);
  int index = -1;
  for (int32_t i = 0; i < editor.effect.Effect()->numParams; ++i)
    if (editor.effect.ParamName(i) == band) index = i;
  ASSERT_GE(index, 0);
  for (const auto& row : rows) {
    hand.Click(kFirstKnobX, boxY, 5);
    hand.Rest(100);
    for (const auto& [key, modifiers] : row.keys) {
      for (KeySym m : modifiers) XTestFakeKeyEvent(display, XKeysymToKeycode(display, m), True, CurrentTime);
      XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
      XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
      for (KeySym m : modifiers) XTestFakeKeyEvent(display, XKeysymToKeycode(display, m), False, CurrentTime);
      hand.Rest(40);
    }
    Type(hand, {XK_Return});
    hand.Rest(100);
    EXPECT_EQ(editor.effect.ParamDisplay(index), row.shown) << row.what;
    hand.Leave(4, editor.height - 4);
  }
}

TEST_P(HandDesktopTest, TheEditorsWindowsAreTransientForTheHostAndCloseWhenTheHostHidesOrClosesTheEditor) {
  const std::string skin = SkinFile();
  const auto presets = ActionButton(skin, "OpenPresetsMenu");
  const auto main = ActionButton(skin, "OpenMenu");
  const auto control = ActionButton(skin, "Show_dsp.input2_ControlSetup");
  ASSERT_GE(presets.first, 0);
  ASSERT_GE(main.first, 0);
  ASSERT_GE(control.first, 0);
  const struct {
    const char* what;
    std::pair<int, int> button;
    int itemY;  // of the item picked in the menu the button opens; from the menu's bottom when negative
  } windows[] = {{"Load Preset", presets, 50},
                 {"Save Preset As", presets, 74},
                 {"Preset Settings", main, 164},
                 {"About", main, -17},
                 {"a control's Settings", control, 89}};
  for (const char* op : {"unmap", "close"}) {
    for (const auto& row : windows) {
      const std::string what = std::string(row.what) + ", then " + op;
      CEditorInWindow& editor = Open(0, 0);
      CHand hand = ActiveHand(editor);
      const std::vector<std::string> before = editor.Displays();
      hand.Click(row.button.first, row.button.second, 5);
      const Window menu = AwaitMenu();
      ASSERT_NE(menu, 0u) << what << ": its menu";
      PickItem(menu, row.itemY);
      const Window window = AwaitEditorsWindow(editor);
      ASSERT_NE(window, 0u) << what;
      EXPECT_EQ(TransientFor(display, window), editor.host) << what << ": transient for the host's window";
      HideOrClose(editor, op);
      EXPECT_TRUE(AwaitGone(window)) << what << ": the window went with the editor";
      EXPECT_EQ(AwaitEditorsWindow(editor, 20), 0u) << what << ": nothing of the editor's left on screen";
      EXPECT_TRUE(Moves(editor, before).empty()) << what << ": nothing applied";
      CloseAll();
    }
  }
}

TEST_P(HandDesktopTest, SaveAsIntoAFolderThatDoesNotExistSaysSo) {
  CEditorInWindow& editor = Open(0, 0);
  CHand hand = ActiveHand(editor);
  Window dialog = 0;
  ASSERT_NO_FATAL_FAILURE(OpenSaveAs(hand, dialog));
  Type(hand, {XK_K, XK_i, XK_c, XK_k, XK_slash, XK_S, XK_n, XK_a, XK_r, XK_e, XK_Return});
  const Window box = AwaitTitled("Cannot Save");
  ASSERT_NE(box, 0u) << "a box says why nothing was saved";
  EXPECT_EQ(TransientFor(display, box), dialog) << "over the dialog it answers";
  Keep(Grab(display, box), GetParam() + "-cannot-save");
  XSetInputFocus(display, box, RevertToParent, CurrentTime);
  hand.Rest(100);
  Type(hand, {XK_Return});
  EXPECT_EQ(AwaitTitled("Cannot Save", 50), 0u) << "Return dismissed the box";
  EXPECT_NE(AwaitTitled("Save Preset As", 50), 0u) << "the dialog stays for another name";
  XSetInputFocus(display, dialog, RevertToParent, CurrentTime);
  hand.Rest(100);
  Type(hand, {XK_Escape});
  EXPECT_EQ(AwaitTitled("Save Preset As", 50), 0u);
}

TEST_P(HandDesktopTest, AnEditorLowOnTheScreenOpensItsWindowsWithRoomForTheirFrames) {
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  const std::string skin = SkinFile();
  const auto control = ActionButton(skin, "Show_dsp.input2_ControlSetup");
  const auto main = ActionButton(skin, "OpenMenu");
  ASSERT_GE(control.first, 0);
  // A window manager runs (it has not told the extents of a new window yet) and keeps 40 pixels at the bottom.
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom workArea = XInternAtom(display, "_NET_WORKAREA", False);
  const long self = static_cast<long>(root);
  const long area[4] = {0, 0, screenWidth, screenHeight - 40};
  XChangeProperty(display, root, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&self),
                  1);
  XChangeProperty(display, root, workArea, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(area), 4);
  XSync(display, False);
  int height = 0;
  {
    CEditorInWindow probe;
    ASSERT_TRUE(probe.Open(display, plugin, 0, 0));
    height = probe.height;
    probe.Close(display);
  }
  CEditorInWindow& editor = Open(0, screenHeight - 40 - height);
  CHand hand = ActiveHand(editor);
  const struct {
    const char* what;
    std::pair<int, int> button;
    int itemY;
  } rows[] = {{"a control's Settings", control, 89}, {"Preset Settings", main, 164}};
  for (const auto& row : rows) {
    hand.Click(row.button.first, row.button.second, 5);
    const Window menu = AwaitMenu();
    ASSERT_NE(menu, 0u) << row.what << ": its menu";
    PickItem(menu, row.itemY);
    const Window window = AwaitEditorsWindow(editor);
    ASSERT_NE(window, 0u) << row.what;
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    // Its frame's title bar above it and its border below it stay inside the work area too.
    EXPECT_LE(y + attributes.height, screenHeight - 40 - 4) << row.what << " at " << x << "," << y;
    EXPECT_GE(y, 20) << row.what;
    EXPECT_LE(x + attributes.width, screenWidth) << row.what;
    SendDelete(window);
    for (int i = 0; i < 100; ++i) Idle();
    hand.Leave(4, editor.height - 4);
  }
  XDeleteProperty(display, root, check);
  XDeleteProperty(display, root, workArea);
  XSync(display, False);
}

TEST_P(HandDesktopTest, TheFineEditBoxsFrameHasItsTopLeftAtTheKnobSoItsTitleBarCoversNothingAbove) {
  // Where the knob's picture starts, in the editor: the box opened by 'e' over it goes there.
  const int knobX = GetParam() == "Dual" ? 39 : 36, knobY = GetParam() == "Dual" ? 256 : 334;
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const struct {
    const char* what;
    bool manager;
    int fromY, toY;  // how far below the knob's top the box itself starts
  } rows[] = {{"no window manager: no frame", false, 0, 0}, {"under a window manager: a title bar", true, 16, 48}};
  for (const auto& row : rows) {
    if (row.manager) {
      const long self = static_cast<long>(root);
      XChangeProperty(display, root, check, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&self), 1);
      XSync(display, False);
    }
    CEditorInWindow& editor = Open(0, 0);
    CHand hand = ActiveHand(editor);
    hand.Approach(kFirstKnobX, knobY + 20, 5);
    hand.Rest(300);
    Type(hand, {XK_e});
    const Window box = AwaitEditorsWindow(editor);
    ASSERT_NE(box, 0u) << row.what;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, box, editor.host, 0, 0, &x, &y, &child);
    EXPECT_GE(y - knobY, row.fromY) << row.what;
    EXPECT_LE(y - knobY, row.toY) << row.what;
    EXPECT_GE(x - knobX, 0) << row.what;
    EXPECT_LE(x - knobX, row.manager ? 16 : 0) << row.what;
    Type(hand, {XK_Escape});
    CloseAll();
    XDeleteProperty(display, root, check);
    XSync(display, False);
  }
}

TEST_P(HandDesktopTest, TheAboutBoxTakesTheKeyboardAndReturnOrEscapeClosesIt) {
  const std::string skin = SkinFile();
  const auto main = ActionButton(skin, "OpenMenu");
  ASSERT_GE(main.first, 0);
  for (const KeySym key : {XK_Return, XK_Escape}) {
    const std::string what = XKeysymToString(key);
    CEditorInWindow& editor = Open(0, 0);
    CHand hand = ActiveHand(editor);
    hand.Click(main.first, main.second, 5);
    const Window menu = AwaitMenu();
    ASSERT_NE(menu, 0u) << what;
    PickItem(menu, -17);  // "About"
    const Window about = AwaitEditorsWindow(editor);
    ASSERT_NE(about, 0u) << what;
    // Nobody gives it the keyboard here (no window manager runs): it takes it itself.
    Window focus = 0;
    int revert = 0;
    for (int i = 0; i < 200 && focus != about; ++i) {
      Idle();
      XGetInputFocus(display, &focus, &revert);
    }
    EXPECT_EQ(focus, about) << what << ": the box has the keyboard";
    Type(hand, {key});
    EXPECT_TRUE(AwaitGone(about)) << what << " closed the box";
    CloseAll();
  }
}

TEST_P(HandDesktopTest, AFineEditBoxWithTypedTextIsCancelledWhenTheHostHidesOrClosesTheEditor) {
  const int knobY = GetParam() == "Dual" ? 256 : 334;
  for (const char* op : {"unmap", "close"}) {
    CEditorInWindow& editor = Open(0, 0);
    CHand hand = ActiveHand(editor);
    const std::vector<std::string> before = editor.Displays();
    hand.Approach(kFirstKnobX, knobY + 20, 5);
    hand.Rest(300);
    Type(hand, {XK_e});
    const Window box = AwaitEditorsWindow(editor);
    ASSERT_NE(box, 0u) << op;
    XSetInputFocus(display, box, RevertToParent, CurrentTime);
    hand.Rest(100);
    Type(hand, {XK_1, XK_2});
    HideOrClose(editor, op);
    EXPECT_TRUE(AwaitGone(box)) << op << ": the box went with the editor";
    EXPECT_TRUE(Moves(editor, before).empty()) << op << ": what was typed is not applied";
    CloseAll();
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, HandDesktopTest, testing::ValuesIn(Builds()));

}  // namespace
}  // namespace OrvelTest
