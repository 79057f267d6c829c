// The XY pad, the scratch pad, the joystick and the zoom selector driven through the native dispatcher
// without a server: positions the pointer sets, drags, keys, resets and the zoom a rubber band gives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/GestureProbe.h"
#include "tests/widgets/InputSteps.h"
#include "widgets/CGUIImageParamJoystick.h"
#include "widgets/CGUIParamMouseCoordinates.h"
#include "widgets/CGUIXYZoomSelector.h"
#include "widgets/CParamScratchPad.h"

namespace OrvelTest {
namespace {

using namespace InputSteps;
using Orvel::DataModel::GUIWidgets::CGUIImageParamJoystick;
using Orvel::DataModel::GUIWidgets::CGUIParamMouseCoordinates;
using Orvel::DataModel::GUIWidgets::CGUIXYZoomSelector;
using Orvel::DataModel::GUIWidgets::CParamScratchPad;
using Orvel::DataModel::Objects::CCaptureParam;
namespace Keys = Orvel::GUI::KeyCodes;
namespace Mods = Orvel::GUI::ModifierFlag;
using S = EStep;

// Allows for rounding in quotients such as 59 / 199; positions are otherwise expected to be exact.
constexpr double kPadEps = 1e-12;

// Takes the default apart from the starting value, so that a test can tell a reset from a
// parameter that was left alone.
std::unique_ptr<CCaptureParam> Param(double min, double max, double value, double defaultValue) {
  auto param = MakeParam(min, max, value, "P", "");
  param->GetInfo().SetDefault(defaultValue);
  return param;
}

// Runs input steps on a widget and checks up to three positions.
void RunPad(Orvel::GUI::CLightWidget& widget, const std::vector<CStep>& steps,
            const std::vector<Orvel::DataModel::Controls::CParamControl*>& controls) {
  // The driver, and with it the input state, lives for one call. A drag split over two calls goes
  // through two input states, and only what the widget itself keeps carries over.
  KnobSupport::CLightDriver driver(widget);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const CStep& step = steps[i];
    // A step that SendStep handles is input and ends here; whatever it turns down is taken for a
    // position check.
    if (SendStep(driver, step, widget)) continue;
    // Picks the control by its place in the caller's list: kPosition is the first, kPosition2 the
    // second, and any other kind the third.
    const std::size_t which = step.kind == S::kPosition ? 0 : step.kind == S::kPosition2 ? 1 : 2;
    // Guards the indexing below. A failed ASSERT leaves RunPad only, so the calling test goes on
    // with its own checks.
    ASSERT_LT(which, controls.size());
    EXPECT_NEAR(controls[which]->GetPosition(), step.expect, kPadEps);
  }
}

// Positions divide by size - 1, with y growing upwards: on 101 pixels x = 50 gives 50 / 100 = 0.5,
// and y = 100 gives 0. Moves to x = 101 or y = -1 fall outside and change neither axis, which is
// why 0.5 is still expected after them. In the one-column pad, x = 1 is already outside, so y
// keeps its 1.
TEST(XYPad, FollowsThePointerWithoutAGesture) {
  struct Row {
    C2DSize size;
    std::vector<CStep> steps;
  } rows[] = {
      {{101, 101},
       {MoveTo(0, 100), IsAt(0), IsAt(0, S::kPosition2), MoveTo(100, 0), IsAt(1), IsAt(1, S::kPosition2),
        MoveTo(50, 50), IsAt(0.5), IsAt(0.5, S::kPosition2), MoveTo(101, 20), MoveTo(20, -1), IsAt(0.5),
        IsAt(0.5, S::kPosition2)}},
      // One column: x has no travel and stays; y still follows.
      {{1, 101}, {MoveTo(0, 0), IsAt(0.3), IsAt(1, S::kPosition2), MoveTo(1, 50), IsAt(0.3), IsAt(1, S::kPosition2)}},
      {{1, 1}, {MoveTo(0, 0), IsAt(0.3), IsAt(0.3, S::kPosition2)}},
      {{0, 0}, {MoveTo(0, 0), IsAt(0.3), IsAt(0.3, S::kPosition2)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.size.width) + "x" + std::to_string(row.size.height));
    // Both start at 0.3, a position no move in the table produces, so an axis that had no travel
    // is recognised by it.
    auto x = Param(0, 1, 0.3, 0);
    auto y = Param(0, 1, 0.3, 0);
    CHostedTree tree{C2DSize(200, 200)};
    auto* pad = new CGUIParamMouseCoordinates(*x, *y);
    pad->SetSize(row.size);
    tree.root->AddChild(pad, 1);
    CGestureProbe probeX(*x);
    CGestureProbe probeY(*y);
    RunPad(*pad, row.steps, {&pad->GetXControl(), &pad->GetYControl()});
    // Moving without a button changes the values but must not open a gesture on either parameter.
    EXPECT_EQ(probeX.begun + probeY.begun, 0);
  }
}

// One row of the table below. The defaults describe a plain drag from the middle, so a row names
// only what differs.
struct CPadCase {
  const char* name;
  double x = 0.5, y = 0.5, z = 0.5;
  int zPositions = -1;
  bool resetWithControl = false;
  // Pixels of drag for the full travel of x: with 40, a drag of 20 pixels moves the position by
  // 0.5.
  int rangeX = 40;
  std::vector<CStep> steps;
  // Gestures expected on x. Rows that work z alone set 0, while the row with a range of 0 keeps 1:
  // the press still opens a gesture on x although x doesn't move.
  int begunX = 1;
};

// A drag adds pixels / 40 to the position held at the press, and Shift divides that by ten: 20
// pixels give 0.5 + 0.05 = 0.55. When Shift is let go, the next 4 pixels count in full from there,
// 0.55 + 0.1 = 0.65. On five positions a wheel notch is 1 / (5 - 1), so z goes from 0.5 to 0.75.
// With one position, z reads as 0 whatever its value.
TEST(ScratchPad, BehaviourTable) {
  const std::vector<CPadCase> rows = {
      {.name = "20 right, 40 up from the middle: 1.5 held at 1",
       .steps = {Press(50, 50), DragTo(60, 30), DragTo(70, 10), IsAt(1), IsAt(1, S::kPosition2), Release(70, 10),
                 IsAt(0.5, S::kPosition3)}},
      {.name = "the same with Shift: a tenth",
       .steps = {Press(50, 50, Mods::kShift), DragTo(70, 10, Mods::kShift), IsAt(0.55), IsAt(0.6, S::kPosition2),
                 Release(70, 10, Mods::kShift)}},
      {.name = "Shift let go mid-drag costs no jump",
       .steps = {Press(50, 50, Mods::kShift), DragTo(70, 50, Mods::kShift), IsAt(0.55), DragTo(74, 50), IsAt(0.65),
                 Release(74, 50)}},
      {.name = "\"ctrl\": Control-click resets all three",
       .x = 0.9,
       .y = 0.1,
       .z = 0.8,
       .resetWithControl = true,
       .steps = {Press(5, 5, Mods::kControl), IsAt(0.25), IsAt(0.25, S::kPosition2), IsAt(0.25, S::kPosition3),
                 DragTo(40, 5), IsAt(0.25), Release(40, 5)}},
      {.name = "Alt-click drags under \"ctrl\"",
       .resetWithControl = true,
       .steps = {Press(5, 5, Mods::kOption), DragTo(9, 5, Mods::kOption), IsAt(0.6), Release(9, 5)}},
      {.name = "Alt-click resets by default", .x = 0.9, .steps = {Press(5, 5, Mods::kOption), IsAt(0.25), Release()}},
      {.name = "a range of 0 turns x off",
       .rangeX = 0,
       .steps = {Press(50, 50), DragTo(90, 10), IsAt(0.5), IsAt(1, S::kPosition2), Release(90, 10)}},
      {.name = "right press resets all three until the release",
       .x = 0.9,
       .y = 0.9,
       .z = 0.9,
       .steps = {Do(S::kRightDown), IsAt(0.25), IsAt(0.25, S::kPosition3), Do(S::kRightUp)}},
      {.name = "keys step x, y and z inside one gesture each",
       .steps = {KeyDown(Keys::kRight), KeyUp(Keys::kRight), IsAt(0.5 + 1.0 / 40), KeyDown(Keys::kPageUp),
                 KeyUp(Keys::kPageUp), IsAt(0.5 + 5.0 / 40, S::kPosition2), Char('+'), CharUp('+'),
                 IsAt(0.5 + 1.0 / 40, S::kPosition3)}},
      {.name = "'d' resets all three, each in a gesture of its own",
       .x = 0.9,
       .y = 0.9,
       .z = 0.9,
       .steps = {Char('d'), IsAt(0.25), IsAt(0.25, S::kPosition2), IsAt(0.25, S::kPosition3), CharUp('d')}},
      {.name = "the wheel steps z only",
       .steps = {Wheel(2), IsAt(0.5 + 2.0 / 40, S::kPosition3), IsAt(0.5)},
       .begunX = 0},
      {.name = "the wheel on five positions: one position a notch",
       .zPositions = 5,
       .steps = {Wheel(1), IsAt(0.75, S::kPosition3)},
       .begunX = 0},
      // One position has no step: never 1 / 0, never NaN.
      {.name = "one z position: the wheel and '+' do nothing",
       .zPositions = 1,
       .steps = {Wheel(1), Wheel(0), Char('+'), CharUp('+'), IsAt(0, S::kPosition3)},
       .begunX = 0},
  };
  for (const CPadCase& row : rows) {
    SCOPED_TRACE(row.name);
    // The default of 0.25 differs from every starting value in the table, so a position of 0.25
    // shows that a reset took place.
    auto x = Param(0, 1, row.x, 0.25);
    auto y = Param(0, 1, row.y, 0.25);
    auto z = Param(0, 1, row.z, 0.25);
    CHostedTree tree{C2DSize(200, 200)};
    auto* pad = new CParamScratchPad(*x, *y, *z);
    pad->SetSize(C2DSize(100, 100));
    tree.root->AddChild(pad, 1);
    pad->GetXControl().SetStepsCount(-1);
    pad->GetYControl().SetStepsCount(-1);
    // The z count varies by row, since the wheel's step depends on it: 1/40 a notch at -1, a whole
    // position at 5.
    pad->GetZControl().SetStepsCount(row.zPositions);
    pad->SetXPixelRange(row.rangeX);
    // Moves the reset to Control, which frees Alt: the row that presses with Alt then expects a
    // drag.
    if (row.resetWithControl) pad->GetMouseControl().SetResetModifierKey(Orvel::GUI::ModifierIndex::kControl);
    // Attached after the setup, so only the gestures of the row's own steps are counted. No probe
    // watches y.
    CGestureProbe probeX(*x);
    CGestureProbe probeZ(*z);
    RunPad(*pad, row.steps, {&pad->GetXControl(), &pad->GetYControl(), &pad->GetZControl()});
    EXPECT_EQ(probeX.begun, row.begunX);
    // A gesture left open at the end of a row would show as a difference between the two counts.
    EXPECT_EQ(probeX.ended, probeX.begun);
    EXPECT_EQ(probeZ.ended, probeZ.begun);
    EXPECT_FALSE(std::isnan(z->GetValue()));
  }
}

TEST(ScratchPad, PublishesItsRangesAndOpensNoDialogWithoutZ) {
  auto x = Param(0, 1, 0.5, 0);
  auto y = Param(0, 1, 0.5, 0);
  auto z = Param(0, 1, 0.5, 0);
  CHostedTree tree{C2DSize(200, 200)};
  auto* pad = new CParamScratchPad(*x, *y, *z);
  tree.root->AddChild(pad, 1);
  EXPECT_EQ(pad->GetXPixelRange(), 40);
  pad->SetYPixelRange(0);
  // A negative range is kept as given, neither clamped to 0 nor made positive.
  pad->SetZPixelRange(-40);
  EXPECT_EQ(pad->GetYPixelRange(), 0);
  EXPECT_EQ(pad->GetZPixelRange(), -40);
  pad->SetZEnabled(false);
  // Both ways to the dialog are tried, the key and the double click. The list of controls is empty
  // because no step checks a position.
  RunPad(*pad, {Char('E'), CharUp('E'), Do(S::kDoubleClick)}, {});
  EXPECT_EQ(pad->GetKeyboardControl().GetFineEditDialog(), nullptr);
  EXPECT_EQ(pad->GetMouseControl().GetFineEditDialog(), nullptr);
}

// The pad is 120 wide with margins of 10, so the handle's centre travels from 10 to 110, which is
// the pixel range of 100. The 20 × 20 handle lies around that centre: x = 0 and y = 1 put its
// corner at (0, 0), the top left.
TEST(Joystick, TheHandleKeepsToTheMarginsAndFollowsTheDrag) {
  auto x = Param(0, 1, 0, 0);
  auto y = Param(0, 1, 1, 0);
  auto z = Param(0, 1, 0, 0);
  CHostedTree tree{C2DSize(200, 200)};
  auto* stick = new CGUIImageParamJoystick(*x, *y, *z);
  auto handle = KnobSupport::MakeStrip(1, 1, 20);
  // The same picture serves all five states, so hovering or pushing can't change the handle's size
  // or what it hits.
  for (int state = 0; state < 5; ++state) stick->GetJoystickGraphics().SetImage(state, handle.get(), nullptr);
  stick->SetSize(C2DSize(120, 120));
  stick->GetJoystickGraphics().SetMarginX(10);
  stick->GetJoystickGraphics().SetMarginY(10);
  tree.root->AddChild(stick, 1);
  stick->GetXControl().SetStepsCount(-1);
  stick->GetYControl().SetStepsCount(-1);

  EXPECT_EQ(stick->GetJoystickGraphics().GetHandleRectangle(), (C2DRectangle(0, 0, 20, 20)));
  EXPECT_EQ(stick->GetMouseControl().GetPixelRangeX(), 100);
  EXPECT_EQ(stick->GetKeyboardControl().GetPixelRangeY(), 100);
  // The opposite ends, x = 1 and y = 0, put the centre at (110, 110) and the corner at (100, 100),
  // at the bottom right.
  x->SetValue(1);
  y->SetValue(0);
  EXPECT_EQ(stick->GetJoystickGraphics().GetHandleRectangle(), (C2DRectangle(100, 100, 20, 20)));
  // Only the handle hits: a press beside it never reaches the joystick.
  EXPECT_TRUE(stick->HitTest(C2DPoint(110, 110)));
  EXPECT_FALSE(stick->HitTest(C2DPoint(50, 50)));
  // One pixel left of the handle, whose first column is 100.
  EXPECT_FALSE(stick->HitTest(C2DPoint(99, 110)));
  // The hotspot follows the pointer pixel for pixel.
  RunPad(*stick, {Press(110, 110), DragTo(60, 60), IsAt(0.5), IsAt(0.5, S::kPosition2), Release(60, 60)},
         {&stick->GetXControl(), &stick->GetYControl()});
  // The drag moved the centre 50 of 100 pixels on each axis, to (60, 60); half the handle less
  // gives the corner at 50.
  EXPECT_EQ(stick->GetJoystickGraphics().GetHandleRectangle(), (C2DRectangle(50, 50, 20, 20)));
}

// A zoom selector of size² over six parameters; zooms on [1, zoomMax], offsets on [-10, 10].
struct CZoomRig {
  explicit CZoomRig(int size = 200, double zoomMin = 1, double zoomMax = 16) {
    x = Param(0, 1, 0, 0);
    y = Param(0, 1, 0, 0);
    // The zooms start at their minimum, which is also their default, so a fresh rig shows the
    // whole range.
    xZoom = Param(zoomMin, zoomMax, zoomMin, zoomMin);
    yZoom = Param(zoomMin, zoomMax, zoomMin, zoomMin);
    // The range is far wider than the offsets computed in these tests, so the parameter's limits
    // don't hide a wrong result.
    xOffset = Param(-10, 10, 0.5, 0.5);
    yOffset = Param(-10, 10, 0.5, 0.5);
    selector = new CGUIXYZoomSelector(*x, *y, *xZoom, *xOffset, *yZoom, *yOffset);
    selector->SetSize(C2DSize(size, size));
    tree.root->AddChild(selector, 1);
    for (auto* control : {&selector->GetXControl(), &selector->GetYControl(), &selector->GetXZoomControl(),
                          &selector->GetYZoomControl(), &selector->GetXOffsetControl(), &selector->GetYOffsetControl()})
      control->SetStepsCount(-1);
    // The order matters to tests that index the list: x zoom, y zoom, x offset, y offset. The
    // pointer's own x and y have no probe, so their changes don't count as gestures here.
    probes.push_back(std::make_unique<CGestureProbe>(*xZoom));
    probes.push_back(std::make_unique<CGestureProbe>(*yZoom));
    probes.push_back(std::make_unique<CGestureProbe>(*xOffset));
    probes.push_back(std::make_unique<CGestureProbe>(*yOffset));
  }
  // Passes no controls, so a position check among the steps would fail; tests read the selector's
  // controls directly instead.
  void Steps(const std::vector<CStep>& steps) { RunPad(*selector, steps, {}); }
  // Every zoom parameter saw exactly count gestures, all closed.
  void ExpectGestures(int count) {
    for (const auto& probe : probes) {
      EXPECT_EQ(probe->begun, count);
      EXPECT_EQ(probe->ended, count);
    }
  }
  Orvel::Core::C2DRectangle Outline() { return selector->GetSelectorGraphics().GetRectangle(); }

  std::unique_ptr<CCaptureParam> x, y, xZoom, yZoom, xOffset, yOffset;
  CHostedTree tree{C2DSize(400, 400)};
  CGUIXYZoomSelector* selector = nullptr;
  // Declared last and so destroyed first, before the parameters the probes were made on.
  std::vector<std::unique_ptr<CGestureProbe>> probes;
};

// The band counts both end pixels: 10 to 59 is 50 wide and 10 to 109 is 100 high, so the zooms are
// 200 / 50 = 4 and 200 / 100 = 2. Its centre is (10 + 60) / 2 = 35 in x and 60 in y, with y turned
// over. The offset is (centre × zoom - 0.5) / (zoom - 1).
TEST(ZoomSelector, ARubberBandZoomsBothAxesAroundItsCentre) {
  CZoomRig rig;
  rig.Steps({Press(10, 10), DragTo(40, 60), DragTo(59, 109)});
  EXPECT_EQ(rig.Outline(), (C2DRectangle(10, 10, 50, 100)));
  // Sent apart from the drag, since the outline can only be read before the release.
  rig.Steps({Release(59, 109)});
  EXPECT_EQ(rig.xZoom->GetValue(), 4.0);
  EXPECT_EQ(rig.yZoom->GetValue(), 2.0);
  EXPECT_NEAR(rig.xOffset->GetValue(), ((35.0 / 199) * 4 - 0.5) / 3, kPadEps);
  EXPECT_NEAR(rig.yOffset->GetValue(), ((1 - 60.0 / 199) * 2 - 0.5) / 1, kPadEps);
  EXPECT_EQ(rig.Outline().GetSize(), C2DSize()) << "the outline goes at the release";
  rig.ExpectGestures(1);
  // The pointer's own parameters followed the drag inside the pad.
  EXPECT_NEAR(rig.selector->GetXControl().GetPosition(), 59.0 / 199, kPadEps);
}

TEST(ZoomSelector, EdgeCases) {
  {
    SCOPED_TRACE("a click recentres an axis already zoomed, factors kept");
    CZoomRig rig;
    // The control's own view is zoomed to match the zoom parameter set below, because the click is
    // converted through that view into a place in the data.
    rig.selector->GetXControl().SetZoom(2);
    rig.selector->GetXControl().SetZoomPosition(0.5);
    rig.xZoom->SetValue(2);
    rig.Steps({Press(150, 100), Release(150, 100)});
    EXPECT_EQ(rig.xZoom->GetValue(), 2.0);
    EXPECT_EQ(rig.yZoom->GetValue(), 1.0);
    // (((2 - 1) * 0.5 + 150.5 / 199) / 2 * 2 - 0.5) / 1
    EXPECT_NEAR(rig.xOffset->GetValue(), 150.5 / 199, kPadEps);
    // At zoom 1 the offset's divisor, zoom - 1, would be 0.
    EXPECT_EQ(rig.yOffset->GetValue(), 0.5) << "an axis at zoom 1 keeps its offset";
    rig.ExpectGestures(1);
  }
  {
    SCOPED_TRACE("a zoom maximum of 8 holds, and the offset uses 8");
    CZoomRig rig(200, 1, 8);
    // The band is 20 pixels wide and asks for 200 / 20 = 10, which the maximum cuts to 8. Dividing
    // by 7 in the offset shows that the cut value was used.
    rig.Steps({Press(90, 10), DragTo(109, 199), Release(109, 199)});
    EXPECT_EQ(rig.xZoom->GetValue(), 8.0);
    EXPECT_NEAR(rig.xOffset->GetValue(), ((100.0 / 199) * 8 - 0.5) / 7, kPadEps);
  }
  {
    SCOPED_TRACE("dragged beyond the pad: drawn unclamped, clamped to the data at the release");
    CZoomRig rig;
    rig.Steps({Press(100, 100), DragTo(300, 260)});
    EXPECT_EQ(rig.Outline(), (C2DRectangle(100, 100, 201, 161)));
    rig.Steps({Release(300, 260)});
    // Cut to the pad, the band covers pixels 100 to 199 on both axes, 100 of 200, hence 2.
    EXPECT_NEAR(rig.xZoom->GetValue(), 2.0, kPadEps);
    EXPECT_NEAR(rig.yZoom->GetValue(), 2.0, kPadEps);
  }
  {
    SCOPED_TRACE("a right click restores the four defaults, one gesture each");
    CZoomRig rig;
    rig.xZoom->SetValue(3);
    rig.yZoom->SetValue(5);
    rig.xOffset->SetValue(0.1);
    rig.yOffset->SetValue(0.9);
    // The press alone opens the gestures, and the release closes them, so the two are sent apart
    // to look in between.
    rig.Steps({Do(S::kRightDown)});
    EXPECT_EQ(rig.probes[0]->IsOpen(), true);
    rig.Steps({Do(S::kRightUp)});
    EXPECT_EQ(rig.xZoom->GetValue(), 1.0);
    EXPECT_EQ(rig.yZoom->GetValue(), 1.0);
    EXPECT_EQ(rig.xOffset->GetValue(), 0.5);
    EXPECT_EQ(rig.yOffset->GetValue(), 0.5);
    rig.ExpectGestures(1);
  }
  {
    SCOPED_TRACE("the reset modifier restores them too, and selects nothing");
    CZoomRig rig;
    rig.selector->GetMouseControl().SetResetModifier(Orvel::GUI::ModifierIndex::kControl);
    rig.xZoom->SetValue(3);
    rig.Steps({Press(10, 10, Mods::kControl), DragTo(80, 80), Release(80, 80)});
    EXPECT_EQ(rig.xZoom->GetValue(), 1.0);
    EXPECT_FALSE(rig.selector->GetMouseControl().IsSelecting());
    // The y zoom and both offsets were already at their defaults and still get one gesture each.
    rig.ExpectGestures(1);
  }
  {
    SCOPED_TRACE("moving without a button sets x and y");
    CZoomRig rig;
    // The last column is 199 / 199 = 1, and the top row is 1 because y grows upwards.
    rig.Steps({MoveTo(199, 0)});
    EXPECT_EQ(rig.selector->GetXControl().GetPosition(), 1.0);
    EXPECT_EQ(rig.selector->GetYControl().GetPosition(), 1.0);
    rig.ExpectGestures(0);
  }
}

}  // namespace
}  // namespace OrvelTest
