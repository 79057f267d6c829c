// Each build's factory editor, opened in a host window as a Linux host opens it and driven by XTest the way a hand
// moves: every switch and action button of the skin answers each gesture once, and stays drawn before, under and
// after the pointer. The controls come from the skin itself, their looks from its art.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor-host/Hand.h"
#include "tests/editor-host/HandSupport.h"
#include "tests/support/SkinDefinitions.h"

namespace OrvelTest {
namespace {

// The looks a control's art comes in, by the suffix of its picture.
const char* const kLooks[] = {"", "_hover", "_pushed", "_focus", "_disabled"};
constexpr int kNormal = 0, kHover = 1, kFocus = 3, kDisabled = 4;

struct CArt {
  int width = 0, height = 0;  // of one frame
  // Per look, per frame: the RGB of each pixel, row by row.
  std::vector<std::vector<std::vector<unsigned>>> frames;
};

struct CControl {
  std::string element, binding;  // the element and its param_id or action
  int x = 0, y = 0;
  std::shared_ptr<CArt> art;
  // A segment of a two-word switch (loop off) selects its own word: the first position when reversed, else the last.
  bool segment = false, reversed = false;
  int index = -1;  // of the parameter among the plug-in's
  float Word() const { return reversed ? 0.0f : 1.0f; }
  int CentreX() const { return x + art->width / 2; }
  int CentreY() const { return y + art->height / 2; }
};

std::string Attribute(const std::string& element, const char* name) {
  const std::regex pattern(std::string("\\b") + name + "=\"([^\"]*)\"");
  std::smatch match;
  return std::regex_search(element, match, pattern) ? match[1].str() : std::string();
}

std::shared_ptr<CArt> LoadArt(const std::string& folder, const std::string& image, int framesCount) {
  auto art = std::make_shared<CArt>();
  const std::string base = image.substr(0, image.size() - 4);
  for (const char* look : kLooks) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png((folder + "/" + base + look + ".png").c_str());
    std::vector<std::vector<unsigned>> frames;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface) / framesCount;
      const int stride = cairo_image_surface_get_stride(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      art->width = w;
      art->height = h;
      for (int f = 0; f < framesCount; ++f) {
        std::vector<unsigned> pixels;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            pixels.push_back(reinterpret_cast<const unsigned*>(data + (f * h + y) * stride)[x] & 0xFFFFFFu);
        frames.push_back(std::move(pixels));
      }
    }
    cairo_surface_destroy(surface);
    art->frames.push_back(std::move(frames));
  }
  return art;
}

// The switches and action buttons of a skin, with their art.
std::vector<CControl> ReadControls(const std::string& skinFolder) {
  std::ifstream file(skinFolder + "/default.xml");
  std::stringstream text;
  text << file.rdbuf();
  std::vector<CControl> controls;
  for (const CSkinElement& element : ResolvedSkinElements(text.str())) {
    if (element.name != "IMAGE_PARAM_BUTTON" && element.name != "IMAGE_ACTION_BUTTON") continue;
    const std::string& body = element.attributes;
    CControl control;
    control.element = element.name;
    const bool param = control.element == "IMAGE_PARAM_BUTTON";
    control.binding = Attribute(body, param ? "param_id" : "action");
    control.x = static_cast<int>(std::strtol(Attribute(body, "h_position").c_str(), nullptr, 10));
    control.y = static_cast<int>(std::strtol(Attribute(body, "v_position").c_str(), nullptr, 10));
    control.art = LoadArt(skinFolder, Attribute(body, "image"), param ? 2 : 1);
    control.segment = Attribute(body, "loop") == "false";
    control.reversed = Attribute(body, "reverse") == "true";
    if (param) control.index = static_cast<int>(std::strtol(control.binding.c_str() + 9, nullptr, 10));  // dsp.inputN
    controls.push_back(control);
  }
  return controls;
}

// Closes the pop-up menus the editor opens, with Escape from a connection of its own, and counts them.
class CMenuCloser {
 public:
  CMenuCloser() {
    mDisplay = XOpenDisplay(nullptr);
    if (mDisplay == nullptr) return;
    // A menu may go between two requests: errors on this connection are nobody's, the others go on as before.
    sCloserDisplay = mDisplay;
    sPrevious = XSetErrorHandler(&IgnoreOwnErrors);
    mSeen = ShownMenus(mDisplay);
    mThread = std::thread([this] { Run(); });
  }
  ~CMenuCloser() {
    mRunning = false;
    if (mThread.joinable()) mThread.join();
    if (mDisplay == nullptr) return;
    XSync(mDisplay, False);
    XSetErrorHandler(sPrevious);
    XCloseDisplay(mDisplay);
  }
  int Opened() const { return mOpened; }

 private:
  static int IgnoreOwnErrors(Display* display, XErrorEvent* error) {
    if (display == sCloserDisplay || sPrevious == nullptr) return 0;
    return sPrevious(display, error);
  }
  static inline std::atomic<Display*> sCloserDisplay{nullptr};
  static inline XErrorHandler sPrevious = nullptr;

  void Run() {
    while (mRunning) {
      const std::set<Window> shown = ShownMenus(mDisplay);
      for (const Window window : shown)
        if (mSeen.count(window) == 0) ++mOpened;
      if (!shown.empty()) {
        usleep(60000);
        const KeyCode escape = XKeysymToKeycode(mDisplay, XK_Escape);
        XTestFakeKeyEvent(mDisplay, escape, True, CurrentTime);
        XTestFakeKeyEvent(mDisplay, escape, False, CurrentTime);
        XSync(mDisplay, False);
      }
      mSeen = shown;
      usleep(10000);
    }
  }

  Display* mDisplay = nullptr;
  std::set<Window> mSeen;
  std::atomic<int> mOpened{0};
  std::atomic<bool> mRunning{true};
  std::thread mThread;
};

// The editor of the build named, opened as a host opens it.
class HandTest : public testing::TestWithParam<std::string>, protected CEditorInWindow {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) GTEST_SKIP() << "no X server";
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    const std::string name = "TovraEQ" + GetParam();
    const std::string plugin = std::string(ORVEL_HAND_PLUGINS) + "/" + name + ".so";
    ASSERT_TRUE(Open(display, plugin, 0, 0)) << effect.Error();
    hand = std::make_unique<CHand>(display, host, [this] {
      effect.Dispatch(Vst::effEditIdle);
      usleep(1000);
    });
    hand->Warp(kAwayX, height - 4);
    hand->Rest(100);
    controls = ReadControls(std::string(ORVEL_HAND_PLUGINS) + "/" + name + " data/Skins");
    ASSERT_FALSE(controls.empty());
    effect.TakeEditCalls();
  }
  void TearDown() override {
    Close(display);
    if (display != nullptr) XCloseDisplay(display);
  }

  std::vector<float> Params() {
    std::vector<float> values;
    for (int32_t i = 0; i < effect.Effect()->numParams; ++i)
      values.push_back(effect.Effect()->getParameter(effect.Effect(), i));
    return values;
  }
  static int Changed(const std::vector<float>& before, const std::vector<float>& after) {
    int changed = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) changed += before[i] != after[i] ? 1 : 0;
    return changed;
  }
  // Begin-edit and end-edit calls since the last count.
  std::pair<int, int> Brackets() {
    int begins = 0, ends = 0;
    for (const auto& call : effect.TakeEditCalls()) {
      begins += call.opcode == Vst::audioMasterBeginEdit ? 1 : 0;
      ends += call.opcode == Vst::audioMasterEndEdit ? 1 : 0;
    }
    return {begins, ends};
  }
  // The look the control shows on the screen now (index into kLooks), or -1 when it shows none of its pictures.
  int LookOnScreen(const CControl& c) {
    const CArt& art = *c.art;
    XImage* image = XGetImage(display, host, c.x, c.y, static_cast<unsigned>(art.width),
                              static_cast<unsigned>(art.height), AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    int best = -1;
    // Inside the rounded frame every picture is opaque: the screen shows its pixels as they are.
    constexpr int kInset = 3;
    for (size_t look = 0; look < art.frames.size() && best < 0; ++look) {
      for (const auto& frame : art.frames[look]) {
        int off = 0, all = 0;
        for (int y = kInset; y < art.height - kInset; ++y) {
          for (int x = kInset; x < art.width - kInset; ++x) {
            const unsigned a = frame[static_cast<size_t>(y) * static_cast<size_t>(art.width) + static_cast<size_t>(x)];
            const unsigned b = static_cast<unsigned>(XGetPixel(image, x, y)) & 0xFFFFFFu;
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8)
              worst = std::max(worst,
                               std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
            off += worst > 12 ? 1 : 0;
            ++all;
          }
        }
        if (off * 50 <= all) best = static_cast<int>(look);
      }
    }
    XDestroyImage(image);
    return best;
  }
  void Away() { hand->Leave(kAwayX, height - 4); }

  // Far from every control: the panel's lower left corner.
  static constexpr int kAwayX = 4;
  Display* display = nullptr;
  std::unique_ptr<CHand> hand;
  std::vector<CControl> controls;
};

// How the hand comes to the control and presses it.
enum class EGesture { kFiveStepsAndRest, kWarpAndPress, kOneInside, kTwoInside, kThreeInside };
const char* const kGestureNames[] = {"5 steps, rest, press", "warp and press", "1 motion inside", "2 motions inside",
                                     "3 motions inside"};

void Perform(CHand& hand, const CControl& c, EGesture gesture) {
  switch (gesture) {
    case EGesture::kFiveStepsAndRest:
      hand.Approach(c.CentreX(), c.CentreY(), 5);
      hand.Rest(300);
      hand.Press();
      break;
    case EGesture::kWarpAndPress:
      hand.WarpAndPress(c.CentreX(), c.CentreY());
      break;
    default: {
      // From just above the control, straight down: only the last steps motion events fall inside it.
      const int steps = static_cast<int>(gesture) - static_cast<int>(EGesture::kOneInside) + 1;
      hand.Warp(c.CentreX(), c.y - 4);
      hand.Approach(c.CentreX(), c.y - 4 + 6 * steps + 2, steps);
      hand.Press();
    }
  }
  hand.Release();
}

TEST_P(HandTest, EverySwitchAnswersOnceWithOneGesturePerPress) {
  for (const CControl& c : controls) {
    if (c.element != "IMAGE_PARAM_BUTTON") continue;
    for (const EGesture gesture : {EGesture::kFiveStepsAndRest, EGesture::kWarpAndPress, EGesture::kOneInside,
                                   EGesture::kTwoInside, EGesture::kThreeInside}) {
      const std::string what = c.binding + ", " + kGestureNames[static_cast<int>(gesture)];
      const std::vector<float> before = Params();
      Brackets();
      Perform(*hand, c, gesture);
      hand->Rest(20);
      // A segment whose word is lit stays as it is.
      const bool lit = c.segment && before[static_cast<size_t>(c.index)] == c.Word();
      EXPECT_EQ(Changed(before, Params()), lit ? 0 : 1) << what;
      if (c.segment) {
        EXPECT_EQ(Params()[static_cast<size_t>(c.index)], c.Word()) << what << ": its word";
      }
      EXPECT_EQ(Brackets(), std::make_pair(1, 1)) << what << ": begin-edit, end-edit";
      EXPECT_GE(LookOnScreen(c), 0) << what << ": drawn under the pointer";
      Away();
      EXPECT_GE(LookOnScreen(c), 0) << what << ": drawn after the pointer left";
    }
  }
}

TEST_P(HandTest, ASwitchClickedTwiceAnswersEachClickAndIsDrawnAllAlong) {
  for (const CControl& c : controls) {
    if (c.element != "IMAGE_PARAM_BUTTON") continue;
    const std::vector<float> start = Params();
    Brackets();
    for (int click = 1; click <= 2; ++click) {
      const std::string what = c.binding + ", click " + std::to_string(click);
      hand->Click(c.CentreX(), c.CentreY(), 3);
      hand->Rest(20);
      // A switch toggles there and back; a segment selects its word once and keeps it.
      const bool lit = c.segment && start[static_cast<size_t>(c.index)] == c.Word();
      EXPECT_EQ(Changed(start, Params()), c.segment ? (lit ? 0 : 1) : (click == 1 ? 1 : 0)) << what;
      EXPECT_EQ(LookOnScreen(c), kHover) << what << ": hovered";
      Away();
      const int look = LookOnScreen(c);
      EXPECT_TRUE(look == kNormal || look == kFocus) << what << ": after leaving, look " << look;
    }
    EXPECT_EQ(Brackets(), std::make_pair(2, 2)) << c.binding;
  }
}

TEST_P(HandTest, EveryControlStaysDrawnWhileHoveredAndAfterTheHandLeaves) {
  // A click on the graph first: from then on the editor has the keyboard, and hovering a button focuses it.
  hand->Click(width / 3, 120, 3);
  Away();
  for (const CControl& c : controls) {
    // Undo and Redo without a step to take are disabled, and look it whatever the pointer does.
    const bool disabled = LookOnScreen(c) == kDisabled;
    hand->Approach(c.CentreX(), c.CentreY(), 5);
    hand->Rest(300);
    EXPECT_EQ(LookOnScreen(c), disabled ? kDisabled : kHover) << c.binding << ": hovered";
    Away();
    const int look = LookOnScreen(c);
    EXPECT_TRUE(disabled ? look == kDisabled : look == kNormal || look == kFocus)
        << c.binding << ": after leaving, look " << look;
  }
}

TEST_P(HandTest, EveryActionButtonRunsItsActionOncePerGesture) {
  const CControl* bypass = nullptr;
  for (const CControl& c : controls)
    if (c.binding == "dsp.input0") bypass = &c;
  ASSERT_NE(bypass, nullptr);
  for (const CControl& c : controls) {
    if (c.element != "IMAGE_ACTION_BUTTON") continue;
    for (const EGesture gesture : {EGesture::kFiveStepsAndRest, EGesture::kWarpAndPress}) {
      const std::string what = c.binding + ", " + kGestureNames[static_cast<int>(gesture)];
      // Undo and Redo need a step to take back or again: a click on Bypass, and for Redo its undo.
      std::vector<float> before = Params();
      if (c.binding == "Undo" || c.binding == "Redo") {
        hand->Click(bypass->CentreX(), bypass->CentreY(), 3);
        Away();
      }
      // Previous needs a preset after the first.
      if (c.binding == "PreviousPreset") {
        for (const CControl& next : controls)
          if (next.binding == "NextPreset") hand->Click(next.CentreX(), next.CentreY(), 3);
        Away();
      }
      if (c.binding == "Redo") {
        for (const CControl& undo : controls)
          if (undo.binding == "Undo") hand->Click(undo.CentreX(), undo.CentreY(), 3);
        Away();
        ASSERT_EQ(Changed(before, Params()), 0) << what << ": undone before the redo";
      }
      const std::vector<float> ready = Params();
      std::unique_ptr<CMenuCloser> menus;
      // The menu buttons and the arrows beside the control names open menus.
      const bool opensMenu =
          c.binding.find("Menu") != std::string::npos || c.binding.find("_ControlSetup") != std::string::npos;
      if (opensMenu) menus = std::make_unique<CMenuCloser>();
      Perform(*hand, c, gesture);
      hand->Rest(150);
      if (menus != nullptr) {
        EXPECT_EQ(menus->Opened(), 1) << what << ": menus opened";
      } else if (c.binding == "Undo") {
        EXPECT_EQ(Changed(before, Params()), 0) << what << ": Bypass back";
      } else if (c.binding == "Redo") {
        EXPECT_EQ(Changed(ready, Params()), 1) << what << ": Bypass again";
      } else {
        EXPECT_GT(Changed(ready, Params()), 0) << what << ": a preset loaded";
      }
      menus.reset();
      Away();
      EXPECT_GE(LookOnScreen(c), 0) << what << ": drawn after the pointer left";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, HandTest, testing::ValuesIn(Builds()));

}  // namespace
}  // namespace OrvelTest
