// The default-button manager over real buttons in a tree of views: who is default after each step,
// what the buttons were told, focus moving the role, Clear, buttons that go before Clear, and
// Return pressing the window's default.
#include <gtest/gtest.h>

#include <memory>

#include "gui/controls/CDefaultButtonManager.h"
#include "platform/windowing/events/KeyCodes.h"
#include "tests/stdcontrols/ControlsSupport.h"

namespace OrvelTest {
namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Widgets::CButton;

std::string Joined(const Log& log) {
  std::string text;
  for (const auto& entry : log) text += (text.empty() ? "" : " ") + entry;
  return text;
}

struct StepCase {
  const char* steps;  // A, B: SetDefaultButton; 0: SetDefaultButton(null); C: Clear; a, b: focus A or B
  const char* told;   // SetDefault calls the buttons received
  char managerDefault;
  char windowDefault;  // the button Return presses
};

class DefaultSteps : public testing::TestWithParam<StepCase> {};

TEST_P(DefaultSteps, DefaultAfterEachStep) {
  const StepCase& c = GetParam();
  CTestTree tree;
  Log log;
  CRecordingButton a(&log, "A");
  CRecordingButton b(&log, "B");
  ASSERT_TRUE(tree.Add(a, C2DPoint(10, 10)));
  ASSERT_TRUE(tree.Add(b, C2DPoint(100, 10)));
  CDefaultButtonManager manager;
  for (const char* step = c.steps; *step != '\0'; ++step) {
    switch (*step) {
      case 'A':
        manager.SetDefaultButton(&a);
        break;
      case 'B':
        manager.SetDefaultButton(&b);
        break;
      case '0':
        manager.SetDefaultButton(nullptr);
        break;
      case 'C':
        manager.Clear();
        break;
      case 'a':
        a.SetFocus(true);
        break;
      case 'b':
        b.SetFocus(true);
        break;
      default:
        FAIL() << "bad step";
    }
  }
  EXPECT_EQ(Joined(log), c.told);
  const auto name = [&](const IButton* button) { return button == &a ? 'A' : button == &b ? 'B' : '-'; };
  EXPECT_EQ(name(manager.GetDefaultButton()), c.managerDefault);
  EXPECT_EQ(name(CButton::GetWindowDefault(tree.content.GetNativeHandle())), c.windowDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Manager, DefaultSteps,
    testing::Values(StepCase{"AB", "A+ A- B+", 'B', 'B'},
                    // Both registered: focus gives the role back to A, or keeps it with B.
                    StepCase{"ABa", "A+ A- B+ B- A+", 'A', 'A'}, StepCase{"ABb", "A+ A- B+ B- B+", 'B', 'B'},
                    // Registered once: one focus change, one hand-over.
                    StepCase{"AA", "A+ A- A+", 'A', 'A'}, StepCase{"AAa", "A+ A- A+ A- A+", 'A', 'A'},
                    // Null forgets only: A keeps its place in the window and is not told when B comes.
                    StepCase{"A0", "A+", '-', 'A'}, StepCase{"A0B", "A+ B+", 'B', 'B'},
                    // Clear keeps the default; focus changes no longer reach the manager.
                    StepCase{"ABCa", "A+ A- B+", 'B', 'B'}));

TEST(DefaultButtonManager, AButtonDeletedOrWhoseViewGoesBeforeClearIsForgotten) {
  CTestTree tree;
  Log log;
  auto a = std::make_unique<CRecordingButton>(&log, "A");
  CRecordingButton b(&log, "B");
  CRecordingButton c(&log, "C");
  ASSERT_TRUE(tree.Add(*a, C2DPoint(10, 10)));
  ASSERT_TRUE(tree.Add(b, C2DPoint(100, 10)));
  ASSERT_TRUE(tree.Add(c, C2DPoint(200, 10)));
  CDefaultButtonManager manager;
  manager.SetDefaultButton(&b);
  manager.SetDefaultButton(a.get());
  a.reset();
  EXPECT_EQ(manager.GetDefaultButton(), nullptr) << "the deleted default is not kept";
  log.clear();
  manager.SetDefaultButton(&c);
  EXPECT_EQ(Joined(log), "C+") << "nothing is sent to the deleted button";

  c.Destroy();
  EXPECT_EQ(manager.GetDefaultButton(), nullptr) << "a default whose view went is forgotten too";
  b.SetFocus(true);
  EXPECT_EQ(manager.GetDefaultButton(), &b) << "the others stay registered";
  // The manager goes first here: the buttons' events hold none of its commands afterwards.
}

struct ReturnCase {
  std::uint8_t key;
  std::uint32_t modifiers;
  bool enabled;
  bool shown;
  int clicks;
};

class ReturnKey : public testing::TestWithParam<ReturnCase> {};

TEST_P(ReturnKey, PressesTheWindowsDefaultButtonWhenItCan) {
  const ReturnCase& c = GetParam();
  CTestTree tree;
  CButton button;
  ASSERT_TRUE(tree.Add(button, C2DPoint(10, 10)));
  Log log;
  CLogCommand onClick(&log, "click");
  button.GetClickEvent()->AddListener(&onClick);
  CDefaultButtonManager manager;
  manager.SetDefaultButton(&button);
  button.Enable(c.enabled);
  button.Show(c.shown);
  const CInputMessage message = KeyMessage(c.key, c.modifiers);
  const CKeyEvent event(message);
  EXPECT_EQ(manager.HandleKeyDown(event, tree.content.GetNativeHandle()), c.clicks == 1);
  EXPECT_EQ(static_cast<int>(log.size()), c.clicks);
  button.GetClickEvent()->RemoveAllListener(&onClick);
}

INSTANTIATE_TEST_SUITE_P(Manager, ReturnKey,
                         testing::Values(ReturnCase{KeyCodes::kReturn, 0, true, true, 1},
                                         ReturnCase{KeyCodes::kReturn, ModifierFlag::kShift, true, true, 1},
                                         ReturnCase{KeyCodes::kReturn, ModifierFlag::kControl, true, true, 0},
                                         ReturnCase{KeyCodes::kReturn, ModifierFlag::kOption, true, true, 0},
                                         ReturnCase{KeyCodes::kSpace, 0, true, true, 0},
                                         ReturnCase{KeyCodes::kReturn, 0, false, true, 0},
                                         ReturnCase{KeyCodes::kReturn, 0, true, false, 0}));

TEST(DefaultButtonManager, ReturnFindsNoDefaultInAnotherWindowOrWithoutOne) {
  CTestTree one;
  CTestTree other;
  CButton button;
  ASSERT_TRUE(one.Add(button, C2DPoint(10, 10)));
  CDefaultButtonManager manager;
  const CInputMessage message = KeyMessage(KeyCodes::kReturn);
  const CKeyEvent event(message);
  EXPECT_FALSE(manager.HandleKeyDown(event, one.content.GetNativeHandle())) << "no default yet";
  manager.SetDefaultButton(&button);
  EXPECT_FALSE(manager.HandleKeyDown(event, other.content.GetNativeHandle()));
  EXPECT_FALSE(manager.HandleKeyDown(event, nullptr));
  button.SetDefault(false);
  EXPECT_FALSE(manager.HandleKeyDown(event, one.content.GetNativeHandle())) << "taken back by the button";
}

}  // namespace
}  // namespace OrvelTest
