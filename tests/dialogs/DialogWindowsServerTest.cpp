// Our message box and dialog windows under a real X server, answered by XTest input, by the close box,
// by the timeout on a hand-driven run-loop clock, and by the scripted responder.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "gui/controls/CButton.h"
#include "gui/dialogs/CMessageBoxWindow.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/DialogWindows.h"
#include "platform/responder/CScriptedResponder.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/runloop/IRunLoopClock.h"
#include "platform/x11/CXInputReader.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "tests/x11/XServerSupport.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace OrvelTest {
namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DSize;

class CCall final : public Orvel::Core::ICommand {
 public:
  explicit CCall(std::function<void()> call) : mCall(std::move(call)) {}
  void Execute() override { mCall(); }

 private:
  std::function<void()> mCall;
};

// The monotonic clock, which a test may move ahead at once.
class CJumpingClock final : public IRunLoopClock {
 public:
  uint64_t NowNanoseconds() const override {
    return static_cast<uint64_t>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                   .count()) +
           ahead;
  }
  uint64_t ahead = 0;
};

Window XIdOf(CMessageBoxPanel& panel) {
  auto* window = PlatformGUIUtils::CastToWindow(panel.GetOwnerWindow());
  return window ? window->GetId() : 0;
}

class DialogWindows : public testing::Test {
 protected:
  void SetUp() override {
    display = AnchorDisplay();
    if (!display) GTEST_SKIP() << "no X server";
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) GTEST_SKIP() << "no XTest";
    loop = std::make_unique<CRunLoop>(&clock);
    loop->BindToCurrentThread();
    Dialogs::InstallDialogWindows();
  }
  void TearDown() override {
    if (!display) return;
    if (watch) loop->RemoveTimer(watch);
    for (int i = 0; i < 5; ++i) {
      XSync(display, False);
      loop->Pump();
    }
  }

  // Once a box is on screen and viewable, runs act with its panel (once), from the run loop.
  void WhenShown(std::function<void(CMessageBoxPanel&)> act) {
    if (watch) loop->RemoveTimer(watch);
    mAct = std::move(act);
    mWatcher = std::make_unique<CCall>([this] {
      CMessageBoxPanel* panel = CMessageBoxWindowView::GetShownPanel();
      if (!panel || !mAct) return;
      XWindowAttributes attributes{};
      const Window id = XIdOf(*panel);
      if (!id || !XGetWindowAttributes(display, id, &attributes) || attributes.map_state != IsViewable) return;
      auto act = std::move(mAct);
      mAct = nullptr;
      act(*panel);
    });
    watch = loop->AddTimer(loop->Now(), 20000000ULL, mWatcher.get());
  }

  void ClickCentre(Orvel::GUI::CWidget& widget) {
    const C2DPoint at = widget.GetScreenPosition();
    const C2DSize size = widget.GetSize();
    XTestFakeMotionEvent(display, -1, at.x + size.width / 2, at.y + size.height / 2, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
  }
  void Key(KeySym symbol) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, 0);
    XSync(display, False);
  }
  void SendCloseRequest(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
  }

  Display* display = nullptr;
  CJumpingClock clock;
  std::unique_ptr<CRunLoop> loop;
  CRunLoop::TimerId watch = 0;

 private:
  std::function<void(CMessageBoxPanel&)> mAct;
  std::unique_ptr<CCall> mWatcher;
};

CMessageBoxInfo Box(const char* text, const char* const* buttons, int count, int timeout = 0) {
  CMessageBoxInfo info;
  info.caption = "Heading";
  info.text = text;
  for (int i = 0; i < count && i < 4; ++i) info.buttons[i] = buttons[i];
  info.buttonsCount = count;
  info.timeout = timeout;
  return info;
}

TEST_F(DialogWindows, APointerClickOnTheThirdOfThreeButtonsAnswersTwo) {
  const char* buttons[] = {"Yes", "No", "Maybe"};
  int shownButtons = 0;
  WhenShown([&](CMessageBoxPanel& panel) {
    shownButtons = panel.GetButtonCount();
    ClickCentre(*panel.GetButton(2));
  });
  EXPECT_EQ(ShowMessageBox(Box("Choose one.", buttons, 3)), 2);
  EXPECT_EQ(shownButtons, 3);
  EXPECT_EQ(CMessageBoxWindowView::GetShownPanel(), nullptr);
}

TEST_F(DialogWindows, SixButtonsShowFourAndTheCloseBoxAnswersNoButton) {
  const char* buttons[] = {"A", "B", "C", "D", "E", "F"};
  CMessageBoxInfo info = Box("Six given.", buttons, 4);
  info.buttonsCount = 6;
  int shownButtons = 0;
  std::string title;
  WhenShown([&](CMessageBoxPanel& panel) {
    shownButtons = panel.GetButtonCount();
    SendCloseRequest(XIdOf(panel));
  });
  EXPECT_EQ(ShowMessageBox(info), -1);
  EXPECT_EQ(shownButtons, 4);
}

TEST_F(DialogWindows, ReturnAndEscapeAnswerAsTheModelSays) {
  const char* buttons[] = {"Save", "Cancel"};
  struct Row {
    KeySym key;
    int expected;
  };
  for (const Row& row : {Row{XK_Return, 0}, Row{XK_Escape, 1}}) {
    WhenShown([&](CMessageBoxPanel& panel) {
      XSetInputFocus(display, XIdOf(panel), RevertToParent, CurrentTime);
      Key(row.key);
    });
    EXPECT_EQ(ShowMessageBox(Box("Save the preset?", buttons, 2)), row.expected) << row.key;
  }
}

TEST_F(DialogWindows, TheTimeoutEndsTheBoxWhenTheClockPassesItsSecondsWhileGuiTimersKeepFiring) {
  const char* buttons[] = {"OK"};
  // A GUI timer that keeps firing during the box's run; five ticks after the box shows it moves the
  // run loop's clock a second ahead, long before a real second has passed.
  int ticksShown = -1;
  CCall tick([&] {
    if (ticksShown < 0) return;
    if (++ticksShown == 5) clock.ahead += 1000000000ULL;
  });
  const CRunLoop::TimerId timer = loop->AddTimer(loop->Now(), 20000000ULL, &tick);
  WhenShown([&](CMessageBoxPanel&) { ticksShown = 0; });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ShowMessageBox(Box("Closes by itself.", buttons, 1, 1)), -1);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  loop->RemoveTimer(timer);
  EXPECT_GE(ticksShown, 5);
  EXPECT_LT(elapsed, std::chrono::milliseconds(900)) << "the run loop's clock ended it, not the real one";
  // Without a timeout the same box waits: the clock moving on changes nothing.
  WhenShown([&](CMessageBoxPanel& panel) {
    clock.ahead += 5000000000ULL;
    ClickCentre(*panel.GetButton(0));
  });
  EXPECT_EQ(ShowMessageBox(Box("Waits.", buttons, 1, 0)), 0);
}

TEST_F(DialogWindows, AHundredKilobyteBodyFitsOnTheScreen) {
  std::string body;
  while (body.size() < 100 * 1024) body += "All work and no play makes a long message box body. ";
  const int screen = DefaultScreen(display);
  const C2DSize screenSize(DisplayWidth(display, screen), DisplayHeight(display, screen));
  bool fits = false;
  WhenShown([&](CMessageBoxPanel& panel) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, XIdOf(panel), &root, &x, &y, &width, &height, &border, &depth);
    fits = x >= 0 && y >= 0 && x + static_cast<int>(width) <= screenSize.width &&
           y + static_cast<int>(height) <= screenSize.height && panel.GetButtonCount() == 1;
    // The box's own OK: the pointer presses it.
    ClickCentre(*panel.GetButton(0));
  });
  EXPECT_EQ(ShowMessageBox(Box(body.c_str(), nullptr, 0)), 0);
  EXPECT_TRUE(fits);
}

TEST_F(DialogWindows, TheScriptedResponderAnswersInsteadOfTheWindow) {
  CScriptedResponder responder;
  Dialogs::InstallScriptedResponder(responder);
  responder.AnswerButton(2);
  responder.AnswerCancel();
  const char* buttons[] = {"Yes", "No", "Maybe"};
  bool shown = false;
  WhenShown([&](CMessageBoxPanel&) { shown = true; });
  EXPECT_EQ(ShowMessageBox(Box("Choose one.", buttons, 3)), 2);
  EXPECT_EQ(ShowMessageBox(Box("Choose one.", buttons, 3)), -1);
  EXPECT_EQ(responder.GetAskedCount(), 2);
  EXPECT_FALSE(shown);
  Dialogs::UninstallScriptedResponder(responder);
  // Without it the window shows again.
  WhenShown([&](CMessageBoxPanel& panel) {
    shown = true;
    ClickCentre(*panel.GetButton(1));
  });
  EXPECT_EQ(ShowMessageBox(Box("Choose one.", buttons, 3)), 1);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace OrvelTest
