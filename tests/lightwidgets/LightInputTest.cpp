/*
 * Follows pointer, wheel and focus events from the routers to the target of a single widget. Hit
 * testing picks the widget, the input manager remembers which one is hovered, captured and
 * focused, and the shared log shows what arrived and in which order. A press captures its widget
 * until the last button is up, wherever the pointer goes meanwhile. Further tests let handlers
 * delete widgets during delivery, check the mirroring between a tree host and its root, and work
 * out absolute and screen positions.
 */
#include <gtest/gtest.h>

#include <functional>

#include "gui/light/CLightTreeHost.h"
#include "tests/lightwidgets/LightFixtures.h"

namespace OrvelTest {
namespace {

using Events = std::vector<std::string>;

// A 100x100 root with one child of 20x20 at (10, 10), so the child covers 10 to 30 on both axes.
// The root owns the child, and the member is a borrowed pointer. The log is declared before the
// tree and so outlives the widgets that write to it.
struct Routing : ::testing::Test {
  Log log;
  CHostedTree tree{C2DSize(100, 100), &log};
  CTestWidget* child = nullptr;
  void SetUp() override {
    child = new CTestWidget("child", C2DRectangle(10, 10, 20, 20), &log);
    tree.root->AddChild(child, 1);
  }
  GUI::IMouseTarget& mouse() { return tree.mouse; }
};

TEST_F(Routing, ChildrenSeeOnlyPointsStrictlyInside) {
  // Both edges, x = 10 and x = 10 + 20 = 30, fall to the root; 11 is the first column of the
  // child.
  EXPECT_EQ(GUI::HitTestLightTree(tree.root.get(), C2DPoint(10, 15)), tree.root.get());
  EXPECT_EQ(GUI::HitTestLightTree(tree.root.get(), C2DPoint(30, 15)), tree.root.get());
  EXPECT_EQ(GUI::HitTestLightTree(tree.root.get(), C2DPoint(11, 15)), child);
  mouse().OnLeftButtonDown(CFakeMouseEvent(C2DPoint(11, 15), true));
  EXPECT_EQ(log.front(), "child:down(1,5)");
  // Refusing the mouse affects the root itself and not its children, so the child can still be hit
  // until it is disabled as well.
  tree.root->SetAcceptsMouse(false);
  EXPECT_EQ(GUI::HitTestLightTree(tree.root.get(), C2DPoint(50, 50)), nullptr);
  child->Enable(false);
  EXPECT_EQ(GUI::HitTestLightTree(tree.root.get(), C2DPoint(11, 15)), nullptr);
}

TEST_F(Routing, PressDragOutReleaseOut) {
  mouse().OnMouseMove(CFakeMouseEvent(C2DPoint(15, 15)));
  mouse().OnLeftButtonDown(CFakeMouseEvent(C2DPoint(15, 15), true));
  mouse().OnMouseDrag(CFakeMouseEvent(C2DPoint(20, 15), true));
  // The pointer is outside now, but the capture keeps sending drags to the child, at 50 - 10 = 40.
  // The leave follows this first drag outside and is not repeated for the next one. The release
  // still yields a click although it happens outside.
  mouse().OnMouseDrag(CFakeMouseEvent(C2DPoint(50, 15), true));
  mouse().OnMouseDrag(CFakeMouseEvent(C2DPoint(60, 15), true));
  mouse().OnLeftButtonUp(CFakeMouseEvent(C2DPoint(60, 15)));
  // The press takes the focus too (the host already has it: the test host answers at once).
  const Events expected = {"child:enter(5,5)", "child:down(5,5)",  "child:focus",
                           "child:drag(10,5)", "child:drag(40,5)", "child:leave",
                           "child:drag(50,5)", "child:up(50,5)",   "child:click(50,5)"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(tree.manager.GetCapture(), nullptr);
  EXPECT_EQ(tree.manager.GetFocus(), child);
}

TEST_F(Routing, CaptureHoldsUntilTheLastButtonIsUp) {
  mouse().OnLeftButtonDown(CFakeMouseEvent(C2DPoint(15, 15), true));
  // The capture sends this press to the child too, though (50, 50) lies outside it, giving (40,
  // 40). Every press sets the focus again, hence the second focus entry.
  mouse().OnRightButtonDown(CFakeMouseEvent(C2DPoint(50, 50), true, true));
  // The event says the right button is still down, so the child gets its up and click but the
  // capture stays. It ends with the next release, which reports no button down.
  mouse().OnLeftButtonUp(CFakeMouseEvent(C2DPoint(50, 50), false, true));
  EXPECT_EQ(tree.manager.GetCapture(), child);
  mouse().OnRightButtonUp(CFakeMouseEvent(C2DPoint(50, 50)));
  EXPECT_EQ(tree.manager.GetCapture(), nullptr);
  const Events expected = {"child:down(5,5)", "child:focus",        "child:rdown(40,40)", "child:focus",
                           "child:up(40,40)", "child:click(40,40)", "child:rup(40,40)",   "child:rclick(40,40)"};
  EXPECT_EQ(log, expected);
}

// A press with no motion before it (a warp, a host forwarding the press alone): the widget it marks as under the
// pointer is left when the pointer goes, and a widget hovered before is left once the click is done.
TEST_F(Routing, APressWithoutMotionIsLeftWhenThePointerGoes) {
  auto* other = new CTestWidget("other", C2DRectangle(40, 10, 20, 20), &log);
  tree.root->AddChild(other, 1);
  mouse().OnMouseMove(CFakeMouseEvent(C2DPoint(45, 15)));
  // No motion comes first, so other is still the hovered widget while the child takes the press.
  // Its leave is held back until after the child's click. The child gets no enter entry but counts
  // as under the pointer, which is why the next move makes it log a leave.
  mouse().OnLeftButtonDown(CFakeMouseEvent(C2DPoint(15, 15), true));
  mouse().OnLeftButtonUp(CFakeMouseEvent(C2DPoint(15, 15)));
  EXPECT_FALSE(other->IsMouseOver());
  EXPECT_TRUE(child->IsMouseOver());
  mouse().OnMouseMove(CFakeMouseEvent(C2DPoint(80, 80)));
  const Events expected = {"other:enter(5,5)", "child:down(5,5)", "child:focus", "child:up(5,5)",
                           "child:click(5,5)", "other:leave",     "child:leave", "root:enter(80,80)"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(child->IsMouseOver());
  EXPECT_EQ(tree.manager.GetHovered(), tree.root.get());
}

TEST_F(Routing, MovingFromOneWidgetToAnotherInOneStep) {
  auto* other = new CTestWidget("other", C2DRectangle(40, 10, 20, 20), &log);
  tree.root->AddChild(other, 1);
  mouse().OnMouseMove(CFakeMouseEvent(C2DPoint(15, 15)));
  // The first move onto a widget is logged as an enter and not as a move; this second one is a
  // plain move. The jump that follows gives the old widget its leave before the new one its enter.
  mouse().OnMouseMove(CFakeMouseEvent(C2DPoint(16, 15)));
  mouse().OnMouseMove(CFakeMouseEvent(C2DPoint(45, 15)));
  const Events expected = {"child:enter(5,5)", "child:move(6,5)", "child:leave", "other:enter(5,5)"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(child->IsMouseOver());
  EXPECT_TRUE(other->IsMouseOver());
}

TEST_F(Routing, WheelGoesToTheFocusAndFocusTwiceNotifiesTwice) {
  // Set directly and not through SetFocus, so no callback runs and the child's focus calls find a
  // host that already has the focus.
  tree.host.focused = true;
  mouse().OnMouseWheel(CFakeWheelEvent());  // no focus: dropped
  child->SetFocus(true);
  // The focus does not change here, but the target is notified once more.
  child->SetFocus(true);
  mouse().OnMouseMove(CFakeMouseEvent(C2DPoint(80, 80)));
  // The pointer is over the root by now, yet the wheel goes to the focused child.
  mouse().OnMouseWheel(CFakeWheelEvent());
  const Events expected = {"child:focus", "child:focus", "root:enter(80,80)", "child:wheel"};
  EXPECT_EQ(log, expected);
}

TEST_F(Routing, FocusFollowsTheHost) {
  child->SetFocus(true);  // the host takes the focus and hands it back through its target
  EXPECT_TRUE(tree.host.focused);
  // The loss travels back through the host's keyboard target to the router, which clears the
  // manager's focus and tells the child.
  tree.host.SetFocus(false);
  EXPECT_EQ(tree.manager.GetFocus(), nullptr);
  const Events expected = {"child:focus", "child:lost"};
  EXPECT_EQ(log, expected);
}

// A click handler that deletes its own widget, or the whole tree below the root.
class CDeleting : public GUI::CMouseTarget {
 public:
  explicit CDeleting(std::function<void()> action) : mAction(std::move(action)) {}
  // Runs the action while the router is still handling the release, with the capture to end and
  // the click to report. The router may not touch the widget after this call without knowing that
  // it still exists.
  void OnLeftButtonUp(const GUI::IMouseEvent&) override { mAction(); }
  void OnLeftButtonDown(const GUI::IMouseEvent&) override {}

 private:
  std::function<void()> mAction;
};

TEST_F(Routing, HandlersMayDeleteTheirOwnWidgetOrClearTheTree) {
  // Mode 0 deletes the button itself, mode 1 its parent with it, and mode 2 empties the root.
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    auto* panel = new CTestWidget("panel", C2DRectangle(40, 40, 30, 30), &log);
    auto* button = new CTestWidget("button", C2DRectangle(5, 5, 10, 10), &log);
    tree.root->AddChild(panel, 1);
    panel->AddChild(button, 1);
    CDeleting deleting([&] {
      if (mode == 0) delete button;
      // The comma keeps both steps under the if. RemoveChild detaches the panel without deleting
      // it, so it is deleted here.
      if (mode == 1) tree.root->RemoveChild(panel), delete panel;
      if (mode == 2) tree.root->RemoveAllChildren();
    });
    button->userMouse = &deleting;
    // Compared after deletion: the interface pointer is taken while the widget lives.
    GUI::ILightWidget* const buttonFace = button;
    tree.host.focused = true;
    // The button covers 45 to 55 in root coordinates, 40 from the panel plus its own 5, so this
    // point hits it.
    mouse().OnMouseMove(CFakeMouseEvent(C2DPoint(50, 50)));
    mouse().OnLeftButtonDown(CFakeMouseEvent(C2DPoint(50, 50), true));
    mouse().OnLeftButtonUp(CFakeMouseEvent(C2DPoint(50, 50)));
    // Moves over the place where the button was. A hovered or captured pointer left behind would
    // be used here.
    mouse().OnMouseMove(CFakeMouseEvent(C2DPoint(51, 50)));
    EXPECT_EQ(tree.manager.GetCapture(), nullptr);
    if (mode < 2) {
      EXPECT_NE(tree.manager.GetFocus(), buttonFace);
      // Mode 0 leaves the panel in the tree, so it is emptied before the next round. This also
      // removes the fixture's child, which must not be used later in this test.
      tree.root->RemoveAllChildren();
    }
  }
}

TEST_F(Routing, EventsOverNothingAreDropped) {
  tree.root->SetAcceptsMouse(false);
  // The point is outside the child and the root refuses the mouse, so the press finds no widget.
  // The drag, release, move and leave after it must cope with having no capture and nothing
  // hovered.
  mouse().OnLeftButtonDown(CFakeMouseEvent(C2DPoint(90, 90), true));
  mouse().OnMouseDrag(CFakeMouseEvent(C2DPoint(91, 90), true));
  mouse().OnLeftButtonUp(CFakeMouseEvent(C2DPoint(91, 90)));
  mouse().OnMouseMove(CFakeMouseEvent(C2DPoint(92, 90)));
  mouse().OnMouseLeave(GUI::CDummyEvent());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tree.manager.GetCapture(), nullptr);
}

}  // namespace
}  // namespace OrvelTest

namespace OrvelTest {
namespace {

TEST(LightTreeHost, MirrorsSizeAndEnablingAndClearsDuringDelivery) {
  Log log;
  CFakeHost host;
  auto* root = new CTestWidget("root", C2DRectangle(0, 0, 120, 80), &log);
  // Disabled before the tree host exists, to show that the host takes over the root's state at the
  // start and not just later changes.
  root->Enable(false);
  {
    GUI::CLightTreeHost tree(&host, root, 1);
    EXPECT_EQ(host.GetSize(), C2DSize(120, 80));
    EXPECT_FALSE(host.IsEnabled());
    tree.OnHostEnabled(true);
    EXPECT_TRUE(root->IsEnabled());
    root->fill.SetSize(C2DSize(60, 40));
    EXPECT_EQ(host.GetSize(), C2DSize(60, 40));
    // Stands for the host's own size change being passed on, the opposite direction to the root's
    // resize above.
    tree.OnHostSize(C2DSize(90, 90));
    EXPECT_EQ(root->GetSize(), C2DSize(90, 90));

    auto* button = new CTestWidget("button", C2DRectangle(10, 10, 20, 20), &log);
    root->AddChild(button, 1);
    // Clear runs from inside the button's release, so the widget being served disappears during
    // the delivery. The root stays, as the enter it logs at the end shows.
    CDeleting clearing([&] { tree.Clear(); });
    button->userMouse = &clearing;
    EXPECT_TRUE(tree.HitTest(C2DPoint(15, 15)));
    tree.GetMouseTarget()->OnMouseMove(CFakeMouseEvent(C2DPoint(15, 15)));
    EXPECT_NE(tree.GetCursor(), nullptr);
    tree.GetMouseTarget()->OnLeftButtonDown(CFakeMouseEvent(C2DPoint(15, 15), true));
    tree.GetMouseTarget()->OnLeftButtonUp(CFakeMouseEvent(C2DPoint(15, 15)));
    EXPECT_EQ(tree.GetInputManager().GetCapture(), nullptr);
    // The hovered button is gone and no move has come since, so there is no widget to take a
    // cursor from.
    EXPECT_EQ(tree.GetCursor(), nullptr);
    tree.GetMouseTarget()->OnMouseMove(CFakeMouseEvent(C2DPoint(16, 15)));
    EXPECT_EQ(log.back(), "root:enter(16,15)");
  }
  // The owned root went with the tree host.
}

}  // namespace
}  // namespace OrvelTest

namespace OrvelTest {
namespace {

TEST(LightHitTest, TopmostShownChildWinsAndDisabledParentsPassThrough) {
  CHostedTree tree(C2DSize(300, 300));
  auto* parent = new CTestWidget("parent", C2DRectangle(100, 50, 60, 60));
  tree.root->AddChild(parent, 1);
  auto* lower = new CTestWidget("lower", C2DRectangle(40, 20, 10, 10));
  auto* upper = new CTestWidget("upper", C2DRectangle(40, 20, 10, 10));
  parent->AddChild(lower, 1);
  parent->AddChild(upper, 1);
  // In the parent the point is (45, 25), and in both children (5, 5). They cover the same area, so
  // the one added last wins.
  EXPECT_EQ(GUI::HitTestLightTree(tree.root.get(), C2DPoint(145, 75)), upper);
  upper->Show(false);
  EXPECT_EQ(GUI::HitTestLightTree(tree.root.get(), C2DPoint(145, 75)), lower);
  // A disabled parent cannot be hit itself but does not shield its children. A point on the parent
  // alone, such as (120, 60), falls through to the root.
  parent->Enable(false);
  EXPECT_EQ(GUI::HitTestLightTree(tree.root.get(), C2DPoint(145, 75)), lower);
  EXPECT_EQ(GUI::HitTestLightTree(tree.root.get(), C2DPoint(120, 60)), tree.root.get());

  // Events arrive in the receiving widget's coordinates.
  Log log;
  CTestWidget* deep = new CTestWidget("deep", C2DRectangle(0, 0, 10, 10), &log);
  lower->AddChild(deep, 1);
  tree.mouse.OnLeftButtonDown(CFakeMouseEvent(C2DPoint(145, 75), true));
  EXPECT_EQ(log.front(), "deep:down(5,5)");
}

TEST(LightWidgetPosition, AbsoluteAndScreenPositionsGoThroughTheHost) {
  CHostedTree tree(C2DSize(300, 300));
  tree.host.SetPosition(C2DPoint(300, 200));  // without a view: the host's screen position
  tree.root->SetPosition(C2DPoint(5, 5));
  auto* parent = new CTestWidget("parent", C2DRectangle(100, 50, 60, 60));
  auto* child = new CTestWidget("child", C2DRectangle(40, 20, 10, 10));
  tree.root->AddChild(parent, 1);
  parent->AddChild(child, 1);
  // Origins add up along the chain, the root's included: 5 + 100 + 40 and 5 + 50 + 20.
  EXPECT_EQ(child->GetAbsolutePosition(), C2DPoint(145, 75));
  C2DPoint p(1, 2);
  child->ClientToScreen(p);
  // The point, the absolute position and the host's place add up: 1 + 145 + 300 and 2 + 75 + 200.
  EXPECT_EQ(p, C2DPoint(446, 277));
  EXPECT_EQ(child->GetScreenPosition(), C2DPoint(445, 275));
  CTestWidget loose("loose", C2DRectangle(7, 7, 1, 1));
  // Without a host there is no screen position, so the result is the origin and not the widget's
  // own (7, 7).
  EXPECT_EQ(loose.GetScreenPosition(), C2DPoint());

  // Drops what building the tree has already reported, so that the moves below are seen alone.
  tree.host.invalidated.clear();
  child->Move(Core::C2DVector(0, 0));
  EXPECT_TRUE(tree.host.invalidated.empty());
  child->Move(Core::C2DVector(1, 0));  // the old and the new place
  // The old rectangle comes first, then the new one. They are in the root's coordinates, so the
  // root's own (5, 5) is not added: 100 + 40 = 140 and 50 + 20 = 70.
  const std::vector<C2DRectangle> expected = {C2DRectangle(140, 70, 10, 10), C2DRectangle(141, 70, 10, 10)};
  EXPECT_EQ(tree.host.invalidated, expected);
}

}  // namespace
}  // namespace OrvelTest
