// Our message box and dialog windows under a real X server, answered by XTest input, by the close box,
// by the timeout on a hand-driven run-loop clock, and by the scripted responder.
#include <gtest/gtest.h>
#include <poll.h>

#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "gui/controls/CButton.h"
#include "gui/dialogs/CFileDialog.h"
#include "gui/dialogs/CFileDialogWindow.h"
#include "gui/dialogs/CFolderSelectDialog.h"
#include "gui/dialogs/CMessageBoxWindow.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/DialogWindows.h"
#include "gui/text/CTextEditBoxBase.h"
#include "platform/responder/CScriptedResponder.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/runloop/IRunLoopClock.h"
#include "platform/x11/CXInputReader.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "tests/dialogs/CFileDialogWindowTestAccess.h"
#include "tests/dialogs/CMessageBoxWindowTestAccess.h"
#include "tests/dialogs/TempFolder.h"
#include "tests/support/CallCommand.h"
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

// The monotonic clock, which a test may slow down and move ahead at once.
class CJumpingClock final : public IRunLoopClock {
 public:
  // The reading is the steady clock divided by slowdown, plus ahead: at 8 s of real time, slowdown
  // 4 and ahead 1 s give 3 s. slowdown is a divisor, so it must not be 0. Raising it alone makes
  // the reading fall back, so a test that does so on a live loop also sets ahead to make up the
  // difference.
  uint64_t NowNanoseconds() const override {
    const auto real =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint64_t>(real.count()) / slowdown + ahead;
  }
  uint64_t slowdown = 1;
  uint64_t ahead = 0;
};

// Answers the dialogs from the responder's queue: the responder and the adapter that hands it their questions.
void InstallScriptedResponder(CScriptedResponder& responder) {
  // Two registrations are needed: Install makes this queue the current one, and SetDialogResponder
  // makes the dialogs ask through the adapter. The tests that call this also call
  // UninstallScriptedResponder, or their answers would stay in force for later dialogs.
  responder.Install();
  Dialogs::SetDialogResponder(&Dialogs::GetScriptedDialogResponder());
}

// The adapter stays: with no scripted responder it answers nothing.
void UninstallScriptedResponder(CScriptedResponder& responder) {
  // The check keeps this from removing a different responder that was installed in the meantime.
  if (CScriptedResponder::GetInstalled() == &responder) responder.Uninstall();
}

// Goes through the owner window, so it serves message box and chooser panels alike. It gives 0
// when the owner is not one of the platform's windows, which WhenViewable reads as "nothing shown
// yet".
Window XIdOf(Orvel::GUI::CWidget& panel) {
  auto* window = PlatformGUIUtils::CastToWindow(panel.GetOwnerWindow());
  return window ? OrvelTest::XIdOf(window->GetId()) : 0;
}

// The dialogs are modal, so a test cannot act after the call that opens one. It first arms
// WhenShown or WhenChooserShown, then calls ShowMessageBox, DoModal or RunModal; while that call
// runs the loop, a timer finds the window and runs the act. Acts send input and copy out what they
// see, and the expectations follow once the call has returned. An act may capture the test's
// locals by reference, because it runs inside that call.
class DialogWindows : public testing::Test {
 protected:
  void SetUp() override {
    display = AnchorDisplay();
    if (!display) GTEST_SKIP() << "no X server";
    if (!HasXTest(display)) GTEST_SKIP() << "no XTest";
    loop = std::make_unique<CRunLoop>(&clock);
    loop->BindToCurrentThread();
    Dialogs::InstallDialogWindows();
  }
  void TearDown() override {
    if (!display) return;
    // The timers go before the last rounds are pumped, so no act or close request fires during
    // them. They must also go before the fixture dies: the loop holds plain pointers to mWatcher
    // and mWatchdog, which are declared after it and so are destroyed first.
    if (watch) loop->RemoveTimer(watch);
    if (watchdog) loop->RemoveTimer(watchdog);
    // XSync waits until the server has worked through the requests sent so far; the pumps then let
    // the loop handle what the closed dialogs left behind.
    for (int i = 0; i < 5; ++i) {
      XSync(display, False);
      loop->Pump();
    }
  }

  // Once a window of ours is on screen and viewable, runs act (once), from the run loop. find gives
  // the X window shown now (0: none yet).
  void WhenViewable(std::function<Window()> find, std::function<void()> act) {
    // One act waits at a time, and a new call replaces the one before it, even if that never ran.
    // The old timer is removed first because the loop still points at the command replaced below.
    if (watch) loop->RemoveTimer(watch);
    mAct = std::move(act);
    mWatcher = std::make_unique<CCallCommand>([this, find] {
      if (!mAct) return;
      XWindowAttributes attributes{};
      const Window id = find();
      // Any of these means "not yet", and the next tick, 20 ms later, tries again. Being mapped is
      // not enough: XSetInputFocus, which many acts call, raises a BadMatch error for a window
      // that is not viewable.
      if (!id || !XGetWindowAttributes(display, id, &attributes) || attributes.map_state != IsViewable) return;
      // The act is taken out before it runs. It may pump the loop itself, and the timer still
      // ticks then, so an act left in mAct would run a second time inside itself. It may also arm
      // a new act, which clearing mAct afterwards would wipe out.
      auto act = std::move(mAct);
      mAct = nullptr;
      act();
    });
    watch = loop->AddTimer(loop->Now(), 20000000ULL, mWatcher.get());
    // A test whose input went astray ends its dialog rather than hanging; later than any wait of the tests.
    if (watchdog) loop->RemoveTimer(watchdog);
    mWatchdog = std::make_unique<CCallCommand>([this] {
      CWidget* shown = Dialogs::CChooserPanelTestAccess::GetShownPanel();
      if (!shown) shown = CMessageBoxWindowViewTestAccess::GetShownPanel();
      if (shown) SendCloseRequest(XIdOf(*shown));
    });
    // First due after 90 s on the loop's clock, which is above the 60 s limit of PumpUntilDone,
    // then once a second. A test that slows the clock stretches this too: at slowdown 4 it takes
    // 360 s of real time.
    watchdog = loop->AddTimer(loop->Now() + 90000000000ULL, 1000000000ULL, mWatchdog.get());
  }
  // The same for the message box on screen, with its panel.
  void WhenShown(std::function<void(CMessageBoxPanel&)> act) {
    WhenViewable(
        [] {
          return CMessageBoxWindowViewTestAccess::GetShownPanel()
                     ? XIdOf(*CMessageBoxWindowViewTestAccess::GetShownPanel())
                     : 0;
        },
        [act] { act(*CMessageBoxWindowViewTestAccess::GetShownPanel()); });
  }
  // The same for a file or folder dialog.
  void WhenChooserShown(std::function<void(Dialogs::CChooserPanel&)> act) {
    WhenViewable(
        [] {
          return Dialogs::CChooserPanelTestAccess::GetShownPanel()
                     ? XIdOf(*Dialogs::CChooserPanelTestAccess::GetShownPanel())
                     : 0;
        },
        [act] { act(*Dialogs::CChooserPanelTestAccess::GetShownPanel()); });
  }
  // A click (or two quick ones) at the middle of a list row, scrolled into view first.
  void ClickRow(Dialogs::CFolderListWidget& list, int row, int clicks = 1) {
    // The row's rectangle is read after Select, since scrolling moves it. It is relative to the
    // list, so the list's screen position is added: a list at (100, 200) and a row at (0, 40)
    // sized 300 by 20 put the pointer at (250, 250). Select also changes the selection before any
    // click arrives, so a test about the click alone must allow for that.
    list.Select(row);
    const Orvel::Core::C2DRectangle rect = list.GetRowRect(row);
    const C2DPoint at = list.GetScreenPosition();
    XTestFakeMotionEvent(display, -1, at.x + rect.x + rect.width / 2, at.y + rect.y + rect.height / 2, 0);
    for (int i = 0; i < clicks; ++i) {
      // Press and release follow with no delay, so two rounds fall within the double click time.
      // The events are only queued here; the dialog sees them when the loop is next pumped.
      XTestFakeButtonEvent(display, 1, True, 0);
      XTestFakeButtonEvent(display, 1, False, 0);
    }
    XSync(display, False);
  }
  // Gives the first row whose text matches exactly, or -1. Row numbers depend on sorting and
  // filtering, so tests look rows up by name.
  static int RowNamed(Dialogs::CFolderListWidget& list, const std::string& text) {
    for (int i = 0; i < list.GetRowCount(); ++i)
      if (list.GetRow(i)->text == text) return i;
    return -1;
  }

  void ClickCentre(Orvel::GUI::CWidget& widget) {
    const C2DPoint at = widget.GetScreenPosition();
    const C2DSize size = widget.GetSize();
    ClickAt(display, at.x + size.width / 2, at.y + size.height / 2);
  }
  // The key goes to whichever window has the X input focus, so an act sets that focus first unless
  // a click has just done its work in the dialog.
  void Key(KeySym symbol) { TapKey(display, symbol); }
  // Pumps the loop until done() says the input was handled; a loaded machine may take seconds, so the bound
  // is generous and only guards against a hang.
  bool PumpUntilDone(const std::function<bool()>& done) {
    // The limit is measured on the real steady clock, not on the fixture's clock, which a test may
    // slow down or move ahead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      // On a timeout the callers carry on, and the expectation on the value they read next reports
      // the failure.
      if (std::chrono::steady_clock::now() > deadline) return false;
      XSync(display, False);
      loop->Pump();
      poll(nullptr, 0, 5);
    }
    return true;
  }
  void SendCloseRequest(Window window) { OrvelTest::SendCloseRequest(display, window); }

  Display* display = nullptr;
  // Declared before loop, so it outlives the loop that holds its address.
  CJumpingClock clock;
  std::unique_ptr<CRunLoop> loop;
  CRunLoop::TimerId watch = 0;
  CRunLoop::TimerId watchdog = 0;

 private:
  // Empty when no act is waiting; the watch timer may still be ticking then.
  std::function<void()> mAct;
  std::unique_ptr<CCallCommand> mWatcher;
  std::unique_ptr<CCallCommand> mWatchdog;
};

// At most 4 labels are copied, while buttonsCount takes count as given. With count 0 the buttons
// array is not read and may be null; the box then brings its own OK. A timeout of 0 means the box
// waits.
CMessageBoxInfo Box(const char* text, const char* const* buttons, int count, int timeout = 0) {
  CMessageBoxInfo info;
  info.caption = "Heading";
  info.text = text;
  for (int i = 0; i < count && i < 4; ++i) info.buttons[i] = buttons[i];
  info.buttonsCount = count;
  info.timeout = timeout;
  return info;
}

// The answer is the button's index from 0, so the third button gives 2. Checking the count as well
// shows that index 2 was the last button.
TEST_F(DialogWindows, APointerClickOnTheThirdOfThreeButtonsAnswersTwo) {
  const char* buttons[] = {"Yes", "No", "Maybe"};
  int shownButtons = 0;
  WhenShown([&](CMessageBoxPanel& panel) {
    shownButtons = CMessageBoxPanelTestAccess::GetButtonCount(panel);
    ClickCentre(*CMessageBoxPanelTestAccess::GetButton(panel, 2));
  });
  EXPECT_EQ(ShowMessageBox(Box("Choose one.", buttons, 3)), 2);
  EXPECT_EQ(shownButtons, 3);
  EXPECT_EQ(CMessageBoxWindowViewTestAccess::GetShownPanel(), nullptr);
}

TEST_F(DialogWindows, SixButtonsShowFourAndTheCloseBoxAnswersNoButton) {
  const char* buttons[] = {"A", "B", "C", "D", "E", "F"};
  // Box is called with 4 so that it fills the four label slots, then the count alone is raised to
  // 6. The window has to cap the count by itself and not read labels past the fourth.
  CMessageBoxInfo info = Box("Six given.", buttons, 4);
  info.buttonsCount = 6;
  int shownButtons = 0;
  std::string title;
  WhenShown([&](CMessageBoxPanel& panel) {
    shownButtons = CMessageBoxPanelTestAccess::GetButtonCount(panel);
    SendCloseRequest(XIdOf(panel));
  });
  // The close box gives -1, which keeps it apart from every button index. Escape differs: in the
  // next test it presses the Cancel button and gives that button's index.
  EXPECT_EQ(ShowMessageBox(info), -1);
  EXPECT_EQ(shownButtons, 4);
}

TEST_F(DialogWindows, ReturnAndEscapeAnswerAsTheModelSays) {
  const char* buttons[] = {"Save", "Cancel"};
  struct Row {
    KeySym key;
    int expected;
  };
  // A fresh box is shown for each key: Return presses the first button, "Save", and gives 0;
  // Escape gives 1, the index of "Cancel".
  for (const Row& row : {Row{XK_Return, 0}, Row{XK_Escape, 1}}) {
    WhenShown([&](CMessageBoxPanel& panel) {
      XSetInputFocus(display, XIdOf(panel), RevertToParent, CurrentTime);
      Key(row.key);
    });
    EXPECT_EQ(ShowMessageBox(Box("Save the preset?", buttons, 2)), row.expected) << row.key;
  }
}

TEST_F(DialogWindows, EscapeClosesABoxWhoseOnlyButtonIsOK) {
  WhenShown([&](CMessageBoxPanel& panel) {
    XSetInputFocus(display, XIdOf(panel), RevertToParent, CurrentTime);
    Key(XK_Escape);
  });
  // No buttons are passed, so the box adds its own OK. Escape counts as pressing it and gives 0,
  // not the -1 of a closed box.
  EXPECT_EQ(ShowMessageBox(Box("Saved.", nullptr, 0)), 0);
}

TEST_F(DialogWindows, TheTimeoutEndsTheBoxWhenTheClockPassesItsSecondsWhileGuiTimersKeepFiring) {
  const char* buttons[] = {"OK"};
  // The run loop's clock runs at a quarter of the real speed: only moving it ends the box in time. A
  // GUI timer keeps firing during the box's run; five ticks after the box shows it moves the clock a
  // second ahead.
  const uint64_t before = loop->Now();
  clock.slowdown = 4;
  // Keeps the loop's time from falling back when the slowdown starts. If before is 1000 s, the
  // slowed clock reads 250 s, so ahead becomes 750 s and the sum is 1000 s again. slowdown has to
  // be set first, with ahead still 0, for the difference to come out right.
  clock.ahead = before - clock.NowNanoseconds();
  int ticksShown = -1;
  // ticksShown is -1 until the box is viewable, so ticks before that do not count. The act sets it
  // to 0, and the fifth tick after that adds 1 s, the box's whole timeout.
  CCallCommand tick([&] {
    if (ticksShown < 0) return;
    if (++ticksShown == 5) clock.ahead += 1000000000ULL;
  });
  // Every 5 ms on the loop's clock, which is 20 ms of real time at slowdown 4.
  const CRunLoop::TimerId timer = loop->AddTimer(loop->Now(), 5000000ULL, &tick);
  WhenShown([&](CMessageBoxPanel&) { ticksShown = 0; });
  EXPECT_EQ(ShowMessageBox(Box("Closes by itself.", buttons, 1, 1)), -1);
  // The loop points at tick, a local of this test, so the timer has to go before tick does.
  // Removing it also stops the count before it is checked.
  loop->RemoveTimer(timer);
  EXPECT_GE(ticksShown, 5);
  // On its own the box would need a second of the loop's clock, 200 ticks: the clock's jump ended it, however
  // long the machine took.
  EXPECT_LT(ticksShown, 100) << "the run loop's clock ended it";
  // Without a timeout the same box waits: the clock moving on changes nothing.
  WhenShown([&](CMessageBoxPanel& panel) {
    clock.ahead += 5000000000ULL;
    ClickCentre(*CMessageBoxPanelTestAccess::GetButton(panel, 0));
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
    // The whole window has to lie on the screen, not just its top left corner: on a screen 768
    // high, a box at y 40 may be 728 high at most. The button count shows that the long body did
    // not push out the OK.
    fits = x >= 0 && y >= 0 && x + static_cast<int>(width) <= screenSize.width &&
           y + static_cast<int>(height) <= screenSize.height && CMessageBoxPanelTestAccess::GetButtonCount(panel) == 1;
    // The box's own OK: the pointer presses it.
    ClickCentre(*CMessageBoxPanelTestAccess::GetButton(panel, 0));
  });
  EXPECT_EQ(ShowMessageBox(Box(body.c_str(), nullptr, 0)), 0);
  EXPECT_TRUE(fits);
}

TEST_F(DialogWindows, TheScriptedResponderAnswersInsteadOfTheWindow) {
  CScriptedResponder responder;
  InstallScriptedResponder(responder);
  // Answers are used in the order they are queued: the first box gets button 2, the second is
  // cancelled and gives -1.
  responder.AnswerButton(2);
  responder.AnswerCancel();
  const char* buttons[] = {"Yes", "No", "Maybe"};
  bool shown = false;
  WhenShown([&](CMessageBoxPanel&) { shown = true; });
  EXPECT_EQ(ShowMessageBox(Box("Choose one.", buttons, 3)), 2);
  EXPECT_EQ(ShowMessageBox(Box("Choose one.", buttons, 3)), -1);
  EXPECT_EQ(responder.GetAskedCount(), 2);
  // The act is still waiting here, because no window came up to run it. The WhenShown below
  // replaces it.
  EXPECT_FALSE(shown);
  UninstallScriptedResponder(responder);
  // Without it the window shows again.
  WhenShown([&](CMessageBoxPanel& panel) {
    shown = true;
    ClickCentre(*CMessageBoxPanelTestAccess::GetButton(panel, 1));
  });
  EXPECT_EQ(ShowMessageBox(Box("Choose one.", buttons, 3)), 1);
  EXPECT_TRUE(shown);
}

// A dialog's answer: "chosen:PATH" or "none" (the out path still null).
std::string Outcome(bool chosen, char*& path) {
  // Takes path by reference, so in a call such as Outcome(dialog.DoModal(nullptr, path), path) it
  // sees the value DoModal has stored, whichever argument is evaluated first. It also takes
  // ownership: the dialog's array is freed with delete[] and path is set to null. A path that was
  // not allocated with new[] must not be passed in.
  std::string text = chosen && path ? "chosen:" + std::string(path) : (path ? "path without true" : "none");
  delete[] path;
  path = nullptr;
  return text;
}

TEST_F(DialogWindows, AFileDialogListsFoldersFirstHidesOtherTypesAndTakesAClickedFileOnReturn) {
  CTempFolder tree;
  tree.MakeFolder("sub");
  tree.Touch("a.preset");
  tree.Touch("b.xml");
  Dialogs::CFileOpenDialog dialog;
  dialog.SetInitialFolder(tree.Path().c_str());
  dialog.SetFileTypes("Presets", "*.preset");
  std::vector<std::string> rows;
  WhenChooserShown([&](Dialogs::CChooserPanel& panel) {
    Dialogs::CFolderListWidget& list = panel.GetList();
    // The rows are copied as text while the dialog is up. b.xml is missing from them because the
    // file type "*.preset" hides it, while the folder "sub" stays although it does not match.
    for (int i = 0; i < list.GetRowCount(); ++i) rows.push_back(list.GetRow(i)->text);
    ClickRow(list, RowNamed(list, "a.preset"));
    Key(XK_Return);
  });
  char* path = nullptr;
  EXPECT_EQ(Outcome(dialog.DoModal(nullptr, path), path), "chosen:" + (tree / "a.preset"));
  EXPECT_EQ(rows, (std::vector<std::string>{"sub", "a.preset"}));
}

TEST_F(DialogWindows, ASaveDialogAnsweredByTypingANameAndReturnAfterTypingAFolderNameEntersIt) {
  CTempFolder tree;
  tree.MakeFolder("sub");
  Dialogs::CFileSaveDialog dialog;
  dialog.SetInitialFolder(tree.Path().c_str());
  dialog.SetFileTypes("Presets", "*.preset");
  dialog.SetDefaultExtension("preset");
  std::string entered;
  WhenChooserShown([&](Dialogs::CChooserPanel& panel) {
    XSetInputFocus(display, XIdOf(panel), RevertToParent, CurrentTime);
    panel.GetField().SetFocus(true);
    for (KeySym key : {XK_s, XK_u, XK_b, XK_Return}) Key(key);
    // The first Return must be handled before the folder is read, or entered would still hold the
    // starting folder. The second name is then typed into an emptied field: "mix" plus the default
    // extension gives "mix.preset" inside "sub".
    PumpUntilDone([&] { return panel.GetModel().GetFolder() == tree / "sub"; });
    entered = panel.GetModel().GetFolder();
    for (KeySym key : {XK_m, XK_i, XK_x, XK_Return}) Key(key);
  });
  char* path = nullptr;
  EXPECT_EQ(Outcome(dialog.DoModal(nullptr, path), path), "chosen:" + (tree / "sub/mix.preset"));
  EXPECT_EQ(entered, tree / "sub");
}

TEST_F(DialogWindows, ASaveDialogStaysOpenWhenItsQuestionIsAnsweredCancelAndEndsOnReplace) {
  CTempFolder tree;
  Dialogs::CFileSaveDialog dialog;
  dialog.SetInitialFile((tree / "a").c_str());
  dialog.SetDefaultExtension("preset");
  const char* buttons[] = {"Replace", "Cancel"};
  std::vector<std::string> asked;
  // Runs when a name is accepted and gets the finished path, so "a" arrives as "a.preset". Only
  // index 0, "Replace", lets the dialog end; Cancel (1) and a closed box (-1) both keep it open.
  dialog.SetConfirmChoice([&](const std::string& path) {
    asked.push_back(path);
    return ShowMessageBox(Box("Replace it?", buttons, 2)) == 0;
  });
  bool openAfterCancel = false;
  const auto pressReturn = [this](Dialogs::CChooserPanel& panel) {
    XSetInputFocus(display, XIdOf(panel), RevertToParent, CurrentTime);
    panel.GetField().SetFocus(true);
    Key(XK_Return);
  };
  const auto answerBox = [this](KeySym key) {
    WhenShown([this, key](CMessageBoxPanel& box) {
      XSetInputFocus(display, XIdOf(box), RevertToParent, CurrentTime);
      Key(key);
    });
  };
  WhenChooserShown([&](Dialogs::CChooserPanel& panel) {
    // The answer to the box is armed before Return is sent, since the box opens while the loop
    // handles that key and then runs modally. Escape there gives 1, so the confirmation is false
    // and the chooser stays.
    answerBox(XK_Escape);
    pressReturn(panel);
    // Waits for the question to have been asked once and for its box to be gone. Arming the next
    // answer earlier would replace the act that still has to close the first box.
    PumpUntilDone([&] { return asked.size() == 1 && !CMessageBoxWindowViewTestAccess::GetShownPanel(); });
    openAfterCancel = Dialogs::CChooserPanelTestAccess::GetShownPanel() == &panel;
    answerBox(XK_Return);
    pressReturn(panel);
  });
  char* path = nullptr;
  EXPECT_EQ(Outcome(dialog.DoModal(nullptr, path), path), "chosen:" + (tree / "a.preset"));
  EXPECT_TRUE(openAfterCancel);
  EXPECT_EQ(asked, (std::vector<std::string>{tree / "a.preset", tree / "a.preset"}));
}

TEST_F(DialogWindows, AFolderDialogChoosesAFolderWrittenIntoItsPathField) {
  CTempFolder tree;
  tree.MakeFolder("a");
  tree.MakeFolder("b");
  Dialogs::CFolderSelectDialog dialog;
  dialog.SetInitialFolder((tree / "a").c_str());
  std::string shownPath;
  WhenChooserShown([&](Dialogs::CChooserPanel& panel) {
    shownPath = panel.GetField().GetFieldText();
    // The text is set directly, without key events, so this checks that OK goes by what the field
    // holds and not by the folder the dialog opened with.
    panel.GetField().GetText().SetValue((tree / "b").c_str());
    ClickCentre(panel.GetOkButton());
  });
  char* path = nullptr;
  EXPECT_EQ(Outcome(dialog.RunModal(nullptr, path), path), "chosen:" + (tree / "b"));
  EXPECT_EQ(shownPath, tree / "a");
}

TEST_F(DialogWindows, AFileDialogEntersAFolderOnADoubleClickAndCancelsOnEscape) {
  CTempFolder tree;
  tree.MakeFolder("sub");
  tree.Touch("sub/inner.preset");
  Dialogs::CFileSaveDialog dialog;
  dialog.SetInitialFolder(tree.Path().c_str());
  std::string entered;
  WhenChooserShown([&](Dialogs::CChooserPanel& panel) {
    ClickRow(panel.GetList(), RowNamed(panel.GetList(), "sub"), 2);
    // The double click is handled on a later round of the loop.
    PumpUntilDone([&] { return panel.GetModel().GetFolder() == tree / "sub"; });
    // Read before Escape is sent, while the panel is still on screen. Entering "sub" must not
    // count as a choice: the dialog then still ends with "none".
    entered = panel.GetModel().GetFolder();
    Key(XK_Escape);
  });
  char* path = nullptr;
  EXPECT_EQ(Outcome(dialog.DoModal(nullptr, path), path), "none");
  EXPECT_EQ(entered, tree / "sub");
}

TEST_F(DialogWindows, TheScriptedResponderAnswersFileAndFolderDialogs) {
  CTempFolder tree;
  CScriptedResponder responder;
  InstallScriptedResponder(responder);
  // One queue serves both kinds of dialog, in the order asked: save, save, folder, folder. The
  // save dialog still adds its default extension, so the answer "named" comes back as
  // "named.preset"; the folder answer comes back unchanged.
  responder.AnswerPath((tree / "named").c_str());
  responder.AnswerCancel();
  responder.AnswerPath((tree / "folder").c_str());
  responder.AnswerCancel();
  bool shown = false;
  WhenChooserShown([&](Dialogs::CChooserPanel&) { shown = true; });
  Dialogs::CFileSaveDialog save;
  save.SetDefaultExtension("preset");
  char* path = nullptr;
  EXPECT_EQ(Outcome(save.DoModal(nullptr, path), path), "chosen:" + (tree / "named.preset"));
  path = nullptr;
  EXPECT_EQ(Outcome(save.DoModal(nullptr, path), path), "none");
  Dialogs::CFolderSelectDialog folders;
  path = nullptr;
  EXPECT_EQ(Outcome(folders.RunModal(nullptr, path), path), "chosen:" + (tree / "folder"));
  // A cancelled dialog must leave the caller's pointer as it was. This array is on the stack, so
  // the result is checked directly and not through Outcome, which would delete it.
  char untouched[] = "untouched";
  path = untouched;
  EXPECT_FALSE(folders.RunModal(nullptr, path));
  EXPECT_EQ(path, untouched);
  EXPECT_EQ(responder.GetAskedCount(), 4);
  EXPECT_FALSE(shown);
  UninstallScriptedResponder(responder);
}

TEST_F(DialogWindows, AFolderDialogShowsFilesDisabledEntersFoldersAndChoosesTheSelectedOne) {
  CTempFolder tree;
  tree.MakeFolder("a");
  tree.MakeFolder("a/b");
  tree.Touch("a/file.txt");
  Dialogs::CFolderSelectDialog dialog;
  // Written with doubled separators and backslashes: opens at the normalised folder.
  std::string written = tree.Path() + "//a";
  // A path such as /tmp/x//a becomes \tmp\x\\a here, and the dialog has to read it as /tmp/x/a.
  for (char& c : written)
    if (c == '/') c = '\\';
  dialog.SetInitialFolder(written.c_str());
  EXPECT_EQ(dialog.GetInitialFolder(), tree / "a");
  bool fileEnabled = true;
  int selectedAfterFileClick = 0;
  WhenChooserShown([&](Dialogs::CChooserPanel& panel) {
    Dialogs::CFolderListWidget& list = panel.GetList();
    const int file = RowNamed(list, "file.txt");
    // A row that was not found counts as enabled, so a list without the file fails the test
    // instead of passing unnoticed.
    fileEnabled = file < 0 || list.GetRow(file)->enabled;
    list.Select(-1);
    ClickRow(list, file);
    // The expected result is that nothing gets selected, so there is no change to wait for. Twenty
    // rounds of at least 5 ms give the click time to be handled.
    for (int i = 0; i < 20; ++i) {
      XSync(display, False);
      loop->Pump();
      poll(nullptr, 0, 5);
    }
    selectedAfterFileClick = list.GetSelected();
    poll(nullptr, 0, 600);  // no double click with the next one
    ClickRow(list, RowNamed(list, "b"));
    Key(XK_Return);
  });
  char* path = nullptr;
  EXPECT_EQ(Outcome(dialog.RunModal(nullptr, path), path), "chosen:" + (tree / "a/b"));
  EXPECT_FALSE(fileEnabled);
  EXPECT_EQ(selectedAfterFileClick, -1);
}

TEST_F(DialogWindows, AFolderDialogReturnsANonUtf8NameExactlyAndCancelLeavesThePathAlone) {
  CTempFolder tree;
  // The byte E9 starts a three-byte sequence in UTF-8 and nothing follows it, so the name is not
  // valid UTF-8. The path has to carry that raw byte, not the replacement character a list may
  // show.
  const std::string odd = "caf\xE9";
  tree.MakeFolder(odd);
  Dialogs::CFolderSelectDialog dialog;
  dialog.SetInitialFolder(tree.Path().c_str());
  WhenChooserShown([&](Dialogs::CChooserPanel& panel) {
    panel.GetList().Select(0);
    ClickCentre(panel.GetOkButton());
  });
  char* path = nullptr;
  EXPECT_EQ(Outcome(dialog.RunModal(nullptr, path), path), "chosen:" + tree.Path() + "/" + odd);

  WhenChooserShown([&](Dialogs::CChooserPanel& panel) { ClickCentre(panel.GetCancelButton()); });
  char untouched[] = "untouched";
  path = untouched;
  EXPECT_FALSE(dialog.RunModal(nullptr, path));
  EXPECT_EQ(path, untouched);
}

TEST_F(DialogWindows, AFolderDialogOpensHomeForAMissingFolderAndListsAnUnreadableOneEmpty) {
  CTempFolder tree;
  tree.MakeFolder("locked");
  tree.Touch("locked/hidden");
  chmod((tree / "locked").c_str(), 0);
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may overwrite or free the text getenv points to. Afterwards oldHome only
  // tells whether HOME was set at all.
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", tree.Path().c_str(), 1);
  struct Row {
    std::string initial;
    std::string opens;
    int rows;  // -1: not checked
  };
  const bool readsAnything = geteuid() == 0;  // root reads unreadable folders
  // The missing folder falls back to HOME, here the temporary folder itself. The locked one
  // exists, so the dialog opens there, but shows 0 rows although it holds a file.
  for (const Row& row : {Row{tree / "missing", tree.Path(), -1}, Row{tree / "locked", tree / "locked", 0}}) {
    Dialogs::CFolderSelectDialog dialog;
    dialog.SetInitialFolder(row.initial.c_str());
    std::string opened;
    int rows = -1;
    WhenChooserShown([&](Dialogs::CChooserPanel& panel) {
      opened = panel.GetModel().GetFolder();
      rows = panel.GetList().GetRowCount();
      SendCloseRequest(XIdOf(panel));
    });
    char* path = nullptr;
    EXPECT_EQ(Outcome(dialog.RunModal(nullptr, path), path), "none") << row.initial;
    EXPECT_EQ(opened, row.opens);
    if (row.rows >= 0 && !readsAnything) {
      EXPECT_EQ(rows, row.rows);
    }
  }
  // Access is given back because the file inside cannot be removed without it. HOME is restored
  // too, since the environment is shared by the whole process.
  chmod((tree / "locked").c_str(), 0700);
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(DialogWindows, WithoutADisplayEveryDialogAnswersAsNotShown) {
  X11::CXLibraryConnection& library = X11::CXLibraryConnection::Get();
  // A connection that is already open would be used whatever name is set, so this test needs a
  // process in which no earlier dialog has opened one. The fixture's own display is a separate
  // connection.
  if (library.GetConnection()) GTEST_SKIP() << "the library's connection is in use";
  library.SetDisplayName(":32767");
  const char* buttons[] = {"Yes", "No"};
  const int box = ShowMessageBox(Box("Nowhere to show.", buttons, 2));
  Dialogs::CFileOpenDialog open;
  char* path = nullptr;
  const std::string file = Outcome(open.DoModal(nullptr, path), path);
  Dialogs::CFolderSelectDialog folders;
  char untouched[] = "untouched";
  path = untouched;
  const bool folder = folders.RunModal(nullptr, path);
  // The name is put back as soon as the last dialog has run, and the expectations then work on the
  // stored results.
  library.SetDisplayName(nullptr);
  EXPECT_EQ(box, -1);
  EXPECT_EQ(file, "none");
  EXPECT_FALSE(folder);
  EXPECT_EQ(path, untouched);
}

}  // namespace
}  // namespace OrvelTest
