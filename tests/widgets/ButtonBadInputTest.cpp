// Bad input for the buttons, drop-down lists, pads, joystick and zoom selector: a million positions, pixel
// ranges of 0 and below, pads of one pixel or none, parameters reading NaN and a zoom range of one value. None
// crashes, writes NaN or builds a menu of a million items.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "datamodel/objects/CEnumToText.h"
#include "gui/menu/CPopupMenu.h"
#include "platform/responder/CScriptedResponder.h"
#include "tests/support/GestureProbe.h"
#include "tests/widgets/DropDownSupport.h"
#include "tests/widgets/InputSteps.h"
#include "widgets/CGUIImageParamButton.h"
#include "widgets/CGUIImageParamDropDownList.h"
#include "widgets/CGUIImageParamJoystick.h"
#include "widgets/CGUIXYZoomSelector.h"
#include "widgets/CParamScratchPad.h"

namespace OrvelTest {
namespace {

using namespace InputSteps;
using Orvel::DataModel::GUIWidgets::CDropDownListButtonAction;
using Orvel::DataModel::Objects::CCaptureParam;
using S = EStep;

// NaN compares unequal even to itself, so a search with == would miss it; std::isnan is needed. An
// empty list gives false, so a probe that recorded no write passes.
bool AnyNaN(const CGestureProbe& probe) {
  for (double value : probe.values)
    if (std::isnan(value)) return true;
  return false;
}

// The driver lives for one call, so a press and its release belong in the same list. SendStep
// answers false for a step that is a check rather than input, which fails here. ASSERT_TRUE leaves
// this helper, not the calling test, whose own checks still run.
void Send(Orvel::GUI::CLightWidget& widget, const std::vector<CStep>& steps) {
  KnobSupport::CLightDriver driver(widget);
  for (const CStep& step : steps) ASSERT_TRUE(SendStep(driver, step, widget));
}

TEST(ButtonBadInput, AMillionPositionsOpenNoMenu) {
  // positions of 0 leaves the list's own count in place; items is what BuildMenu must return,
  // where 0 means that it refused.
  struct Row {
    const char* name;
    bool integer;
    int positions;
    int items;
  } rows[] = {
      {"integer 0 .. 10^6", true, 0, 0},
      {"real with 10^6 positions", false, 1000000, 0},
      {"at the cap", false, CDropDownListButtonAction::kMaxItems, CDropDownListButtonAction::kMaxItems},
      {"one past the cap", false, CDropDownListButtonAction::kMaxItems + 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The integer row spans 0 to 1000000, which is 1000001 whole values. The real rows span 0 to 1
    // and get their count from SetStepsCount.
    auto param = MakeParam(0, row.integer ? 1000000 : 1, 0, "Count", "");
    if (row.integer) param->GetInfo().SetType(Orvel::DataModel::Objects::kParamTypeInteger);
    CPostingTree tree;
    auto* list = new Orvel::DataModel::GUIWidgets::CGUIImageParamDropDownList(*param);
    list->SetSize(C2DSize(40, 20));
    tree.root->AddChild(list, 1);
    if (row.positions != 0) list->GetParamControl().SetStepsCount(row.positions);
    Orvel::GUI::CPopupMenu menu;
    // Asked directly first, without input, so a wrong count can be told from a click that went
    // wrong.
    EXPECT_EQ(list->GetDropDownAction().BuildMenu(menu), row.items);
    Orvel::GUI::CScriptedResponder responder;
    responder.Install();
    responder.AnswerMenuItem(1);
    CGestureProbe probe(*param);
    Send(*list, {Do(S::kEnter), Press(), Release()});
    // The loop runs before the count is read, so a menu asked for by a posted call is counted too.
    tree.RunLoop();
    EXPECT_EQ(responder.GetAskedCount(), row.items > 0 ? 1 : 0);
    // The two counts have to match, whatever their number: a refused menu may not leave a gesture
    // open.
    EXPECT_EQ(probe.begun, probe.ended);
  }
}

TEST(ButtonBadInput, ButtonsOverAMillionPositionsOrNaNStillStepOrStay) {
  auto many = MakeParam(0, 1000000, 0, "Count", "");
  many->GetInfo().SetType(Orvel::DataModel::Objects::kParamTypeInteger);
  CNaNParam nan;
  // With a range of 0 to 1 and three positions below, the value that reads NaN is what stands in
  // the way of a step.
  nan.GetInfo().SetMax(1);
  CHostedTree tree;
  auto* big = new Orvel::DataModel::GUIWidgets::CGUIImageParamButton(*many);
  auto* broken = new Orvel::DataModel::GUIWidgets::CGUIImageParamButton(nan);
  broken->GetParamControl().SetStepsCount(3);
  tree.root->AddChild(big, 1);
  tree.root->AddChild(broken, 1);
  Send(*big, {Do(S::kEnter), Press(), Release()});
  // One position of this range is exactly 1, so a click from 0 has to land on 1.0 without
  // rounding.
  EXPECT_EQ(many->GetValue(), 1.0);
  CGestureProbe probe(nan);
  Send(*broken, {Do(S::kEnter), Press(), Release(), Do(S::kDoubleClick)});
  // The click makes one bracket and the double click the other, even with no usable value to step
  // from.
  EXPECT_EQ(probe.begun, 2);
  EXPECT_EQ(probe.ended, 2);
}

TEST(ButtonBadInput, PixelRangesOfZeroAndBelowNeverWriteNaN) {
  for (int range : {0, -40}) {
    SCOPED_TRACE(range);
    auto x = MakeParam(0, 1, 0.5, "X", "");
    auto y = MakeParam(0, 1, 0.5, "Y", "");
    auto z = MakeParam(0, 1, 0.5, "Z", "");
    CHostedTree tree;
    auto* pad = new Orvel::DataModel::GUIWidgets::CParamScratchPad(*x, *y, *z);
    pad->SetSize(C2DSize(50, 50));
    tree.root->AddChild(pad, 1);
    // -1 makes the controls continuous, so a small move is not hidden by rounding to a position.
    for (auto* control : {&pad->GetXControl(), &pad->GetYControl(), &pad->GetZControl()}) control->SetStepsCount(-1);
    pad->SetXPixelRange(range);
    pad->SetYPixelRange(range);
    pad->SetZPixelRange(range);
    CGestureProbe px(*x), py(*y), pz(*z);
    // One script goes through the drag, the wheel, an arrow key and a character, as each may use
    // the pixel range in its own way.
    Send(*pad, {Press(10, 10), DragTo(30, 0), Release(30, 0), Wheel(1), Wheel(-3), KeyDown(Orvel::GUI::KeyCodes::kUp),
                KeyUp(Orvel::GUI::KeyCodes::kUp), Char('+'), CharUp('+')});
    EXPECT_FALSE(AnyNaN(px) || AnyNaN(py) || AnyNaN(pz));
    if (range == 0) {
      EXPECT_EQ(x->GetValue(), 0.5);
      EXPECT_EQ(z->GetValue(), 0.5);
    } else {
      // A negative range runs the other way.
      EXPECT_EQ(x->GetValue(), 0.0);
    }
  }
}

TEST(ButtonBadInput, PadsOfOnePixelOrNoneAndNaNParameters) {
  // With one pixel the last coordinate is 0, so a place divided by the side less one would divide
  // by zero; with none it would divide by -1.
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    auto x = MakeParam(0, 1, 0.5, "X", "");
    auto y = MakeParam(0, 1, 0.5, "Y", "");
    auto xZoom = MakeParam(1, 16, 1, "Zoom", "");
    auto yZoom = MakeParam(1, 16, 1, "Zoom", "");
    auto xOffset = MakeParam(-10, 10, 0.5, "Offset", "");
    auto yOffset = MakeParam(-10, 10, 0.5, "Offset", "");
    CHostedTree tree;
    auto* zoom = new Orvel::DataModel::GUIWidgets::CGUIXYZoomSelector(*x, *y, *xZoom, *xOffset, *yZoom, *yOffset);
    zoom->SetSize(C2DSize(side, side));
    tree.root->AddChild(zoom, 1);
    CGestureProbe probe(*xZoom);
    Send(*zoom, {Press(0, 0), DragTo(40, 40), MoveTo(0, 0), Release(40, 40)});
    // Zoom and offset keep their starting values, yet the press and release still make one full
    // bracket.
    EXPECT_EQ(xZoom->GetValue(), 1.0);
    EXPECT_EQ(xOffset->GetValue(), 0.5);
    EXPECT_EQ(probe.begun, 1);
    EXPECT_EQ(probe.ended, 1);

    auto* stick = new Orvel::DataModel::GUIWidgets::CGUIImageParamJoystick(*x, *y, *xZoom);
    stick->SetSize(C2DSize(side, side));
    // The margin is wider than the whole stick, which leaves the handle no room to travel.
    stick->GetJoystickGraphics().SetMarginX(10);
    tree.root->AddChild(stick, 1);
    Send(*stick, {Press(0, 0), DragTo(5, 5), Release(5, 5)});
    EXPECT_FALSE(std::isnan(x->GetValue()));
  }

  // Every parameter reads NaN: the handle stays at its first place, no offset comes out as NaN.
  CNaNParam nx, ny, nzoom;
  nzoom.GetInfo().SetMax(16);
  auto xOffset = MakeParam(-10, 10, 0.5, "Offset", "");
  auto yOffset = MakeParam(-10, 10, 0.5, "Offset", "");
  CHostedTree tree;
  auto* zoom = new Orvel::DataModel::GUIWidgets::CGUIXYZoomSelector(nx, ny, nzoom, *xOffset, nzoom, *yOffset);
  zoom->SetSize(C2DSize(200, 200));
  tree.root->AddChild(zoom, 1);
  auto* stick = new Orvel::DataModel::GUIWidgets::CGUIImageParamJoystick(nx, ny, nzoom);
  stick->SetSize(C2DSize(100, 100));
  tree.root->AddChild(stick, 1);
  // On readable parameters with these ranges this drag zooms by 200 / 50 = 4 across and 200 / 100
  // = 2 down, so the offsets would move.
  Send(*zoom, {Press(10, 10), DragTo(59, 109), Release(59, 109)});
  EXPECT_EQ(xOffset->GetValue(), 0.5);
  EXPECT_EQ(yOffset->GetValue(), 0.5);
  const C2DRectangle handle = stick->GetJoystickGraphics().GetHandleRectangle();
  EXPECT_GE(handle.x, 0);
  EXPECT_LE(handle.x, 100);
}

// An offset is worked out with a division by the zoom less one: by 3 at zoom 4, by 1 at zoom 2. A
// zoom held at 1 would divide by zero.
TEST(ButtonBadInput, AZoomRangeOfOneValueWritesNoOffset) {
  auto x = MakeParam(0, 1, 0, "X", "");
  auto y = MakeParam(0, 1, 0, "Y", "");
  auto xZoom = MakeParam(1, 1, 1, "Zoom", "");
  auto yZoom = MakeParam(1, 1, 1, "Zoom", "");
  auto xOffset = MakeParam(-10, 10, 0.5, "Offset", "");
  auto yOffset = MakeParam(-10, 10, 0.5, "Offset", "");
  CHostedTree tree;
  auto* zoom = new Orvel::DataModel::GUIWidgets::CGUIXYZoomSelector(*x, *y, *xZoom, *xOffset, *yZoom, *yOffset);
  zoom->SetSize(C2DSize(200, 200));
  tree.root->AddChild(zoom, 1);
  CGestureProbe px(*xOffset), py(*yOffset);
  Send(*zoom, {Press(10, 10), DragTo(59, 109), Release(59, 109)});
  EXPECT_EQ(xZoom->GetValue(), 1.0);
  // An empty list says more than a final value of 0.5, since a write that was later put back would
  // show here.
  EXPECT_TRUE(px.values.empty());
  EXPECT_TRUE(py.values.empty());
  EXPECT_EQ(px.begun, 1);
}

}  // namespace
}  // namespace OrvelTest
