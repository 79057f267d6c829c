// The image drop-down list without a server: its menu built from the parameter's positions, opened from the run
// loop after the release and answered by the scripted responder; resets; a list destroyed before its menu opens
// or by the pick itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/TCommand.h"
#include "datamodel/objects/CEnumToText.h"
#include "gui/menu/CPopupMenu.h"
#include "platform/responder/CScriptedResponder.h"
#include "tests/support/CallCommand.h"
#include "tests/support/GestureProbe.h"
#include "tests/widgets/DropDownSupport.h"
#include "tests/widgets/InputSteps.h"
#include "widgets/CGUIImageParamDropDownList.h"
#include "widgets/CGUIInvisibleWidgets.h"

namespace OrvelTest {
namespace {

using namespace InputSteps;
using Orvel::DataModel::GUIWidgets::CGUIImageParamDropDownList;
using Orvel::GUI::CScriptedResponder;
namespace Keys = Orvel::GUI::KeyCodes;
using S = EStep;

// An integer parameter 0..1 shown as "Off" and "On".
std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> MakeOnOff(double value) {
  auto param = std::make_unique<Orvel::DataModel::Objects::CCaptureParam>();
  param->GetInfo().SetType(Orvel::DataModel::Objects::kParamTypeInteger);
  param->GetInfo().SetValueToText(new Orvel::DataModel::Objects::CEnumToText("Off;On"), true);
  param->GetInfo().SetMax(1);
  param->SetValue(value);
  return param;
}

// One drop-down list in a posting tree, its parameter watched.
struct CDropDownRig {
  explicit CDropDownRig(std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> p, int positions = 0)
      : param(std::move(p)) {
    // The rig never deletes the list itself. A test that destroys it early first takes it out of
    // the root with RemoveChild, and from then on this pointer and Position() must not be used.
    list = new CGUIImageParamDropDownList(*param);
    list->SetSize(C2DSize(60, 20));
    list->SetPosition(C2DPoint(10, 10));
    tree.root->AddChild(list, 1);
    // Zero keeps the count the list has by itself, as the On/Off rows want. Any other value is
    // passed on, including the -1 of the continuous row, so the test must be for non-zero and not
    // for positive.
    if (positions != 0) list->GetParamControl().SetStepsCount(positions);
    probe = std::make_unique<CGestureProbe>(*param);
    driver = std::make_unique<KnobSupport::CLightDriver>(*list);
    responder.Install();
  }
  void Run(const std::vector<CStep>& steps) {
    for (const CStep& step : steps) {
      // The run loop is pumped here because it belongs to the tree; the other steps are input and
      // go through the driver.
      if (step.kind == S::kRunLoop) {
        tree.RunLoop();
      } else {
        // A failed ASSERT leaves only Run, not the test that called it, so the remaining steps are
        // skipped while the caller's own checks still execute.
        ASSERT_TRUE(SendStep(*driver, step, *list));
      }
    }
  }
  double Position() { return list->GetParamControl().GetPosition(); }

  // Declared before the tree and the probe, so it is destroyed after them: the list and the probe
  // are both built on *param.
  std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> param;
  CPostingTree tree;
  CGUIImageParamDropDownList* list = nullptr;
  std::unique_ptr<CGestureProbe> probe;
  std::unique_ptr<KnobSupport::CLightDriver> driver;
  CScriptedResponder responder;
};

// Ends at the release without pumping the loop, so a test can look at the list, or destroy it,
// while the menu is still only posted.
const std::vector<CStep> kClick = {Do(S::kEnter), Press(), Release()};

TEST(DropDownList, TheMenuTitlesEachPositionAsTheParameterShowsItAndChecksTheNearest) {
  struct Row {
    const char* name;
    // A factory, since each rig takes ownership of the parameter it is given.
    std::function<std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam>()> make;
    int positions;
    // With five positions over 0..1 the values are 0, 0.25, 0.5, 0.75 and 1. The two quarters lie
    // halfway between one-decimal texts and are expected with the even digit, "0.2" and "0.8".
    std::vector<std::string> titles;
    // Index of the nearest position: 0.4 is 0.10 away from 0.5 but 0.15 away from 0.25, so item 2
    // is checked. With a single position item 0 is checked, however far the value is from it.
    int checked;
  } rows[] = {
      {"enumeration of two at its first", [] { return MakeOnOff(0); }, 0, {"Off ", "On "}, 0},
      {"between two positions",
       [] { return MakeParam(0, 1, 0.4, "Mix", "%"); },
       5,
       {"0.0 %", "0.2 %", "0.5 %", "0.8 %", "1.0 %"},
       2},
      {"one position", [] { return MakeParam(0, 1, 0.7, "Mix", "%"); }, 1, {"0.0 %"}, 0},
  };
  // The viewer's own template puts the (here empty) unit after a space.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDropDownRig rig(row.make(), row.positions);
    Orvel::GUI::CPopupMenu menu;
    ASSERT_EQ(rig.list->GetDropDownAction().BuildMenu(menu), static_cast<int>(row.titles.size()));
    Orvel::GUI::CNativeMenu& items = menu.GetNativeMenu();
    // Has to stop the test on a mismatch, because the loop below indexes the titles by the menu's
    // own count.
    ASSERT_EQ(items.GetCount(), static_cast<int>(row.titles.size()));
    for (int i = 0; i < items.GetCount(); ++i) {
      EXPECT_EQ(items.GetItem(i)->title, row.titles[static_cast<std::size_t>(i)]) << i;
      // Compared for each item, so a second check mark fails as surely as a missing one.
      EXPECT_EQ(items.GetItem(i)->checked, i == row.checked) << i;
    }
  }
}

TEST(DropDownList, BehaviourTable) {
  struct Row {
    const char* name;
    std::function<std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam>()> make;
    int positions;
    // Queues the responder's reply before any input is sent. Several rows that expect no menu
    // queue a pick as well, so that a menu shown by mistake would be answered and not just
    // counted.
    std::function<void(CScriptedResponder&)> answers;
    std::vector<CStep> steps;
    double expect;
    int asked;  // menus shown
    // Gestures begun, and also the number that must have ended. A dismissed menu still counts one,
    // although the value stays; a release outside counts none.
    int begun;
    int outside = 0;
  } rows[] = {
      {"pick the second of two", [] { return MakeOnOff(0); }, 0, [](auto& r) { r.AnswerMenuItem(1); }, kClick, 1.0, 1,
       1},
      {"dismissed: unchanged, one bracket", [] { return MakeOnOff(0); }, 0, [](auto& r) { r.AnswerCancel(); }, kClick,
       0.0, 1, 1},
      {"continuous: no menu", [] { return MakeParam(0, 1, 0.3); }, -1, [](auto& r) { r.AnswerMenuItem(0); }, kClick,
       0.3, 0, 0},
      {"one position: its one item sets 0", [] { return MakeParam(0, 1, 0.7); }, 1,
       [](auto& r) { r.AnswerMenuItem(0); }, kClick, 0.0, 1, 1},
      {"right click resets, no menu",
       [] { return MakeParam(0, 1, 0.9); },
       3,
       [](auto& r) { r.AnswerMenuItem(0); },
       {Do(S::kEnter), Do(S::kRightClick)},
       0.5,
       0,
       1},
      {"'d' resets in one bracket",
       [] { return MakeParam(0, 1, 0.9); },
       3,
       [](auto&) {},
       {Char('d'), CharUp('d')},
       0.5,
       0,
       1,
       0},
      {"'D' resets in one bracket",
       [] { return MakeParam(0, 1, 0.9); },
       3,
       [](auto&) {},
       {Char('D'), CharUp('D')},
       0.5,
       0,
       1,
       0},
      {"Return opens at its release",
       [] { return MakeParam(0, 1, 0.0); },
       3,
       [](auto& r) { r.AnswerMenuItem(2); },
       {KeyDown(Keys::kReturn), KeyDown(Keys::kReturn), KeyUp(Keys::kReturn)},
       1.0,
       1,
       1},
      {"a double click opens one menu",
       [] { return MakeParam(0, 1, 0.0); },
       3,
       [](auto& r) { r.AnswerMenuItem(1); },
       {Do(S::kEnter), Press(), Release(), Do(S::kDoubleClick)},
       0.5,
       1,
       1},
      {"a release outside opens nothing",
       [] { return MakeParam(0, 1, 0.0); },
       3,
       [](auto& r) { r.AnswerMenuItem(1); },
       {Do(S::kEnter), Press(), Do(S::kLeave), Release(300, 300)},
       0.0,
       0,
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDropDownRig rig(row.make(), row.positions);
    // Differs from the 0.9 the reset rows start at, so a reset shows in the position.
    rig.param->GetInfo().SetDefault(0.5);
    row.answers(rig.responder);
    rig.Run(row.steps);
    // Nothing opens inside the dispatch of the input: only the run loop shows the menu.
    EXPECT_EQ(rig.responder.GetAskedCount(), 0);
    rig.tree.RunLoop();
    EXPECT_EQ(rig.responder.GetAskedCount(), row.asked);
    // Item i of n positions lands on i / (n - 1): item 1 of 3 gives 0.5 and item 2 gives 1.0. The
    // single position has no such quotient and gives 0.
    EXPECT_NEAR(rig.Position(), row.expect, 1e-12);
    EXPECT_EQ(rig.probe->begun, row.begun);
    EXPECT_EQ(rig.probe->ended, row.begun);
    EXPECT_EQ(rig.probe->changesOutsideGesture, row.outside);
  }
}

TEST(DropDownList, AListDestroyedBeforeItsMenuOpensCancelsIt) {
  CDropDownRig rig(MakeOnOff(0));
  rig.responder.AnswerMenuItem(1);
  rig.Run(kClick);
  // Shows that the click did request a menu; without this the zero count below would also pass if
  // nothing had been posted.
  EXPECT_TRUE(rig.list->GetDropDownAction().IsOpenPending());
  // Removal comes before the delete, so that the root is not left with a pointer to a dead child.
  rig.tree.root->RemoveChild(rig.list);
  delete rig.list;
  // Pumped after the delete on purpose: whatever the click left in the loop must now run without
  // reaching the list.
  rig.tree.RunLoop();
  EXPECT_EQ(rig.responder.GetAskedCount(), 0);
  // Read from the parameter, as Position() would go through the deleted list.
  EXPECT_EQ(rig.param->GetValue(), 0.0);
  // The gesture starts with the menu and not with the click, so a cancelled opening leaves no
  // bracket to close.
  EXPECT_EQ(rig.probe->begun, 0);
}

// The pick's new value destroys the list, as a skin reload would: the menu's handling ends there, and the
// gesture the host saw begin still ends.
TEST(DropDownList, APickThatDestroysTheListEndsThere) {
  CDropDownRig rig(MakeOnOff(0));
  bool gone = false;
  CCallCommand destroy([&] {
    // Guards against a second delete should the value change be announced again.
    if (gone) return;
    gone = true;
    rig.tree.root->RemoveChild(rig.list);
    delete rig.list;
  });
  rig.param->GetValueChangedEvent().AddListener(&destroy);
  rig.responder.AnswerMenuItem(1);
  rig.Run(kClick);
  // The list is deleted inside this call, while its own menu pick is still being handled.
  rig.tree.RunLoop();
  // The command lives on this test's stack and goes before the rig's parameter does, so it must
  // not stay registered.
  rig.param->GetValueChangedEvent().RemoveAllListener(&destroy);
  EXPECT_TRUE(gone);
  EXPECT_EQ(rig.param->GetValue(), 1.0);
  EXPECT_EQ(rig.probe->begun, 1);
  EXPECT_EQ(rig.probe->ended, 1);
}

TEST(DropDownList, WithoutAHostAClickOnlyChangesTheImage) {
  auto param = MakeOnOff(0);
  CGUIImageParamDropDownList list(*param);
  CScriptedResponder responder;
  responder.Install();
  responder.AnswerMenuItem(1);
  // Executed directly, since a list outside a tree has no host to post the opening to: nothing
  // becomes pending and the queued answer stays unused.
  list.GetDropDownAction().Execute();
  EXPECT_FALSE(list.GetDropDownAction().IsOpenPending());
  EXPECT_EQ(responder.GetAskedCount(), 0);
  EXPECT_EQ(param->GetValue(), 0.0);
}

// The invisible twin: the same menu, the same resets, over a sized area that draws nothing.
TEST(DropDownList, TheInvisibleListPicksAndResetsAsTheImageOne) {
  auto param = MakeOnOff(0);
  // The pick below moves the value to 1, so a reset to 0 can be told from no reset.
  param->GetInfo().SetDefault(0);
  CPostingTree tree;
  auto* list = new Orvel::DataModel::GUIWidgets::CGUIInvisibleParamDropDownList(*param);
  list->SetSize(C2DSize(60, 20));
  tree.root->AddChild(list, 1);
  // The last whole point inside the 60 by 20 area, in the list's own coordinates.
  EXPECT_TRUE(list->HitTest(C2DPoint(59, 19)));
  CScriptedResponder responder;
  responder.Install();
  responder.AnswerMenuItem(1);
  KnobSupport::CLightDriver driver(*list);
  for (const CStep& step : kClick) ASSERT_TRUE(SendStep(driver, step, *list));
  tree.RunLoop();
  EXPECT_EQ(responder.GetAskedCount(), 1);
  EXPECT_EQ(param->GetValue(), 1.0);
  // Checked without pumping the loop again: the reset takes effect during the dispatch of the
  // click, unlike the menu.
  ASSERT_TRUE(SendStep(driver, Do(S::kRightClick), *list));
  EXPECT_EQ(param->GetValue(), 0.0);
}

}  // namespace
}  // namespace OrvelTest
