/*
 * Covers the cell that ties a layout to a widget, using CFakeWidget, whose plain fields the tests
 * set and read. The cell takes its natural size from the widget and writes visibility, size and
 * position back to it. Its own place is converted to the parent's client area or the container's
 * coordinates, while its children are placed in the widget's own client area.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FakeWidget.h"
#include "LayoutTestSupport.h"
#include "gui/layout/CWidgetLayoutCell.h"

using namespace Orvel;
using namespace Orvel::Layout;
using Orvel::GUI::CWidgetLayoutCell;
using OrvelTest::CFakeWidget;

TEST(WidgetLayoutCell, DisplayAndVisibleDecideTheWidgetsVisibility) {
  struct Case {
    bool cellDisplay;
    bool groupDisplay;
    bool visibleFlag;
    bool shown;
  };
  for (const Case& c : {Case{true, true, true, true}, Case{false, true, true, false}, Case{true, false, true, false},
                        Case{true, true, false, false}}) {
    CFakeWidget widget;
    widget.size = {20, 10};
    CGroupLayoutCell root(0, 0, 0, 0, 0, kColumn);
    auto* group = new CGroupLayoutCell(0, 0, 0, 0, 0, kRow);
    auto* cell = new CWidgetLayoutCell(&widget, 0, 0, 0, kRow);
    group->AddCell(cell, CLayoutOptions(), 1);
    root.AddCell(group, CLayoutOptions(), 1);
    root.EnableLayout(true);
    root.SetPosition({0, 0});
    // The tree is already arranged here, so these setters have to reach the widget by themselves.
    // The second SetPosition then shows that a new arrangement does not undo the result.
    cell->SetDisplay(c.cellDisplay);
    group->SetDisplay(c.groupDisplay);
    cell->SetVisible(c.visibleFlag);
    EXPECT_EQ(widget.visible, c.shown) << c.cellDisplay << c.groupDisplay << c.visibleFlag;
    root.SetPosition({0, 0});
    EXPECT_EQ(widget.visible, c.shown) << "after the next arrangement";
  }
}

TEST(WidgetLayoutCell, FollowsTheWidgetUntilItsSizeIsFixed) {
  CFakeWidget widget;
  widget.size = {40, 20};
  CWidgetLayoutCell cell(&widget, 0, 0, 0, kRow);
  cell.EnableLayout(true);
  EXPECT_EQ(cell.GetSize(), Core::C2DSize(40, 20));
  widget.size = {50, 20};
  // The test wrote the widget's field directly, which tells the cell nothing, so it reads the new
  // size in this relayout.
  cell.Relayout();
  EXPECT_EQ(cell.GetSize(), Core::C2DSize(50, 20));
  cell.SetFixedSize({30, 10});
  EXPECT_EQ(cell.GetSize(), Core::C2DSize(30, 10));
  widget.size = {70, 20};
  // With a fixed size the direction turns round: the relayout writes 30x10 back over the widget's
  // 70x20.
  cell.Relayout();
  EXPECT_EQ(cell.GetSize(), Core::C2DSize(30, 10));
  EXPECT_EQ(widget.size, Core::C2DSize(30, 10));
  cell.ForceSize({-5, 8});  // never handed to the widget as negative
  EXPECT_EQ(widget.size, Core::C2DSize(0, 8));
}

TEST(WidgetLayoutCell, PlacesInTheParentsClientAreaAndChildrenInItsOwn) {
  CFakeWidget parent;
  parent.size = {100, 100};
  parent.client = {0, 20, 100, 80};
  CFakeWidget widget;
  widget.size = {40, 20};
  widget.client = {2, 3, 36, 14};
  widget.parent = &parent;
  CWidgetLayoutCell cell(&widget, 0, 0, 0, kRow);
  CFakeWidget child;
  child.size = {10, 5};
  cell.AddCell(new CWidgetLayoutCell(&child, 0, 0, 0, kRow), CLayoutOptions(), 1);
  cell.EnableLayout(true);
  cell.SetPosition({10, 30});
  EXPECT_EQ(widget.position, Core::C2DPoint(10, 10));  // moved up by the parent's client origin
  // The child is centred vertically in the client area, which starts at 3 and is 14 high: (14 - 5)
  // / 2 is 4 in integers, so y is 7.
  EXPECT_EQ(child.position, Core::C2DPoint(2, 3 + (14 - 5) / 2));

  cell.SetOffset({3, 4});
  // The offset is added to the placed position: 10 + 3 and 10 + 4.
  EXPECT_EQ(widget.position, Core::C2DPoint(13, 14));
  EXPECT_EQ(child.position, Core::C2DPoint(2, 7)) << "children stay in the widget's coordinates";
  EXPECT_EQ(cell.GetPosition(), Core::C2DPoint(0, 0));

  // Inside a light tree a native widget is placed in its container's coordinates.
  CFakeWidget container;
  container.absolute = {100, 200};
  int view = 0;
  // A handle that is not null makes the widget count as native. It is just the address of a local
  // and is not meant to be dereferenced.
  widget.handle = reinterpret_cast<Orvel::Core::ViewHandle>(&view);
  widget.parent = nullptr;
  cell.SetContainer(&container);
  cell.SetPosition({1, 2});
  // Container origin, position and the offset set earlier add up: 100 + 1 + 3 and 200 + 2 + 4.
  EXPECT_EQ(widget.position, Core::C2DPoint(104, 206));
}

TEST(WidgetLayoutCell, AutomaticSizeAddsTheWidgetsFrameToItsContent) {
  CFakeWidget widget;
  widget.size = {40, 20};
  widget.client = {2, 3, 36, 14};  // frame: 2 left and right, 3 top and bottom
  CWidgetLayoutCell cell(&widget, 0, 0, 0, kRow);
  CFakeWidget child;
  child.size = {10, 5};
  cell.AddCell(new CWidgetLayoutCell(&child, 0, 0, 0, kRow), CLayoutOptions(), 1);
  // The content now decides the size, giving 14x11 in place of the widget's own 40x20.
  cell.SetAutoSize(true);
  cell.EnableLayout(true);
  EXPECT_EQ(cell.GetSize(), Core::C2DSize(2 + 10 + 2, 3 + 5 + 3));
}
