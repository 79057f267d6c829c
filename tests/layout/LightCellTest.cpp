/*
 * Checks how a layout cell drives a light widget. The cell passes position, size and visibility on
 * to its widget, and takes its natural size from the widget's graphics unless a fixed size is set.
 * The last test leaves cells aside and checks clipping by parent widgets alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/drawers/SimpleDrawers.h"
#include "gui/light/CLightWidgetLayoutCell.h"
#include "gui/light/CLightWidgets.h"

using namespace Orvel;
using namespace Orvel::Layout;
using Orvel::GUI::CLightWidgetLayoutCell;
using Orvel::GUI::LightWidgets::CGraphicsLightWidget;

namespace {

// The size is given to the graphics, and the widget takes it from there.
std::unique_ptr<CGraphicsLightWidget> Light(int width, int height) {
  auto* graphics = new Graphics::C2DRectangleGraphics();
  graphics->SetSize({width, height});
  return std::make_unique<CGraphicsLightWidget>(graphics, 1);
}

CLayoutOptions TopLeft() {
  CLayoutOptions options;
  options.SetHAlign(Core::Align::kLeft);
  options.SetVAlign(Core::Align::kTop);
  return options;
}

}  // namespace

TEST(LightWidgetLayoutCell, OffsetMovesTheWidgetAndChildrenStartAtItsOrigin) {
  auto parent = Light(40, 30);
  auto child = Light(10, 10);
  CLightWidgetLayoutCell cell(parent.get(), 0, 0, 0, kRow);
  auto* childCell = new CLightWidgetLayoutCell(child.get(), 0, 0, 0, kRow);
  cell.AddCell(childCell, TopLeft(), 1);
  cell.EnableLayout(true);
  cell.SetOffset({3, 4});
  cell.SetPosition({10, 10});
  // The cell's position and offset add up in the widget: 10 + 3 and 10 + 4. The child starts again
  // from 0, because its position is relative to the parent widget.
  EXPECT_EQ(parent->GetPosition(), Core::C2DPoint(13, 14));
  EXPECT_EQ(child->GetPosition(), Core::C2DPoint(0, 0));
  EXPECT_EQ(cell.GetPosition(), Core::C2DPoint(0, 0));
}

TEST(LightWidgetLayoutCell, DisplayVisibilityAndFixedSize) {
  auto widget = Light(40, 20);
  CGroupLayoutCell root(0, 0, 0, 0, 0, kColumn);
  auto* cell = new CLightWidgetLayoutCell(widget.get(), 0, 0, 0, kRow);
  root.AddCell(cell, CLayoutOptions(), 1);
  root.EnableLayout(true);
  root.SetPosition({0, 0});
  EXPECT_TRUE(widget->IsVisible());
  EXPECT_EQ(cell->GetSize(), Core::C2DSize(40, 20));

  widget->GetGraphics()->SetSize({50, 20});
  // The new graphics size must reach the cell and, through it, the root.
  cell->Relayout();
  EXPECT_EQ(cell->GetSize(), Core::C2DSize(50, 20));
  EXPECT_EQ(root.GetSize(), Core::C2DSize(50, 20));
  cell->SetFixedSize({30, 10});
  widget->GetGraphics()->SetSize({70, 20});
  cell->Relayout();
  EXPECT_EQ(cell->GetSize(), Core::C2DSize(30, 10));
  // The fixed size wins over 70 by 20 and is written back into the graphics.
  EXPECT_EQ(widget->GetGraphics()->GetSize(), Core::C2DSize(30, 10));

  cell->SetDisplay(false);
  EXPECT_FALSE(widget->IsVisible());
  cell->SetVisible(true);
  EXPECT_FALSE(widget->IsVisible()) << "a cell that is not displayed keeps its widget hidden";
  cell->SetDisplay(true);
  EXPECT_TRUE(widget->IsVisible());
}

TEST(LightWidgetLayoutCell, VisibleRectIsCutByTheAncestors) {
  struct Case {
    Core::C2DPoint childAt;
    Core::C2DRectangle expected;
  };
  // The parent covers 5 to 25 both ways. A child at (15, -5) spans 20 to 30 and 0 to 10, leaving 5
  // by 5 at (20, 5). One at x 30 lies wholly outside: its width becomes 0, but its place and
  // height remain.
  for (const Case& c : {Case{{2, 3}, {7, 8, 10, 10}}, Case{{15, -5}, {20, 5, 5, 5}}, Case{{30, 0}, {35, 5, 0, 10}}}) {
    auto parent = Light(20, 20);
    auto child = Light(10, 10);
    parent->SetPosition({5, 5});
    parent->AddChild(child.get(), 0);
    child->SetPosition(c.childAt);
    EXPECT_EQ(GUI::GetVisibleRect(*child), c.expected) << c.childAt.x;
    // The child is destroyed before the parent, so it is detached first.
    parent->RemoveChild(child.get());
  }
}
