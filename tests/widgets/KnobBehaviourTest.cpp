// The knob and the image action button driven through the native dispatcher without a server: one table
// of scripts, each step an input message or a check of the position, the frame, the gesture brackets, the
// drawn state or the action's runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/CallCommand.h"
#include "tests/support/CountedCommand.h"
#include "tests/support/GestureProbe.h"
#include "tests/widgets/InputSteps.h"
#include "tests/widgets/KnobSupport.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CGUIImageActionButton;
using Orvel::DataModel::GUIWidgets::CGUIImageParamKnob;
using Orvel::GUI::EInputKind;
namespace Keys = Orvel::GUI::KeyCodes;
namespace Mods = Orvel::GUI::ModifierFlag;

using namespace InputSteps;
using S = EStep;

// One row of the table, for either the knob or the button. Rows name just the fields they need and
// the rest keep the defaults below. C++ wants designated initializers in declaration order, so a
// new field must go where the existing rows still compile.
struct CKnobCase {
  const char* name;
  bool button = false;
  // Knob: the parameter's value on [0, 1] and default, the strip's frames, then the positions ("-1" continuous,
  // 0 leaves the frames' count) and the settings.
  double value = 0.0;
  // Differs from the 0.7 the reset rows start at, so a reset that did nothing would show as 0.7
  // instead of 0.25.
  double defaultValue = 0.25;
  int frames = 2;
  int positions = 0;
  bool reverse = false;
  bool horizontal = false;
  bool resetWithControl = false;
  // Button: runs its action at the press.
  bool executeOnDown = false;
  // Input and checks in one list, run in order. A check sees the effect of the input steps before
  // it and nothing later.
  std::vector<CStep> steps;
  // Gestures begun and ended on the parameter over the whole script (knob only).
  int begun = 1;
  // Must match as well as the begun count, so a gesture left open at the end of a script fails its
  // row. One is the default because a script normally makes a single gesture; two separate wheel
  // notches, for example, need 2 and 2.
  int ended = 1;
  // Value changes outside a gesture.
  int outside = 0;
};

// Absolute tolerance for positions reached by adding fractions such as 0.4 + 7.0 / 600. It absorbs
// rounding only: the finest movement in the table is 1/600, about 0.0017, so a missed step can't
// slip through.
constexpr double kEps = 1e-12;

// Plays one row against a freshly built widget, so no state passes from row to row. Input steps go
// out through SendStep and the steps it turns down are evaluated here as checks.
class CKnobScript {
 public:
  explicit CKnobScript(const CKnobCase& row) : mRow(row) {}

  void Run() {
    if (mRow.button) {
      RunButton();
    } else {
      RunKnob();
    }
  }

 private:
  // Builds the parameter before the tree, so the parameter outlives the knob that refers to it,
  // then applies the row's settings, plays the steps and finally compares the gesture totals.
  void RunKnob() {
    auto param = MakeParam(0, 1, mRow.value, "Drive", "");
    param->GetInfo().SetDefault(mRow.defaultValue);
    CHostedTree tree{C2DSize(200, 200)};
    auto* knob = new CGUIImageParamKnob(*param);
    KnobSupport::CKnobStrips strips(knob->GetKnobGraphics(), mRow.frames, 8);
    // Zero skips the call and the strip decides: 64 frames make one wheel notch 1/63. With -1 the
    // control is continuous and the same notch is 1/60.
    if (mRow.positions != 0) knob->GetParamControl().SetStepsCount(mRow.positions);
    knob->GetParamControl().SetReverse(mRow.reverse);
    knob->SetHorizontal(mRow.horizontal);
    // Takes a modifier index, not the flag bits the steps carry. Without this call Alt-click
    // resets; with it Control-click does and Alt-click becomes an ordinary drag, as the two rows
    // with this setting expect.
    if (mRow.resetWithControl) knob->GetMouseControl().SetResetModifierKey(Orvel::GUI::ModifierIndex::kControl);
    knob->SetPosition(C2DPoint(10, 10));
    tree.root->AddChild(knob, 1);
    // Created after the settings are applied and the knob is in the tree, so its counts cover what
    // the script causes and not the setup.
    CGestureProbe probe(*param);
    KnobSupport::CLightDriver driver(*knob);
    for (std::size_t i = 0; i < mRow.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const CStep& step = mRow.steps[i];
      // True means the step was input and is done. False leaves a check for the switch below, so a
      // new input kind has to be handled in SendStep or it ends up as a failure here.
      if (SendStep(driver, step, *knob)) continue;
      switch (step.kind) {
        case S::kPosition:
          EXPECT_NEAR(knob->GetParamControl().GetPosition(), step.expect, kEps);
          break;
        case S::kFrame:
          // Frames count from 0: with five frames, position 0.5 is frame 2.
          EXPECT_EQ(knob->GetKnobGraphics().GetFilmStrip().GetFrame(), step.arg);
          break;
        case S::kOpen:
          EXPECT_EQ(probe.IsOpen(), step.arg != 0);
          break;
        case S::kState:
          // The state is compared twice, as the knob's own value and as the image the strip draws,
          // so a state that changes without reaching the picture fails. The numbers are 0
          // disabled, 1 normal, 2 focus, 3 hover and 4 pushed.
          EXPECT_EQ(knob->GetPushableState().GetValue(), step.arg);
          EXPECT_EQ(knob->GetKnobGraphics().GetFilmStrip().GetImageIndex(), step.arg);
          break;
        default:
          // Reached by kinds that make no sense here, such as kRuns or kPosition2. Failing keeps a
          // mistyped row from passing without having checked anything.
          ADD_FAILURE() << "not a knob step";
      }
    }
    EXPECT_EQ(probe.begun, mRow.begun);
    EXPECT_EQ(probe.ended, mRow.ended);
    // No row overrides the default of 0, so every value change in the table has to fall between a
    // begin and an end.
    EXPECT_EQ(probe.changesOutsideGesture, mRow.outside);
  }

  // Counterpart of RunKnob for the action button. The counters come before the action because its
  // command keeps their addresses, and the action comes before the tree because the button refers
  // to it.
  void RunButton() {
    int runs = 0;
    int deletions = 0;
    Orvel::DataModel::Objects::CAction action(new CCountedCommand(&runs, &deletions), 1);
    CHostedTree tree{C2DSize(200, 200)};
    auto* button = new CGUIImageActionButton(&action);
    // One strip serves all five states. That is enough because the checks compare the image index
    // and not pixels.
    auto strip = KnobSupport::MakeStrip(0, 1, 8);
    for (int state = 0; state < 5; ++state)
      button->GetButtonGraphics().GetCatalog().SetImage(state, strip.get(), nullptr);
    button->GetButtonGraphics().UpdateSize();
    // Moves the run from the release to the press. The row using it expects one run after the
    // press, still one after the release, and no further run from Return.
    button->GetUserControl().SetExecuteOnMouseDown(mRow.executeOnDown);
    button->SetPosition(C2DPoint(10, 10));
    tree.root->AddChild(button, 1);
    KnobSupport::CLightDriver driver(*button);
    for (std::size_t i = 0; i < mRow.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const CStep& step = mRow.steps[i];
      // Has to come before SendStep, which would take this kind itself and enable or disable the
      // widget directly, bypassing the action.
      if (step.kind == S::kEnable) {  // the button follows its action's enabling
        action.SetEnabled(step.arg != 0);
        continue;
      }
      if (SendStep(driver, step, *button)) continue;
      switch (step.kind) {
        case S::kState:
          EXPECT_EQ(button->GetPushableState().GetValue(), step.arg);
          EXPECT_EQ(button->GetButtonGraphics().GetImageIndex(), step.arg);
          break;
        // The count is cumulative from the start of the script: a click followed by kDoubleClick,
        // which sends one more press and release, gives 2.
        case S::kRuns:
          EXPECT_EQ(runs, step.arg);
          break;
        default:
          ADD_FAILURE() << "not a button step";
      }
    }
  }

  // A reference, not a copy: the row must outlive the script object.
  const CKnobCase& mRow;
};

// The expected positions follow from a range of 60 px for the whole of [0, 1], and ten times that
// with Shift. In the Shift row, dragging from y 60 to 48 adds 12/60 to 0.2 and gives 0.4; the next
// 7 px with Shift add only 7/600. A wheel notch or a step key moves a continuous knob by 1/60.
TEST(KnobAndActionButton, BehaviourTable) {
  const std::vector<CKnobCase> rows = {
      // Five frames give five positions: 30 px is half of the default 60 px range.
      {.name = "drag 30 px up on five frames",
       .frames = 5,
       .steps = {Is(S::kFrame, 0), Press(4, 40), Is(S::kState, 4), DragTo(4, 25), DragTo(4, 10), IsAt(0.5),
                 Is(S::kFrame, 2), Is(S::kOpen, 1), Release(4, 10), Is(S::kOpen, 0), Is(S::kState, 3)}},
      {.name = "drag 30 px right on five frames, horizontal",
       .frames = 5,
       .horizontal = true,
       .steps = {Press(0, 4), DragTo(30, 4), DragTo(30, 60), Release(30, 60), IsAt(0.5), Is(S::kFrame, 2)}},
      // Re-anchored at the previous point and the position there: Shift costs no jump.
      {.name = "Shift pressed mid-drag",
       .value = 0.2,
       .positions = -1,
       .steps = {Press(4, 60), DragTo(4, 48), IsAt(0.4), DragTo(4, 47, Mods::kShift), IsAt(0.4 + 1.0 / 600),
                 DragTo(4, 41, Mods::kShift), IsAt(0.4 + 7.0 / 600), Release(4, 41, Mods::kShift)}},
      {.name = "wheel on 64 positions", .frames = 64, .steps = {Wheel(1), IsAt(1.0 / 63), Is(S::kFrame, 1)}},
      {.name = "wheel continuous", .positions = -1, .steps = {Wheel(1), IsAt(1.0 / 60)}},
      // Each notch is a gesture of its own, and fine mode ends with it.
      {.name = "wheel continuous with Shift",
       .value = 0.5,
       .positions = -1,
       .steps = {Wheel(1, Mods::kShift), IsAt(0.5 + 1.0 / 600), Wheel(-2), IsAt(0.5 + 1.0 / 600 - 2.0 / 60)},
       .begun = 2,
       .ended = 2},
      {.name = "'+' on a reversed control goes down",
       .value = 0.5,
       .positions = -1,
       .reverse = true,
       .steps = {KeyDown(Keys::kCharacter, '+'), IsAt(0.5 - 1.0 / 60), KeyUp(Keys::kCharacter, '+')}},
      {.name = "Up on a reversed control goes up",
       .value = 0.5,
       .positions = -1,
       .reverse = true,
       .steps = {KeyDown(Keys::kUp), IsAt(0.5 + 1.0 / 60), KeyUp(Keys::kUp)}},
      {.name = "Page Up is five steps",
       .value = 0.5,
       .positions = -1,
       .steps = {KeyDown(Keys::kPageUp), IsAt(0.5 + 5.0 / 60), KeyUp(Keys::kPageUp), Is(S::kOpen, 0)}},
      {.name = "Alt-click resets and later drags are inert",
       .value = 0.7,
       .positions = -1,
       .steps = {Press(4, 40, Mods::kOption), IsAt(0.25), Is(S::kOpen, 0), DragTo(4, 10), DragTo(4, 0), IsAt(0.25),
                 Release(4, 0)}},
      {.name = "Control-click with \"ctrl\" resets",
       .value = 0.7,
       .positions = -1,
       .resetWithControl = true,
       .steps = {Press(4, 40, Mods::kControl), IsAt(0.25), DragTo(4, 10), IsAt(0.25), Release(4, 10)}},
      {.name = "Alt-click with \"ctrl\" drags",
       .value = 0.5,
       .positions = -1,
       .resetWithControl = true,
       .steps = {Press(4, 40, Mods::kOption), DragTo(4, 34, Mods::kOption), IsAt(0.6), Release(4, 34)}},
      {.name = "right press resets and holds the gesture until the release",
       .value = 0.7,
       .positions = -1,
       .steps = {Do(S::kRightDown), IsAt(0.25), Is(S::kOpen, 1), Do(S::kRightUp), Is(S::kOpen, 0)}},
      {.name = "a held key repeats inside one gesture",
       .value = 0.5,
       .positions = -1,
       .steps = {KeyDown(Keys::kDown), KeyDown(Keys::kDown), KeyDown(Keys::kDown), Is(S::kOpen, 1),
                 IsAt(0.5 - 3.0 / 60), KeyUp(Keys::kDown), Is(S::kOpen, 0)}},
      // 'D' resets in a gesture of its own, over before the key goes up: the host hears the change.
      {.name = "'d' resets in one gesture",
       .value = 0.7,
       .positions = -1,
       .steps = {KeyDown(Keys::kCharacter, 'd'), IsAt(0.25), Is(S::kOpen, 0), KeyUp(Keys::kCharacter, 'd')}},
      {.name = "'d' with a step key held resets inside that gesture",
       .value = 0.7,
       .positions = -1,
       .steps = {KeyDown(Keys::kUp), KeyDown(Keys::kCharacter, 'd'), IsAt(0.25), Is(S::kOpen, 1),
                 KeyUp(Keys::kCharacter, 'd'), KeyUp(Keys::kUp), Is(S::kOpen, 0)}},
      {.name = "knob state while dragging, disabled and enabled",
       .frames = 5,
       .steps = {Is(S::kState, 1), Press(4, 40), Is(S::kState, 4), Do(S::kEnable, 0), Is(S::kState, 0),
                 Do(S::kEnable, 1), Is(S::kState, 4), Release(4, 40), Is(S::kState, 3), Do(S::kLeave),
                 Is(S::kState, 2)}},

      {.name = "button: press, release over it",
       .button = true,
       .steps = {Do(S::kEnter), Is(S::kState, 3), Do(S::kDown), Is(S::kState, 4), Is(S::kRuns, 0), Do(S::kUp),
                 Is(S::kState, 3), Is(S::kRuns, 1)}},
      {.name = "button: press, leave, release outside",
       .button = true,
       .steps = {Do(S::kEnter), Do(S::kDown), Do(S::kLeave), Is(S::kState, 2), Release(300, 300), Is(S::kRuns, 0),
                 Do(S::kEnter), Is(S::kState, 3)}},
      {.name = "button: press, leave, enter, release",
       .button = true,
       .steps = {Do(S::kEnter), Do(S::kDown), Do(S::kLeave), Do(S::kEnter), Is(S::kState, 4), Do(S::kUp),
                 Is(S::kRuns, 1)}},
      {.name = "button: a double click runs twice",
       .button = true,
       .steps = {Do(S::kEnter), Do(S::kDown), Do(S::kUp), Do(S::kDoubleClick), Is(S::kRuns, 2), Is(S::kState, 3)}},
      {.name = "button: execute on mouse down",
       .button = true,
       .executeOnDown = true,
       .steps = {Do(S::kEnter), Do(S::kDown), Is(S::kRuns, 1), Do(S::kUp), Is(S::kRuns, 1), KeyDown(Keys::kReturn),
                 Is(S::kState, 4), KeyUp(Keys::kReturn), Is(S::kRuns, 1)}},
      {.name = "button: Return held runs once at the release",
       .button = true,
       .steps = {KeyDown(Keys::kReturn), KeyDown(Keys::kReturn), KeyDown(Keys::kReturn), Is(S::kState, 4),
                 Is(S::kRuns, 0), KeyUp(Keys::kReturn), Is(S::kRuns, 1)}},
      {.name = "button: disabled > pushed > hover > focus > normal",
       .button = true,
       .steps = {Is(S::kState, 1), Do(S::kFocus, 1), Is(S::kState, 2), Do(S::kEnter), Is(S::kState, 3), Do(S::kDown),
                 Is(S::kState, 4), Do(S::kEnable, 0), Is(S::kState, 0), Do(S::kEnable, 1), Is(S::kState, 4), Do(S::kUp),
                 Is(S::kState, 3), Do(S::kLeave), Is(S::kState, 2), Do(S::kFocus, 0), Is(S::kState, 1)}},
      // The pushed flag decides, not the drawn state: released while disabled, it does not come back pushed.
      {.name = "button: disabled while held lets go at the release",
       .button = true,
       .steps = {Do(S::kEnter), Do(S::kDown), Do(S::kEnable, 0), Do(S::kUp), Is(S::kState, 0), Is(S::kRuns, 0),
                 Do(S::kEnable, 1), Is(S::kState, 3)}},
  };
  for (const CKnobCase& row : rows) {
    // Adds the row's name to each failure message, next to the step index traced inside the
    // script.
    SCOPED_TRACE(row.name);
    CKnobScript(row).Run();
  }
}

// The dispatch stops once the button is gone, as the native widget's does.
class CButtonGoneGuard final : public Orvel::GUI::IDispatchGuard {
 public:
  // Keeps a reference to the flag, so a change made by the action during a dispatch is seen at the
  // next question. The flag must outlive the guard.
  explicit CButtonGoneGuard(const bool& gone) : mGone(gone) {}
  bool TargetsAlive() const override { return !mGone; }

 private:
  const bool& mGone;
};

// The action removes and deletes its own button while the input that triggered it is still being
// dispatched. Each script ends with the step that causes this, and the guard tells the dispatcher
// that its target no longer exists.
TEST(ActionButton, AnActionThatDestroysItsButtonLeavesNothingOfItTouched) {
  const struct {
    const char* name;
    bool executeOnDown;
    // Counted from 1. The double click row needs 2: its first click runs the action harmlessly,
    // and the release inside kDoubleClick runs it again and destroys the button.
    int deletingRun;  // the run of the action that destroys the button
    std::vector<CStep> steps;
  } rows[] = {
      {"release", false, 1, {Do(S::kEnter), Do(S::kDown), Do(S::kUp)}},
      {"double click", false, 2, {Do(S::kEnter), Do(S::kDown), Do(S::kUp), Do(S::kDoubleClick)}},
      {"press, executing on mouse down", true, 1, {Do(S::kEnter), Do(S::kDown)}},
      {"Return released", false, 1, {KeyDown(Keys::kReturn), KeyUp(Keys::kReturn)}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Declared empty and captured by reference, because the action must exist before the tree and
    // the button do. Both are filled in below before the first step is sent.
    CHostedTree* hosting = nullptr;
    CGUIImageActionButton* button = nullptr;
    bool gone = false;
    int runs = 0;
    Orvel::DataModel::Objects::CAction action(new CCallCommand([&] {
                                                if (++runs != row.deletingRun) return;
                                                // Taken out of the tree before the delete, so that
                                                // the tree doesn't keep a pointer to a destroyed
                                                // child.
                                                hosting->root->RemoveChild(button);
                                                delete button;
                                                gone = true;
                                              }),
                                              1);
    // After the action: the tree may still hold the button, which refers to the action.
    CHostedTree tree{C2DSize(100, 100)};
    hosting = &tree;
    button = new CGUIImageActionButton(&action);
    auto strip = KnobSupport::MakeStrip(0, 1, 8);
    for (int state = 0; state < 5; ++state)
      button->GetButtonGraphics().GetCatalog().SetImage(state, strip.get(), nullptr);
    button->GetButtonGraphics().UpdateSize();
    button->GetUserControl().SetExecuteOnMouseDown(row.executeOnDown);
    tree.root->AddChild(button, 1);
    KnobSupport::CLightDriver driver(*button);
    const CButtonGoneGuard guard(gone);
    for (const CStep& step : row.steps) {
      // Checked before each step because the next line dereferences the button. The last step may
      // destroy it, since no check follows inside the loop. ASSERT leaves the whole test, so later
      // rows are not run after a failure here.
      ASSERT_FALSE(gone) << "the script goes on only while the button lives";
      // These scripts hold input steps only, so false would mean a check had strayed in. SendStep
      // doesn't use the widget again after sending a message, which lets the button vanish during
      // the call.
      EXPECT_TRUE(SendStep(driver, step, *button, &guard));
    }
    EXPECT_TRUE(gone);
    // An equal count shows that nothing ran the action again after the button was destroyed.
    EXPECT_EQ(runs, row.deletingRun);
  }
}

// A knob dragged with the pointer leaving its frame is left on the way: at the release it shows its focus, not its
// hover look. Frames of the strip above and below the shown one must not count as the knob.
TEST(KnobInATree, ADragThatEndsOutsideTheFrameLeavesTheHoverLook) {
  const struct {
    const char* name;
    C2DPoint end;  // tree coordinates; the knob covers (10, 10) to (18, 18)
    bool over;
  } rows[] = {
      {"ends inside", C2DPoint(14, 12), true},
      {"ends above", C2DPoint(14, 4), false},
      {"ends below", C2DPoint(14, 24), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto param = MakeParam(0, 1, 0.5, "Drive", "");
    CHostedTree tree{C2DSize(100, 100)};
    auto* knob = new CGUIImageParamKnob(*param);
    // At 0.5 the middle one of five frames is shown, so the strip has frames on both sides of it.
    // With 8 px frames the end points at y 4 and y 24 fall where the neighbouring frames would lie
    // if the strip were not clipped to the knob.
    KnobSupport::CKnobStrips strips(knob->GetKnobGraphics(), 5, 8);
    knob->SetPosition(C2DPoint(10, 10));
    tree.root->AddChild(knob, 1);
    const C2DPoint start(14, 14);
    // The move comes first so that the knob is hovered before the press; the drag then has a hover
    // look to lose.
    tree.mouse.OnMouseMove(CFakeMouseEvent(start));
    tree.mouse.OnLeftButtonDown(CFakeMouseEvent(start, true));
    tree.mouse.OnMouseDrag(CFakeMouseEvent(row.end, true));
    tree.mouse.OnLeftButtonUp(CFakeMouseEvent(row.end));
    EXPECT_EQ(knob->IsMouseOver(), row.over);
    // 3 is hover and 2 is focus. The press has given the knob the focus, so once the pointer is
    // outside it falls back to 2 and not to the normal state 1.
    EXPECT_EQ(knob->GetPushableState().GetValue(), row.over ? 3 : 2);
  }
}

}  // namespace
}  // namespace OrvelTest
