/*
 * Runs message boxes without a window and checks which button index comes back. ShowMessageBox
 * turns the info into a model, asks an installed responder first and otherwise runs a view, which
 * pumps the run loop until the CModalAnswer has ended. The answer's code then becomes an index, or
 * -1 when no button was chosen. The view moves the clock by hand, so timeouts of seconds take no
 * real time. Tests that install a responder or a view globally set it back to null at their end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/commands/ICommand.h"
#include "gui/dialogs/CMessageBox.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/IDialogResponder.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/runloop/IRunLoopClock.h"

namespace {

using Orvel::GUI::CMessageBoxInfo;
using Orvel::GUI::CMessageBoxModel;
using Orvel::GUI::CModalAnswer;
using Orvel::GUI::CRunLoop;
using Orvel::GUI::EMessageKind;
using Orvel::GUI::IMessageBoxView;

// The clock counts nanoseconds, so a second is 1000 of these.
constexpr std::uint64_t kMillisecond = 1000000;

// Time stands still unless somebody changes now, so it is known in which step a timer comes due.
class CManualClock : public Orvel::GUI::IRunLoopClock {
 public:
  std::uint64_t NowNanoseconds() const override { return now; }
  std::uint64_t now = 5 * kMillisecond;
};

// A window stand-in: pumps the run loop in 100 ms steps of the clock, pressing its button (if any)
// after `pressAfterSteps` steps, like a user who answers late.
class CFakeBoxView : public IMessageBoxView {
 public:
  CFakeBoxView(CRunLoop& loop, CManualClock& clock) : mLoop(loop), mClock(clock) {}
  bool Run(const CMessageBoxModel& model, CModalAnswer& answer) override {
    shown = model;
    ++runs;
    // Read before the first pump, so it includes the timer that the box has set for its own
    // timeout.
    timersWhileShown = mLoop.GetTimerCount();
    // Returns without ending the answer, which tells the caller that nobody saw the box.
    if (!canShow) return false;
    // The limit of 1000 steps, 100 seconds on the clock, keeps a box that nobody answers from
    // looping forever.
    for (int step = 0; step < 1000 && !answer.IsEnded(); ++step) {
      // The press comes before the clock moves, and the step is still finished. A press at step 50
      // therefore gives 51 steps. With -1 the comparison never holds, so no button is pressed.
      if (step == pressAfterSteps) answer.End(pressCode);
      mClock.now += 100 * kMillisecond;
      mLoop.Pump();
      ++steps;
    }
    return true;
  }
  bool canShow = true;
  int pressAfterSteps = 0;
  int pressCode = CModalAnswer::kFirstButton;
  int runs = 0;
  int steps = 0;
  int timersWhileShown = 0;
  CMessageBoxModel shown;

 private:
  CRunLoop& mLoop;
  CManualClock& mClock;
};

class CCountCommand : public Orvel::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// The order of the members matters: the loop takes the address of the clock, and the view keeps
// references to both, so each is built after what it uses and destroyed before it.
class MessageBox : public testing::Test {
 protected:
  CManualClock clock;
  CRunLoop loop{&clock};
  CFakeBoxView view{loop, clock};
};

TEST(MessageBoxResult, CodesMapToButtonsOrMinusOne) {
  struct Case {
    int code;
    int buttonsCount;
    int expected;
  };
  // A code is 1000 plus the index and counts only below the number of buttons: 1003 of four gives
  // 3, 1004 gives -1. With no buttons asked for, the box has its own one, so 1000 gives 0, and so
  // does the code 0, which means nothing when there are two.
  const std::vector<Case> cases = {
      {1000, 3, 0}, {1001, 3, 1}, {1002, 3, 2}, {1003, 4, 3}, {1004, 4, -1}, {999, 2, -1},
      {-1, 2, -1},  {0, 0, 0},    {0, 2, -1},   {1000, 0, 0}, {-1, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Orvel::GUI::MapMessageBoxResult(c.code, c.buttonsCount), c.expected) << c.code << "/" << c.buttonsCount;
}

TEST(MessageBoxModel, TextsButtonsAndStyles) {
  CMessageBoxInfo info;
  info.buttons[0] = "Yes";
  // A missing title in the middle becomes an empty one and is not dropped, so the later buttons
  // keep their indexes.
  info.buttons[1] = nullptr;
  info.buttons[2] = "Maybe";
  // C3 starts a two-byte character in UTF-8, but a space follows. The model replaces the lone byte
  // with U+FFFD, which is EF BF BD.
  info.caption = "Bad \xC3 byte";
  info.buttons[3] = "Cancel";
  struct Case {
    int count;
    std::vector<std::string> buttons;
    bool own;
    int escape;
  };
  // Counts over four are cut to four, and zero or less brings the box's own OK. Escape gives index
  // 3 as long as Cancel is among the counted buttons. With a count of 2 or 1 it is not, and Escape
  // has no button.
  const std::vector<Case> cases = {
      {6, {"Yes", "", "Maybe", "Cancel"}, false, 3},
      {4, {"Yes", "", "Maybe", "Cancel"}, false, 3},
      {2, {"Yes", ""}, false, -1},
      {1, {"Yes"}, false, -1},
      // Escape closes a box whose only button is OK, as that button does.
      {0, {"OK"}, true, 0},
      {-3, {"OK"}, true, 0},
  };
  for (const Case& c : cases) {
    info.buttonsCount = c.count;
    const CMessageBoxModel model = CMessageBoxModel::FromInfo(info);
    EXPECT_EQ(model.buttons, c.buttons) << c.count;
    EXPECT_EQ(model.ownButton, c.own) << c.count;
    EXPECT_EQ(model.GetReturnButton(), 0);
    EXPECT_EQ(model.GetEscapeButton(), c.escape) << c.count;
    EXPECT_EQ(model.body, "");
    EXPECT_EQ(model.heading, "Bad \xEF\xBF\xBD byte");
  }
  // Only 2 and 3 select another kind. Any other style tried here, negative ones included, falls
  // back to information.
  const std::vector<std::pair<int, EMessageKind>> styles = {
      {0, EMessageKind::kInformation}, {1, EMessageKind::kInformation}, {2, EMessageKind::kError},
      {3, EMessageKind::kWarning},     {7, EMessageKind::kInformation}, {-1, EMessageKind::kInformation},
  };
  for (const auto& [style, kind] : styles) {
    info.style = style;
    EXPECT_EQ(CMessageBoxModel::FromInfo(info).kind, kind) << style;
  }
}

TEST_F(MessageBox, PressedButtonGivesItsIndex) {
  struct Case {
    int buttonsCount;
    int code;
    int expected;
  };
  const std::vector<Case> cases = {
      {3, CModalAnswer::kFirstButton + 2, 2},
      {6, CModalAnswer::kFirstButton + 3, 3},
      {0, CModalAnswer::kFirstButton, 0},  // the box's own OK
      {3, CModalAnswer::kNoButton, -1},    // closed without a button
  };
  CMessageBoxInfo info;
  info.buttons[0] = "A";
  info.buttons[1] = "B";
  info.buttons[2] = "C";
  info.buttons[3] = "D";
  for (const Case& c : cases) {
    info.buttonsCount = c.buttonsCount;
    // Steps are counted from zero in each run, so one view can serve all the cases.
    view.pressAfterSteps = 2;
    view.pressCode = c.code;
    EXPECT_EQ(Orvel::GUI::ShowMessageBox(info, &loop, &view), c.expected) << c.code;
  }
}

TEST_F(MessageBox, TimeoutEndsTheRunWithMinusOneWhileGuiTimersKeepFiring) {
  CCountCommand tick;
  // Stands for a timer of the rest of the GUI, which has to go on while the box is open.
  loop.AddTimer(clock.now + 100 * kMillisecond, 100 * kMillisecond, &tick);
  CMessageBoxInfo info;
  info.buttonsCount = 2;
  info.buttons[0] = "A";
  info.buttons[1] = "B";
  info.timeout = 1;
  view.pressAfterSteps = -1;  // nobody answers
  EXPECT_EQ(Orvel::GUI::ShowMessageBox(info, &loop, &view), -1);
  // The tick and the box's own timeout.
  EXPECT_EQ(view.timersWhileShown, 2);
  // 100 ms steps: the run ends at the tenth, once the clock has passed one second.
  EXPECT_EQ(view.steps, 10);
  // The tick comes due in each of the ten pumps. The check asks for nine, so it does not depend on
  // whether the tick or the timeout goes first in the last pump.
  EXPECT_GE(tick.count, 9);
  // The box's timer is gone; the GUI timer stays.
  EXPECT_EQ(loop.GetTimerCount(), 1);

  // A press before the timeout wins, and the timer still goes.
  view.pressAfterSteps = 3;
  view.pressCode = CModalAnswer::kFirstButton + 1;
  EXPECT_EQ(Orvel::GUI::ShowMessageBox(info, &loop, &view), 1);
  // The timeout had not fired when the button was pressed, so the box had to remove the timer
  // itself. Left behind, it would fire after the box is gone.
  EXPECT_EQ(loop.GetTimerCount(), 1);
}

TEST_F(MessageBox, NoTimeoutBelowOneSecond) {
  CMessageBoxInfo info;
  for (int timeout : {0, -1}) {
    info.timeout = timeout;
    view.pressAfterSteps = 50;  // five seconds later
    EXPECT_EQ(Orvel::GUI::ShowMessageBox(info, &loop, &view), 0) << timeout;
    // No timer is set at all, where a timeout of zero might otherwise end the box at once.
    EXPECT_EQ(view.timersWhileShown, 0);
    EXPECT_EQ(view.steps, 51);  // answered after five seconds: nothing ended the run before
    // The view adds up its steps over all runs, so the next round has to start from zero.
    view.steps = 0;
  }
}

TEST_F(MessageBox, NotShownGivesMinusOne) {
  CMessageBoxInfo info;
  info.buttonsCount = 0;
  info.timeout = 3;
  view.canShow = false;
  EXPECT_EQ(Orvel::GUI::ShowMessageBox(info, &loop, &view), -1);
  // A view that could not show the box must not leave the timer of three seconds behind.
  EXPECT_EQ(loop.GetTimerCount(), 0);
  // Nothing installed at all.
  EXPECT_EQ(Orvel::GUI::ShowMessageBox(info, &loop, nullptr), -1);
}

class CBoxResponder : public Orvel::GUI::Dialogs::IDialogResponder {
 public:
  EFileAnswer TakeFileDialogAnswer(const Orvel::GUI::Dialogs::CFileDialogRequest& /*request*/,
                                   std::string& /*path*/) override {
    return EFileAnswer::kNone;
  }
  bool TakeMessageBoxAnswer(const CMessageBoxModel& box, int& button) override {
    // Noted before the check for answers, so a question left unanswered is counted as well.
    seen.push_back(box.heading);
    // False means no opinion, and the window is shown. It differs from answering -1, which closes
    // the box without a button.
    if (answers.empty()) return false;
    button = answers.front();
    answers.erase(answers.begin());
    return true;
  }
  std::vector<int> answers;
  std::vector<std::string> seen;
};

TEST_F(MessageBox, ResponderAnswersInsteadOfTheWindow) {
  CBoxResponder responder;
  Orvel::GUI::Dialogs::SetDialogResponder(&responder);
  Orvel::GUI::Dialogs::SetMessageBoxView(&view);
  responder.answers = {2, -1, 7};
  CMessageBoxInfo info;
  info.caption = "Save?";
  info.buttonsCount = 3;
  // Called without a view, so the one installed above would be used if the responder did not
  // answer.
  EXPECT_EQ(Orvel::GUI::ShowMessageBox(info, &loop), 2);
  EXPECT_EQ(Orvel::GUI::ShowMessageBox(info, &loop), -1);
  EXPECT_EQ(Orvel::GUI::ShowMessageBox(info, &loop), -1);  // no such button
  EXPECT_EQ(view.runs, 0);
  // Nothing queued: the window shows.
  view.pressAfterSteps = 0;
  view.pressCode = CModalAnswer::kFirstButton + 1;
  EXPECT_EQ(Orvel::GUI::ShowMessageBox(info, &loop), 1);
  EXPECT_EQ(view.runs, 1);
  // Three answered questions and the one that went on to the window.
  EXPECT_EQ(responder.seen.size(), 4u);
  // Both installed objects are destroyed when this test ends, and a later box must not reach them.
  Orvel::GUI::Dialogs::SetDialogResponder(nullptr);
  Orvel::GUI::Dialogs::SetMessageBoxView(nullptr);
}

TEST_F(MessageBox, AlertsShowTheirKindWithTheirOwnButton) {
  Orvel::GUI::Dialogs::SetMessageBoxView(&view);
  // The three functions share one signature, so a table can pair each with the kind it has to
  // show.
  const std::vector<std::pair<void (*)(Orvel::GUI::WindowSystem::WindowHandle, const char*, const char*), EMessageKind>>
      alerts = {
          {&Orvel::GUI::GUIUtils::ShowErrorMessageBox, EMessageKind::kError},
          {&Orvel::GUI::GUIUtils::ShowWarningMessageBox, EMessageKind::kWarning},
          {&Orvel::GUI::GUIUtils::ShowInfoMessageBox, EMessageKind::kInformation},
      };
  for (const auto& [show, kind] : alerts) {
    // The second argument is the body, where null becomes an empty text, and the third is the
    // heading. No loop is passed, and the view presses its first button at step 0, so the call
    // returns by itself.
    show(nullptr, nullptr, "Heading");
    EXPECT_EQ(view.shown.kind, kind);
    EXPECT_EQ(view.shown.body, "");
    EXPECT_EQ(view.shown.heading, "Heading");
    EXPECT_EQ(view.shown.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(view.shown.ownButton);
  }
  EXPECT_EQ(view.runs, 3);
  Orvel::GUI::Dialogs::SetMessageBoxView(nullptr);
}

}  // namespace
