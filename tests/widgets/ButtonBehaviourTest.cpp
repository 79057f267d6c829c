// The parameter button and the toggle switch (image and invisible) driven through the native dispatcher
// without a server: one table of scripts, each step an input message or a check of the position, the
// gesture brackets or the drawn state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/surface/IDrawSurface.h"
#include "tests/support/GestureProbe.h"
#include "tests/widgets/InputSteps.h"
#include "widgets/CGUIImageParamButton.h"
#include "widgets/CGUIImageParamToggleSwitch.h"
#include "widgets/CGUIInvisibleWidgets.h"

namespace OrvelTest {
namespace {

using namespace InputSteps;
using Orvel::DataModel::GUIWidgets::CGUIImageParamButton;
using Orvel::DataModel::GUIWidgets::CGUIImageParamToggleSwitch;
using Orvel::DataModel::GUIWidgets::CGUIInvisibleParamButton;
using Orvel::DataModel::GUIWidgets::CGUIInvisibleParamToggleSwitch;
using Orvel::DataModel::GUIWidgets::CPushableWidgetState;
namespace Keys = Orvel::GUI::KeyCodes;
namespace Mods = Orvel::GUI::ModifierFlag;
using S = EStep;

// Build takes its last branch for whatever the earlier ones don't name, so a new kind needs a
// branch of its own there.
enum class EKind { kButton, kToggle, kInvisibleButton, kInvisibleToggle };

// What a script sees of the widget under test.
struct CUnderTest {
  // The three pointers lead into one widget and own nothing; they hold as long as the tree keeps
  // that widget.
  Orvel::GUI::CLightWidget* widget = nullptr;
  Orvel::DataModel::Controls::CParamControl* control = nullptr;
  // The scripts expect 0 when disabled, 2 when pressed and then left, 3 when the pointer is over
  // it unpressed and 4 when pushed.
  CPushableWidgetState* state = nullptr;
};

// The rows name their fields, and designated initialisers must follow the order of declaration, so
// moving a field here breaks the table. The defaults suit a script with a single gesture.
struct CButtonCase {
  const char* name;
  EKind kind = EKind::kButton;
  double value = 0.0;
  int positions = 0;  // 0 leaves the widget's own count; -1 continuous
  // Read for the two button kinds; the toggle branches of Build ignore it.
  bool loop = true;
  // Read for kButton alone.
  bool resetWithControl = false;
  // Input and checks are mixed in one list, so a check sees the state right after the input before
  // it.
  std::vector<CStep> steps;
  int begun = 1;
  int ended = 1;
  // No row sets it, so a value change outside a begin and end pair fails whichever row it happens
  // in.
  int outside = 0;
};

// Positions such as 0.05 and 0.3 have no exact binary form, so they are compared with a tolerance.
constexpr double kEps = 1e-9;

// Builds the widget of the row's kind on param into the tree.
CUnderTest Build(const CButtonCase& row, Orvel::DataModel::Objects::CCaptureParam& param, CHostedTree& tree) {
  CUnderTest out;
  if (row.kind == EKind::kButton) {
    auto* button = new CGUIImageParamButton(param);
    button->SetLoop(row.loop);
    // The button then resets on Control, which the Control-click row depends on; other rows keep
    // the modifier the button came with.
    if (row.resetWithControl) button->GetUserControl().SetResetModifierKey(Orvel::GUI::ModifierIndex::kControl);
    out = {button, &button->GetParamControl(), &button->GetPushableState()};
  } else if (row.kind == EKind::kToggle) {
    auto* toggle = new CGUIImageParamToggleSwitch(param);
    out = {toggle, &toggle->GetParamControl(), &toggle->GetPushableState()};
  } else if (row.kind == EKind::kInvisibleButton) {
    // No reset modifier of its own: Alt stays the one.
    auto* button = new CGUIInvisibleParamButton(param);
    button->SetLoop(row.loop);
    out = {button, &button->GetParamControl(), &button->GetPushableState()};
  } else {
    auto* toggle = new CGUIInvisibleParamToggleSwitch(param);
    out = {toggle, &toggle->GetParamControl(), &toggle->GetPushableState()};
  }
  // At 20 x 20 a point such as (5, 5) is inside and (300, 300) is well outside.
  out.widget->SetSize(C2DSize(20, 20));
  out.widget->SetPosition(C2DPoint(10, 10));
  tree.root->AddChild(out.widget, 1);
  // Set once the widget is in the tree and before the script starts. A row with 0 skips the call
  // and keeps the count the widget came with.
  if (row.positions != 0) out.control->SetStepsCount(row.positions);
  return out;
}

// Runs one row from a fresh parameter, tree and widget, so rows can't affect one another. The
// locals are destroyed in reverse order: driver and probe go first, then the tree, and the
// parameter they all refer to goes last.
void RunScript(const CButtonCase& row) {
  auto param = MakeParam(0, 1, row.value, "Mode", "");
  // The resetting rows start at 1.0, where a step with loop would give 0.0 and no action would
  // stay at 1.0. Landing on 0.5 therefore shows a reset and nothing else.
  param->GetInfo().SetDefault(0.5);
  CHostedTree tree{C2DSize(200, 200)};
  const CUnderTest under = Build(row, *param, tree);
  CGestureProbe probe(*param);
  KnobSupport::CLightDriver driver(*under.widget);
  for (std::size_t i = 0; i < row.steps.size(); ++i) {
    // A row may hold the same step several times, so a failure has to name its index.
    SCOPED_TRACE("step " + std::to_string(i));
    const CStep& step = row.steps[i];
    // SendStep handles the input steps and answers true; what it turns down is a check for the
    // switch below.
    if (SendStep(driver, step, *under.widget)) continue;
    switch (step.kind) {
      case S::kPosition:
        EXPECT_NEAR(under.control->GetPosition(), step.expect, kEps);
        break;
      case S::kOpen:
        // Is(S::kOpen, 1) wants a gesture in progress, Is(S::kOpen, 0) wants none.
        EXPECT_EQ(probe.IsOpen(), step.arg != 0);
        break;
      case S::kState:
        EXPECT_EQ(under.state->GetValue(), step.arg);
        break;
      default:
        // A step kind meant for another widget fails the row instead of being passed over.
        ADD_FAILURE() << "not a button step";
    }
  }
  // Checked after the last step, so these are totals for the whole script; a bracket left open
  // shows as ended one short of begun.
  EXPECT_EQ(probe.begun, row.begun);
  EXPECT_EQ(probe.ended, row.ended);
  EXPECT_EQ(probe.changesOutsideGesture, row.outside);
}

TEST(ParamButtonAndToggleSwitch, BehaviourTable) {
  // A click is two steps, and they are also used apart, as when the state is checked between press
  // and release.
  const CStep click[] = {Press(), Release()};
  // Positions are spread evenly from 0 to 1, so n of them lie 1 / (n - 1) apart: 0.5 for three,
  // 0.25 for five. From 0.375 on five positions, 0.375 * 4 = 1.5 counts as step 2, and the click
  // goes to step 3, 0.75. Leaving while pressed closes the bracket and entering again opens
  // another, hence two in those rows. A button moves on release, while a toggle goes to its
  // maximum on press and back on release or leave. Enter and leave steps decide whether the
  // pointer is over the widget, not the coordinates of a release.
  const std::vector<CButtonCase> rows = {
      {.name = "three positions loop",
       .positions = 3,
       .steps = {Do(S::kEnter), click[0], click[1], IsAt(0.5), click[0], click[1], IsAt(1.0), click[0], click[1],
                 IsAt(0.0)},
       .begun = 3,
       .ended = 3},
      {.name = "three positions without loop stop at the last",
       .positions = 3,
       .loop = false,
       .steps = {Do(S::kEnter), click[0], click[1], click[0], click[1], IsAt(1.0), click[0], click[1], IsAt(1.0)},
       .begun = 3,
       .ended = 3},
      // Halfway between steps 1 and 2 of five positions counts as step 2.
      {.name = "five positions from between two",
       .value = 0.375,
       .positions = 5,
       .steps = {Do(S::kEnter), click[0], click[1], IsAt(0.75)}},
      {.name = "continuous: a bracket only",
       .value = 0.3,
       .positions = -1,
       .steps = {Do(S::kEnter), click[0], Is(S::kOpen, 1), Is(S::kState, 4), click[1], IsAt(0.3), Is(S::kOpen, 0)}},
      {.name = "one position: a bracket only", .positions = 1, .steps = {Do(S::kEnter), click[0], click[1], IsAt(0.0)}},
      {.name = "press, leave, release outside",
       .positions = 3,
       .steps = {Do(S::kEnter), Press(), Do(S::kLeave), Is(S::kOpen, 0), Is(S::kState, 2), Release(300, 300),
                 IsAt(0.0)}},
      {.name = "press, leave, enter, release",
       .positions = 3,
       .steps = {Do(S::kEnter), Press(), Do(S::kLeave), Do(S::kEnter), Is(S::kState, 4), Release(), IsAt(0.5)},
       .begun = 2,
       .ended = 2},
      {.name = "Alt-click resets, not pushed",
       .value = 1.0,
       .positions = 3,
       .steps = {Do(S::kEnter), Press(5, 5, Mods::kOption), Is(S::kState, 3), IsAt(0.5), Is(S::kOpen, 0), Release(5, 5),
                 IsAt(0.5)}},
      {.name = "Control-click with \"ctrl\" resets",
       .value = 1.0,
       .positions = 3,
       .resetWithControl = true,
       .steps = {Do(S::kEnter), Press(5, 5, Mods::kControl), IsAt(0.5), Release(), IsAt(0.5)}},
      {.name = "right press resets and holds the bracket",
       .value = 1.0,
       .positions = 3,
       .steps = {Do(S::kRightDown), IsAt(0.5), Is(S::kOpen, 1), Do(S::kRightUp), Is(S::kOpen, 0)}},
      {.name = "'d' resets in one bracket",
       .value = 1.0,
       .positions = 3,
       .steps = {Char('d'), IsAt(0.5), Is(S::kOpen, 0), CharUp('d')}},
      {.name = "'D' does nothing",
       .value = 1.0,
       .positions = 3,
       .steps = {Char('D'), IsAt(1.0), CharUp('D')},
       .begun = 0,
       .ended = 0},
      {.name = "a double click advances two positions",
       .positions = 5,
       .steps = {Do(S::kEnter), click[0], click[1], Do(S::kDoubleClick), IsAt(0.5)},
       .begun = 2,
       .ended = 2},
      // Three positions become 21 in fine mode: one fine step is 1/20.
      {.name = "Shift at the release takes a fine step",
       .positions = 3,
       .steps = {Do(S::kEnter), Press(), Release(5, 5, Mods::kShift), IsAt(0.05)}},
      {.name = "Return, arrows and page keys all advance",
       .positions = 5,
       .steps = {KeyDown(Keys::kReturn), Is(S::kOpen, 1), KeyUp(Keys::kReturn), KeyDown(Keys::kDown),
                 KeyUp(Keys::kDown), KeyDown(Keys::kPageDown), KeyUp(Keys::kPageDown), IsAt(0.75)},
       .begun = 3,
       .ended = 3},
      // The pushed flag decides: disabled while held, the release still ends the gesture, unmoved.
      {.name = "disabled while held ends its gesture",
       .positions = 3,
       .steps = {Do(S::kEnter), Press(), Do(S::kEnable, 0), Is(S::kState, 0), Release(), Is(S::kOpen, 0), IsAt(0.0),
                 Do(S::kEnable, 1), Is(S::kState, 3)}},

      {.name = "toggle: held max, leave min, enter max, release min",
       .kind = EKind::kToggle,
       .steps = {Do(S::kEnter), Press(), IsAt(1.0), Is(S::kState, 4), Do(S::kLeave), IsAt(0.0), Is(S::kOpen, 0),
                 Do(S::kEnter), IsAt(1.0), Release(300, 300), IsAt(0.0), Is(S::kState, 3)},
       .begun = 2,
       .ended = 2},
      {.name = "toggle: Return held is one gesture",
       .kind = EKind::kToggle,
       .steps = {KeyDown(Keys::kReturn), KeyDown(Keys::kReturn), KeyDown(Keys::kReturn), IsAt(1.0),
                 KeyUp(Keys::kReturn), IsAt(0.0)}},
      {.name = "toggle: released outside after leaving stays released",
       .kind = EKind::kToggle,
       .steps = {Do(S::kEnter), Press(), Do(S::kLeave), Release(300, 300), Do(S::kEnter), IsAt(0.0), Is(S::kOpen, 0)}},
      {.name = "toggle: a double click presses and lets go twice",
       .kind = EKind::kToggle,
       .steps = {Do(S::kEnter), click[0], click[1], Do(S::kDoubleClick), IsAt(0.0), Is(S::kState, 3)},
       .begun = 2,
       .ended = 2},
      {.name = "toggle: no reset on 'd' or the right button",
       .kind = EKind::kToggle,
       .value = 1.0,
       .steps = {Char('d'), Do(S::kRightDown), Do(S::kRightUp), IsAt(1.0)},
       .begun = 0,
       .ended = 0},

      {.name = "invisible button: Alt resets, Control advances",
       .kind = EKind::kInvisibleButton,
       .value = 1.0,
       .positions = 3,
       .steps = {Do(S::kEnter), Press(5, 5, Mods::kOption), Release(), IsAt(0.5), Press(5, 5, Mods::kControl),
                 Release(5, 5, Mods::kControl), IsAt(1.0), click[0], click[1], IsAt(0.0)},
       .begun = 3,
       .ended = 3},
      {.name = "invisible button without loop",
       .kind = EKind::kInvisibleButton,
       .positions = 2,
       .loop = false,
       .steps = {Do(S::kEnter), click[0], click[1], click[0], click[1], IsAt(1.0), Is(S::kState, 3)},
       .begun = 2,
       .ended = 2},
      {.name = "invisible toggle: held max, released min",
       .kind = EKind::kInvisibleToggle,
       .steps = {Do(S::kEnter), Press(), IsAt(1.0), Is(S::kState, 4), Release(), IsAt(0.0)}},
  };
  for (const CButtonCase& row : rows) {
    // The checks in RunScript don't stop the test, so a failing row is named and the rows after it
    // still run.
    SCOPED_TRACE(row.name);
    RunScript(row);
  }
}

// The empty drawer hits over [0, w) x [0, h) only, and never at 0 x 0; the invisible widgets take their hits
// from it and draw nothing, so the artwork under them stays visible.
TEST(InvisibleHitAreas, HitOverTheirRectangleOnly) {
  // The last pixel inside is the size less one: 30 x 20 takes (29, 19) but neither x = 30 nor y =
  // 20. With 1 x 1 that leaves just (0, 0).
  struct Row {
    C2DSize size;
    C2DPoint point;
    bool hit;
  } rows[] = {
      {{30, 20}, {0, 0}, true},   {{30, 20}, {29, 19}, true}, {{30, 20}, {30, 5}, false}, {{30, 20}, {5, 20}, false},
      {{30, 20}, {-1, 5}, false}, {{0, 0}, {0, 0}, false},    {{1, 1}, {0, 0}, true},
  };
  for (const Row& row : rows) {
    // A new drawer for each row, so no size carries over from the row before.
    Orvel::Graphics::C2DEmptyGraphics empty;
    empty.SetSize(row.size);
    EXPECT_EQ(empty.HitTest(row.point), row.hit)
        << row.size.width << "x" << row.size.height << " at " << row.point.x << "," << row.point.y;
  }
  // The point lies in the middle of a 10 x 10 area, so the miss comes from the constructor's flags
  // and not from the size.
  Orvel::Graphics::C2DEmptyGraphics off(true, false);
  off.SetSize(C2DSize(10, 10));
  EXPECT_FALSE(off.HitTest(C2DPoint(5, 5)));

  auto param = MakeParam(0, 1, 0, "Mode", "");
  // Hit testing works without a tree or window, so the button can stand on the stack, after the
  // parameter it refers to.
  CGUIInvisibleParamButton button(*param);
  EXPECT_TRUE(button.IsTransparent());
  EXPECT_FALSE(button.HitTest(C2DPoint(0, 0))) << "0 x 0 until the skin sizes it";
  // The same button now takes hits, which shows that its hit area follows SetSize after
  // construction.
  button.SetSize(C2DSize(30, 20));
  EXPECT_TRUE(button.HitTest(C2DPoint(29, 0)));
  EXPECT_FALSE(button.HitTest(C2DPoint(30, 0)));
}

// Over a red face, an invisible area changes no pixel of what the tree draws.
TEST(InvisibleHitAreas, DrawNothing) {
  auto param = MakeParam(0, 1, 0, "Mode", "");
  CHostedTree tree{C2DSize(40, 40)};
  auto* area = new CGUIInvisibleParamToggleSwitch(*param);
  // The area covers the whole tree, so all the pixels sampled below lie under it.
  area->SetSize(C2DSize(40, 40));
  tree.root->AddChild(area, 1);
  Orvel::Graphics::CDIBBitmap bitmap({40, 40}, 32);
  // The raw pointer from CreateSurface is owned from here on, as is the pixel access below.
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  ASSERT_NE(surface, nullptr);
  // Drawing starts at the root, so the red face and the area above it go through the same pass, as
  // they would on screen.
  tree.root->GetRecursiveGraphics()->Draw(*surface, nullptr);
  // The surface is let go before the pixels are read, so drawing and reading don't overlap on the
  // bitmap.
  surface.reset();
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  ASSERT_NE(pixels, nullptr);
  // Steps of 3 run from 0 to 39, so both edges are sampled along with 12 places between them in
  // each direction.
  for (int y = 0; y < 40; y += 3) {
    for (int x = 0; x < 40; x += 3) {
      EXPECT_EQ(pixels->GetPixel({x, y}), Orvel::Graphics::PackRGB(255, 0, 0)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace OrvelTest
