// Actions, their descriptions' drawings and the widget-side action control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/TCommand.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/controls/CActionControl.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "tests/support/CallCommand.h"
#include "tests/support/CountedCommand.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::Controls::CActionControl;
using Orvel::DataModel::Objects::CAction;
using Orvel::DataModel::Objects::CActionInfo;

// A drawing that counts its deletions.
class CCountedDrawing : public Orvel::Graphics::CColorDrawer {
 public:
  // The drawing keeps only the address of the caller's counter, so that int must outlive it; the
  // count can then be read after the drawing is gone.
  explicit CCountedDrawing(int* deletions) : CColorDrawer({0, 0, 0}, false), mDeletions(deletions) {}
  ~CCountedDrawing() override { ++*mDeletions; }

 private:
  int* mDeletions;
};

// Owned or borrowed, then replaced by another drawing, by the same one, or not at all, then destroyed: each
// drawing is deleted exactly once, by the info only when it owned it.
TEST(ActionInfo, DrawingsAreDeletedOnceWhateverTheOwnershipAndReplacement) {
  enum class EReplace { kNone, kOther, kSame };
  // The value serves twice: as the ownership flag given to the info and as the number of deletions
  // expected from it, 0 when borrowed and 1 when owned.
  for (const int ownership : {0, 1}) {
    for (const EReplace replace : {EReplace::kNone, EReplace::kOther, EReplace::kSame}) {
      const std::string label =
          "ownership " + std::to_string(ownership) + ", replace " + std::to_string(static_cast<int>(replace));
      int firstDeleted = 0, otherDeleted = 0;
      // Both drawings are made on every pass, even when the second is never handed over, so the
      // end of the pass has two to account for.
      auto* first = new CCountedDrawing(&firstDeleted);
      auto* other = new CCountedDrawing(&otherDeleted);
      {
        // The inner block ends the info's life before the final counts are read, so they include
        // what its destructor deletes.
        CActionInfo info("name", "description", first, ownership);
        EXPECT_EQ(info.GetGraphics(), first) << label;
        if (replace == EReplace::kOther) {
          info.SetGraphics(other, ownership);
          EXPECT_EQ(info.GetGraphics(), other) << label;
          EXPECT_EQ(firstDeleted, ownership) << label << ": an owned drawing goes when replaced";
        } else if (replace == EReplace::kSame) {
          // With ownership 1, deleting the held drawing before storing the new pointer would leave
          // the info with a dangling one; a count of 0 rules that out.
          info.SetGraphics(first, ownership);
          EXPECT_EQ(firstDeleted, 0) << label << ": handing back the held drawing keeps it";
        }
      }
      const bool otherHeld = replace == EReplace::kOther;
      EXPECT_EQ(firstDeleted, ownership) << label;
      EXPECT_EQ(otherDeleted, otherHeld ? ownership : 0) << label;
      // The test deletes just what the info did not own. Ownership 1 with kOther leaves nothing to
      // delete here; ownership 1 with kNone leaves only the second drawing; ownership 0 leaves
      // both.
      if (ownership == 0) delete first;
      if (ownership == 0 || !otherHeld) delete other;
      EXPECT_EQ(firstDeleted, 1) << label;
      EXPECT_EQ(otherDeleted, 1) << label;
    }
  }
}

TEST(ActionInfo, AnActionsInfoStartsWithoutDrawingAndTakesOneOver) {
  CAction action;
  EXPECT_EQ(action.GetInfo().GetGraphics(), nullptr);
  int deleted = 0;
  action.GetInfo().SetGraphics(new CCountedDrawing(&deleted), 1);
  // The flag describes the incoming drawing, not the held one: passing 0 with null must still
  // delete the drawing taken over with 1.
  action.GetInfo().SetGraphics(nullptr, 0);
  EXPECT_EQ(deleted, 1);
}

TEST(Action, EnableEventsOnlyOnChangeAndNothingRunsAfterDisconnect) {
  int runs = 0, deletions = 0;
  // The action owns the command, which writes to both counters; they are declared first and so are
  // destroyed after the action.
  CAction action(new CCountedCommand(&runs, &deletions), 1);
  int events = 0;
  CCallCommand counter([&] { ++events; });
  action.GetEnableChangedEvent()->AddListener(&counter);
  // An action starts enabled, so this changes nothing and must raise no event.
  action.SetEnabled(true);
  EXPECT_EQ(events, 0);
  action.SetEnabled(false);
  action.SetEnabled(false);
  EXPECT_EQ(events, 1);
  action.Execute();
  EXPECT_EQ(runs, 0) << "disabled";
  action.SetEnabled(true);
  action.Execute();
  EXPECT_EQ(runs, 1);
  // Handing back the held, owned command keeps it alive.
  action.SetCommand(action.GetCommand(), 1);
  EXPECT_EQ(deletions, 0);
  action.Execute();
  EXPECT_EQ(runs, 2);
  action.Disconnect();
  EXPECT_EQ(deletions, 1);
  // The command is already deleted here, so Execute must find nothing to run, and the second
  // Disconnect must not delete it again: the counts stay at 2 and 1.
  action.Execute();
  action.Disconnect();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(deletions, 1);
  // The listener is declared after the action and is destroyed before it, so it is taken off while
  // both exist.
  action.GetEnableChangedEvent()->RemoveAllListener(&counter);
}

TEST(ActionControl, ConnectingReportsTheConnectionThenAnEnableChangeOnlyWhenTheStateChanged) {
  CAction enabled, alsoEnabled, disabled;
  disabled.SetEnabled(false);
  CActionControl control(enabled);
  EXPECT_EQ(control.GetAction(), &enabled);
  EXPECT_TRUE(control.IsEnabled());
  std::vector<std::string> events;
  CCallCommand onConnection([&] { events.emplace_back("connection"); });
  CCallCommand onEnable([&] { events.emplace_back("enable"); });
  control.GetConnectionChangedEvent().AddListener(&onConnection);
  control.GetEnableChangedEvent()->AddListener(&onEnable);

  // Both actions are enabled, so the control's state stays true and only the connection is
  // reported.
  control.Connect(alsoEnabled);
  EXPECT_EQ(events, (std::vector<std::string>{"connection"}));
  events.clear();
  // Here the state goes from true to false, so the enable event follows, after the connection
  // event.
  control.Connect(disabled);
  EXPECT_EQ(events, (std::vector<std::string>{"connection", "enable"}));
  EXPECT_FALSE(control.IsEnabled());
  events.clear();

  // Follows the connected action only.
  disabled.SetEnabled(true);
  // The control left this action two connections ago. The single event expected below comes from
  // the line before, which enables the action it now holds.
  enabled.SetEnabled(false);
  EXPECT_EQ(events, (std::vector<std::string>{"enable"}));
  EXPECT_TRUE(control.IsEnabled());
  // Gestures bracket like any control.
  control.BeginCapture();
  EXPECT_TRUE(control.IsCaptured());
  control.EndCapture();
  EXPECT_FALSE(control.IsCaptured());
  control.GetConnectionChangedEvent().RemoveAllListener(&onConnection);
  control.GetEnableChangedEvent()->RemoveAllListener(&onEnable);
}

TEST(ActionControl, AControlDestroyedFirstLeavesNoListenerOnItsAction) {
  CAction action;
  {
    CActionControl control(action);
    EXPECT_EQ(dynamic_cast<Orvel::Core::CEventProvider*>(action.GetEnableChangedEvent())->GetListenerCount(), 1);
  }
  // The control ended with the block while the action lives on; the count going from 1 to 0 shows
  // that its destructor removed the listener.
  EXPECT_EQ(dynamic_cast<Orvel::Core::CEventProvider*>(action.GetEnableChangedEvent())->GetListenerCount(), 0);
  action.SetEnabled(false);  // nothing left to call
}

}  // namespace
}  // namespace OrvelTest
