// The control context menu without a window: its items, each choice in every state, and the bracket around it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "gui/menu/CNativeMenu.h"
#include "gui/menu/CPopupMenu.h"
#include "platform/runloop/CModalFiber.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "plugin/editor/CMIDIAutomSetupCommand.h"
#include "plugin/values/TValue.h"
#include "tests/editor/MIDISetupSupport.h"

namespace OrvelTest {
namespace {

using Orvel::Audio::Plugin::CMIDIAutomSetupCommand;
using Flag = Orvel::Core::TValue<bool, Orvel::Core::CEventProvider>;

// Answers the menu from a script and remembers how the items stood.
class CScriptedCommand final : public CMIDIAutomSetupCommand {
 public:
  using CMIDIAutomSetupCommand::CMIDIAutomSetupCommand;
  // A menu closed without a choice returns -1, so a rig that never sets this changes nothing.
  int choice = -1;
  // Copies, so the tests can read the items after Execute has returned and the menu is gone.
  std::vector<Orvel::GUI::CNativeMenu::CItem> items;
  bool capturedWhileShown = false;
  // Set by the rig to the same bracket the command captures; left null, capturedWhileShown stays
  // false.
  Orvel::Core::ICapture* skinUI = nullptr;

 protected:
  // Execute calls this where a menu would wait for the user. It notes the items and the capture as
  // they stand at that moment, then returns the scripted choice at once, so Execute runs straight
  // through.
  int ShowMenu(Orvel::GUI::CPopupMenu& menu, const Orvel::Core::C2DPoint& /*point*/) override {
    items.clear();
    for (int i = 0; i < menu.GetNativeMenu().GetCount(); ++i) items.push_back(*menu.GetNativeMenu().GetItem(i));
    capturedWhileShown = skinUI != nullptr && skinUI->IsCaptured();
    return choice;
  }
  Orvel::Core::C2DPoint GetMousePosition() override { return {12, 34}; }
};

// Everything the command refers to is declared before it. Members are destroyed in reverse order,
// so the command goes first and can still let go of the setting, message, flag and report it
// listens to.
struct CommandRig {
  CommandRig(bool output, bool withFlag) : setting(!output), flag(true) {
    // The flag is optional for the command: without withFlag it gets a null pointer, while the
    // rig's own flag still exists and stays true.
    command = std::make_unique<CScriptedCommand>(window, setting, &message, gain, &bracket, withFlag ? &flag : nullptr,
                                                 output, &report);
    command->skinUI = &bracket;
  }
  void Choose(int choice) {
    command->choice = choice;
    command->Execute();
  }
  Orvel::GUI::CCustomWidget window;
  Orvel::Audio::Plugin::CMIDICCSetting setting;
  Orvel::Audio::Plugin::CMIDICCMessage message;
  Orvel::DataModel::Objects::CParamInfo gain{2, "Gain", "dB", "", nullptr, -24, 24, 0};
  CBracketLog bracket;
  Flag flag;
  CRunCounter report;
  std::unique_ptr<CScriptedCommand> command;
};

// All 32 combinations of four choices, learning, direction and flag run on a fresh rig each, so no
// combination inherits state from another.
TEST(MIDIAutomSetupCommand, EveryChoiceInEveryState) {
  for (int choice : {0, 1, 2, -1}) {
    for (bool learning : {false, true}) {
      for (bool output : {false, true}) {
        for (bool withFlag : {false, true}) {
          SCOPED_TRACE(testing::Message() << "choice " << choice << (learning ? " learning" : "") << " "
                                          << (output ? "output" : "input") << (withFlag ? " flag" : ""));
          CommandRig rig(output, withFlag);
          if (learning) rig.Choose(0);
          // Learning is started by a choice of its own, which switches MIDI on, clears the flag
          // and logs a bracket. These lines put the known start back, so what is checked below
          // comes from the second choice alone.
          rig.setting.SetMIDIEnabled(false);
          rig.setting.SetAutomationEnabled(true);
          rig.flag.SetValue(true);
          rig.bracket.log.clear();
          // A baseline and not zero, because the setup above may already have been reported.
          const int reportsBefore = rig.report.runs;

          rig.Choose(choice);
          ASSERT_EQ(rig.command->items.size(), 4u);
          EXPECT_EQ(rig.command->items[0].title, "MIDI Learn");
          EXPECT_EQ(rig.command->items[1].title, "MIDI Unlearn");
          EXPECT_EQ(rig.command->items[2].title, "Enable Automation");
          EXPECT_EQ(rig.command->items[3].title, "Settings...");
          EXPECT_EQ(rig.command->items[0].checked, learning);
          EXPECT_TRUE(rig.command->items[2].checked) << "automation is on";
          EXPECT_EQ(rig.command->items[2].enabled, output);
          EXPECT_TRUE(rig.command->capturedWhileShown);
          EXPECT_EQ(rig.bracket.log, "()") << "one capture around the whole choice";

          // Choice 0 while already learning only stops learning: it enables no MIDI and leaves the
          // flag true.
          const bool startsLearning = choice == 0 && !learning;
          // The automation item is disabled for an input, so choice 2 must leave automation on
          // there even though the script picks it.
          const bool toggles = choice == 2 && output;
          // Choice 0 flips learning, choice 1 ends it, and 2 or -1 keep it as it was.
          EXPECT_EQ(rig.command->IsLearning(), choice == 0 ? !learning : (choice == 1 ? false : learning));
          EXPECT_EQ(rig.setting.IsMIDIEnabled(), startsLearning);
          EXPECT_EQ(rig.setting.IsAutomationEnabled(), !toggles);
          if (withFlag) {
            EXPECT_EQ(rig.flag.GetValue(), !(startsLearning || toggles));
          }
          const bool changed = startsLearning || toggles;
          if (changed) {
            EXPECT_GT(rig.report.runs, reportsBefore) << "the change counts as a user edit";
          }
          if (choice == -1) {
            EXPECT_EQ(rig.report.runs, reportsBefore) << "dismissed: nothing but the bracket";
          }
        }
      }
    }
  }
}

// Learning follows the message's channel and number separately, so each setter shows up in the
// setting without a further choice.
TEST(MIDIAutomSetupCommand, LearningTakesEveryMessageUntilUnlearned) {
  CommandRig rig(false, true);
  rig.Choose(0);
  rig.message.SetChannel(4);
  rig.message.SetNumber(21);
  EXPECT_EQ(rig.setting.GetChannel(), 4);
  EXPECT_EQ(rig.setting.GetNumber(), 21);
  // Unlearn undoes two things: it stops following the message, so 99 is ignored, and it switches
  // off the MIDI that learning had switched on.
  rig.Choose(1);
  EXPECT_FALSE(rig.command->IsLearning());
  EXPECT_FALSE(rig.setting.IsMIDIEnabled());
  rig.message.SetNumber(99);
  EXPECT_EQ(rig.setting.GetNumber(), 21) << "channel and number stay as they are";
}

// The command goes while it is still subscribed to the message, the setting and the flag. The
// three changes that follow would call into a deleted object if one subscription were left.
TEST(MIDIAutomSetupCommand, DeletedWhileLearningLeavesNothingListening) {
  auto rig = std::make_unique<CommandRig>(true, true);
  rig->Choose(0);
  rig->command.reset();
  rig->message.SetNumber(5);
  EXPECT_EQ(rig->setting.GetNumber(), 0);
  // Taken after the deletion, so only reports caused by the two changes below could raise it.
  const int runs = rig->report.runs;
  rig->setting.SetChannel(9);
  rig->flag.SetValue(false);
  EXPECT_EQ(rig->report.runs, runs) << "the change report is no longer subscribed";
}

// The menu's wait as a real one makes it inside a host's call: parked on the editor's fiber until answered.
class CParkedCommand final : public CMIDIAutomSetupCommand {
 public:
  using CMIDIAutomSetupCommand::CMIDIAutomSetupCommand;
  // Must be set before Execute, because ShowMenu dereferences it; the inherited constructor does
  // not take it.
  Orvel::GUI::CRunLoop* loop = nullptr;
  // Empty means that the menu still waits; a value, even -1, ends the wait.
  std::optional<int> answer;

 protected:
  // Parks until the answer is there. If the loop ends while the answer is still empty, -1 makes it
  // count as dismissed.
  int ShowMenu(Orvel::GUI::CPopupMenu& /*menu*/, const Orvel::Core::C2DPoint& /*point*/) override {
    Orvel::GUI::WindowSystem::RunModalLoop(*loop, [this] { return answer.has_value(); });
    return answer.value_or(-1);
  }
  Orvel::Core::C2DPoint GetMousePosition() override { return {12, 34}; }
};

TEST(MIDIAutomSetupCommand, AMenuWaitingInsideAHostCallHoldsItsCaptureUntilAnsweredOrCancelled) {
  for (const bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "answered");
    Orvel::GUI::CRunLoop loop;
    Orvel::GUI::CModalFiber fiber;
    Orvel::GUI::CCustomWidget window;
    Orvel::Audio::Plugin::CMIDICCSetting setting(true);
    Orvel::Audio::Plugin::CMIDICCMessage message;
    Orvel::DataModel::Objects::CParamInfo gain{2, "Gain", "dB", "", nullptr, -24, 24, 0};
    CBracketLog bracket;
    CRunCounter report;
    CParkedCommand command(window, setting, &message, gain, &bracket, nullptr, false, &report);
    command.loop = &loop;
    // Run returns while Execute is still parked inside ShowMenu, which is what lets the test look
    // at the half-finished choice.
    fiber.Run([&] { command.Execute(); });
    // Resuming without an answer must only park again: the loop checks its condition and finds
    // nothing.
    for (int i = 0; i < 10; ++i) fiber.Resume();
    ASSERT_TRUE(fiber.IsPending());
    EXPECT_EQ(bracket.log, "(") << "captured while the menu waits";
    if (cancelled) {
      fiber.Cancel();
    } else {
      // The answer has to be in place before the resume, since that is when the loop looks for it.
      command.answer = 0;
      fiber.Resume();
    }
    EXPECT_FALSE(fiber.IsPending());
    EXPECT_EQ(bracket.log, "()") << "the capture ends exactly once";
    EXPECT_EQ(command.IsLearning(), !cancelled) << "a cancelled menu chose nothing";
    // The fiber has finished in both cases by now, so another cancel must not close the bracket a
    // second time.
    fiber.Cancel();
    EXPECT_EQ(bracket.log, "()");
  }
}

}  // namespace
}  // namespace OrvelTest
