// Native widgets as nodes of a tree without a window: creation, hit testing with fall-through, the
// responder answers, enabling, coalesced redraws, the offscreen bitmap's life and the iterator.
#include <gtest/gtest.h>

#include "gui/events/InputDispatch.h"
#include "gui/native/CNativeHost.h"
#include "gui/native/CWidgetAdapter.h"
#include "gui/native/CWidgetIterator.h"
#include "gui/native/ViewDispatch.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "tests/views/ViewsSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using OrvelTest::CTestWidget;

// Serves both as an event listener on a test's stack and as a heap command handed to a thread
// invoker. As a listener it is removed before the test ends.
struct Counter : public Orvel::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// Takes every key and counts the focus handler calls, so a test can tell these apart from the
// notifications of the widget's focus event.
class CKeyTarget : public CNativeKeyboardTarget {
 public:
  CKeyTarget() : CNativeKeyboardTarget(nullptr) {}
  void OnFocus(const IEvent&) override { ++focus; }
  void OnLostFocus(const IEvent&) override { ++lost; }
  bool AcceptsKey(const IKeyEvent&) override { return true; }
  int focus = 0;
  int lost = 0;
};

// With custom false the base's own target is returned, and the widget then refuses the focus. The
// flag is read on each call, so a test may set it after construction.
class CKeyWidget : public CTestWidget {
 public:
  IKeyboardTarget* GetKeyboardTarget() override { return custom ? &target : CTestWidget::GetKeyboardTarget(); }
  CKeyTarget target;
  bool custom = false;
};

class CEnableCounter : public CNativeWidgetEventsHandler {
 public:
  CEnableCounter() : CNativeWidgetEventsHandler(nullptr) {}
  void OnEnable(const IEnableEvent&) override { ++enables; }
  int enables = 0;
};

// Routes OnEnable to a counter of its own, apart from the listeners of GetEnableEvent, because the
// two do not run equally often.
class CEnableWidget : public CTestWidget {
 public:
  IWidgetEventsTarget* GetWidgetEventsTarget() override { return &events; }
  CEnableCounter events;
};

// The loop is bound to the test's thread before a widget exists, since the redraw test posts
// commands to it. Widgets are locals of the test bodies, so they are destroyed before root and
// loop and can still leave the tree cleanly.
class Tree : public ::testing::Test {
 protected:
  Tree() : root(C2DRectangle(0, 0, 200, 100)) { loop.BindToCurrentThread(); }
  // Position and size are set before Create, so the view starts out with its frame. The caller
  // keeps ownership of the widget, and a failed Create is reported without stopping the test.
  CTestWidget* Add(CTestWidget& widget, const C2DRectangle& rect) {
    widget.SetPosition(rect.GetOrigin());
    widget.SetSize(rect.GetSize());
    EXPECT_TRUE(widget.Create(&root));
    return &widget;
  }
  CRunLoop loop;
  CViewNode root;
};

TEST_F(Tree, CreatingTwiceReplacesTheFirstView) {
  CTestWidget widget;
  Add(widget, C2DRectangle(10, 10, 30, 20));
  Counter onDestroy;
  widget.GetDestroyEvent()->AddListener(&onDestroy);
  // No Destroy comes first: Create on a widget that already has a view ends the old one, which the
  // listener hears once, and carries position and size over to the new one.
  ASSERT_TRUE(widget.Create(&root));
  EXPECT_EQ(onDestroy.count, 1);
  EXPECT_EQ(root.GetSubviews().size(), 1u) << "the first view left the tree";
  EXPECT_EQ(root.GetSubviews()[0], widget.GetNativeHandle());
  EXPECT_EQ(widget.GetPosition(), C2DPoint(10, 10));
  EXPECT_EQ(widget.GetSize(), C2DSize(30, 20));
  // The counter is declared after the widget and so dies before it; left registered, it would be a
  // dangling listener while the widget is destroyed.
  widget.GetDestroyEvent()->RemoveAllListener(&onDestroy);
}

TEST_F(Tree, BadParentsGiveNoView) {
  CTestWidget widget;
  int notAView = 0;
  EXPECT_FALSE(widget.Create(nullptr));
  // The address is valid memory but holds an int, so Create has to refuse the handle without using
  // it as a node.
  EXPECT_FALSE(widget.Create(reinterpret_cast<Orvel::Core::ViewHandle>(&notAView)))
      << "a forged handle, neither a node of ours nor an adopted window";
  EXPECT_FALSE(widget.IsCreated());
}

TEST_F(Tree, HitTestTable) {
  struct Case {
    const char* name;
    bool acceptsMouse;
    float opacity;
    bool graphicsTransparent;
    C2DPoint point;
    bool expected;
  };
  // The graphics answers hits only inside (5, 5, 10, 10).
  const Case cases[] = {
      {"accepts mouse off", false, 1.0f, false, C2DPoint(7, 7), false},
      {"opaque: everywhere", true, 1.0f, false, C2DPoint(1, 1), true},
      {"opacity below 1: graphics outside its area", true, 0.5f, false, C2DPoint(1, 1), false},
      {"opacity below 1: graphics inside", true, 0.5f, false, C2DPoint(7, 7), true},
      {"transparent graphics outside", true, 1.0f, true, C2DPoint(1, 1), false},
      {"transparent graphics inside", true, 1.0f, true, C2DPoint(7, 7), true},
  };
  // The widget's mouse flag decides first. At opacity 1 with graphics that are not transparent the
  // whole frame hits, so (1, 1) counts although the graphics says no. Below 1, or with transparent
  // graphics, the graphics decides: its area runs from 5 to 15 on both axes, so (7, 7) hits and
  // (1, 1) misses.
  for (const Case& c : cases) {
    CTestWidget widget;
    widget.graphics.inner = C2DRectangle(5, 5, 10, 10);
    widget.graphics.transparent = c.graphicsTransparent;
    Add(widget, C2DRectangle(0, 0, 40, 40));
    widget.SetAcceptsMouse(c.acceptsMouse);
    widget.SetOpacity(c.opacity);
    EXPECT_EQ(widget.HitTest(c.point), c.expected) << c.name;
    widget.Destroy();
  }
}

TEST_F(Tree, PointsFallThroughWhereTheFrontWidgetsHitTestIsFalse) {
  CTestWidget back;
  CTestWidget front;
  Add(back, C2DRectangle(0, 0, 100, 100));
  Add(front, C2DRectangle(10, 10, 50, 50));
  front.graphics.transparent = true;
  front.graphics.inner = C2DRectangle(0, 0, 10, 10);
  C2DPoint local;
  // The front widget starts at (10, 10), so (12, 12) becomes (2, 2) in its own coordinates, inside
  // its 10 x 10 hit area.
  EXPECT_EQ(FindWidgetAt(&root, C2DPoint(12, 12), &local), &front);
  EXPECT_EQ(local, C2DPoint(2, 2));
  // In the front widget this is (30, 30): within its 50 x 50 frame but outside the hit area. The
  // local point is then given relative to the back widget, whose origin is the root's.
  EXPECT_EQ(FindWidgetAt(&root, C2DPoint(40, 40), &local), &back) << "falls through to the view behind";
  EXPECT_EQ(local, C2DPoint(40, 40));
  front.Show(false);
  EXPECT_EQ(FindWidgetAt(&root, C2DPoint(12, 12)), &back) << "hidden views are never hit";
  // Inside the root's 200 x 100 frame but to the right of the back widget, which ends at x = 100.
  EXPECT_EQ(FindWidgetAt(&root, C2DPoint(150, 50)), nullptr) << "the root node has no widget";
}

TEST_F(Tree, ResponderTable) {
  CKeyWidget plain;
  Add(plain, C2DRectangle(0, 0, 10, 10));
  EXPECT_FALSE(plain.AcceptsFirstResponder()) << "default targets refuse the focus";
  EXPECT_FALSE(plain.BecomeFirstResponder());
  EXPECT_FALSE(plain.HasFocus());

  CKeyWidget custom;
  custom.custom = true;
  Add(custom, C2DRectangle(0, 0, 10, 10));
  Counter focusEvents;
  custom.GetFocusEvent()->AddListener(&focusEvents);
  EXPECT_TRUE(custom.AcceptsFirstResponder());
  EXPECT_TRUE(custom.BecomeFirstResponder());
  EXPECT_TRUE(custom.HasFocus());
  EXPECT_EQ(custom.target.focus, 1);
  // Asking again while focused still succeeds, but the event count below stays at 1.
  EXPECT_TRUE(custom.BecomeFirstResponder());
  EXPECT_EQ(focusEvents.count, 1) << "only a change of the focus is notified";
  EXPECT_TRUE(custom.ResignFirstResponder());
  EXPECT_EQ(custom.target.lost, 1);
  EXPECT_FALSE(custom.HasFocus());
  // One notification for gaining the focus and one for losing it; the repeated request added none.
  EXPECT_EQ(focusEvents.count, 2);
  custom.GetFocusEvent()->RemoveAllListener(&focusEvents);
}

TEST_F(Tree, TheFocusMovesOnlyBetweenWidgetsThatLetGoAndAccept) {
  CKeyWidget a;
  CKeyWidget b;
  CKeyWidget plain;
  // Without a custom target both widgets would refuse the focus, and the moves below could not
  // happen.
  a.custom = b.custom = true;
  Add(a, C2DRectangle(0, 0, 10, 10));
  Add(b, C2DRectangle(10, 0, 10, 10));
  Add(plain, C2DRectangle(20, 0, 10, 10));
  a.SetFocus(true);
  EXPECT_TRUE(a.HasFocus());
  b.SetFocus(true);
  EXPECT_FALSE(a.HasFocus());
  EXPECT_EQ(a.target.lost, 1);
  EXPECT_TRUE(b.HasFocus());
  EXPECT_EQ(root.GetFirstResponder(), b.GetNativeHandle());
  // A refused request must leave the focus where it was: the root still names b as first responder
  // afterwards.
  plain.SetFocus(true);
  EXPECT_FALSE(plain.HasFocus()) << "a plain widget refuses";
  EXPECT_EQ(root.GetFirstResponder(), b.GetNativeHandle());
  // Letting go passes the focus to no other widget, so the root ends with no first responder.
  b.SetFocus(false);
  EXPECT_FALSE(b.HasFocus());
  EXPECT_EQ(root.GetFirstResponder(), nullptr);
}

// Gives the focus away again from its own lost-focus handler, as a hosted tree's target does.
class CResigningTarget : public CKeyTarget {
 public:
  // The base call comes first so that the loss is counted. The SetFocus call then re-enters the
  // widget while the outer SetFocus(false) is still running; if it were followed, this handler
  // would be called again and again.
  void OnLostFocus(const IEvent& event) override {
    CKeyTarget::OnLostFocus(event);
    if (widget) widget->SetFocus(false);
  }
  // Not owned, and null until a test sets it; while null the handler just counts.
  IWidget* widget = nullptr;
};

class CResigningWidget : public CTestWidget {
 public:
  IKeyboardTarget* GetKeyboardTarget() override { return &target; }
  CResigningTarget target;
};

TEST_F(Tree, GivingTheFocusAwayFromTheLostFocusHandlerIsNotFollowed) {
  CResigningWidget widget;
  widget.target.widget = &widget;
  Add(widget, C2DRectangle(0, 0, 10, 10));
  widget.SetFocus(true);
  ASSERT_TRUE(widget.HasFocus());
  widget.SetFocus(false);
  EXPECT_FALSE(widget.HasFocus());
  // A count of 1 shows that the nested SetFocus(false) did not reach the handler a second time.
  EXPECT_EQ(widget.target.lost, 1);
  EXPECT_EQ(root.GetFirstResponder(), nullptr);
}

TEST_F(Tree, ViewsWithoutAWidgetGiveTheFixedAnswers) {
  CViewNode bare(C2DRectangle(0, 0, 10, 10));
  struct Case {
    const char* name;
    // A plain function pointer, so that the ViewDispatch queries, which share one signature, can
    // be run from a single table.
    bool (*ask)(Orvel::Core::ViewHandle);
    bool expected;
  };
  const Case cases[] = {
      {"accepts first responder", ViewDispatch::AcceptsFirstResponder, false},
      {"becomes first responder", ViewDispatch::BecomeFirstResponder, true},
      {"resigns first responder", ViewDispatch::ResignFirstResponder, true},
      {"can become key view", ViewDispatch::CanBecomeKeyView, true},
      {"should not move while resize", ViewDispatch::ShouldNotMoveWhileResize, true},
  };
  // The answers are not uniform: a bare node does not accept the first responder role, yet it
  // answers true when told to become or to resign it.
  for (const Case& c : cases) EXPECT_EQ(c.ask(&bare), c.expected) << c.name;
  EXPECT_EQ(ViewDispatch::HitTest(&bare, C2DPoint(1, 1)), nullptr);
  ViewDispatch::SetEnabled(&bare, false);  // nothing to reach, nothing happens

  CTestWidget widget;
  Add(widget, C2DRectangle(0, 0, 10, 10));
  Orvel::Core::ViewHandle view = widget.GetNativeHandle();
  EXPECT_FALSE(ViewDispatch::ShouldNotMoveWhileResize(view));
  ViewDispatch::SetShouldNotMoveWhileResize(view, true);
  EXPECT_TRUE(ViewDispatch::ShouldNotMoveWhileResize(view));
  // The opposite of the bare node's answer above: once a view has a widget, the fixed answers no
  // longer apply.
  EXPECT_FALSE(ViewDispatch::CanBecomeKeyView(view));
  EXPECT_EQ(ViewDispatch::HitTest(view, C2DPoint(1, 1)), &widget);
  widget.Destroy();
  // Asked of the widget itself, because its view handle must not be used after Destroy.
  EXPECT_FALSE(widget.ShouldNotMoveWhileResize()) << "the flag goes with the view";
}

TEST_F(Tree, EnablingWithTheCurrentValueRunsOnEnableButNotifiesNothing) {
  CEnableWidget widget;
  Add(widget, C2DRectangle(0, 0, 10, 10));
  Counter enableEvents;
  widget.GetEnableEvent()->AddListener(&enableEvents);
  // A new widget is already enabled, so this changes nothing: the handler runs, but the listener
  // stays at 0. The next call is a real change and reaches both, giving 2 and 1.
  widget.SetViewEnabled(true);
  EXPECT_EQ(widget.events.enables, 1);
  EXPECT_EQ(enableEvents.count, 0);
  widget.SetViewEnabled(false);
  EXPECT_EQ(widget.events.enables, 2);
  EXPECT_EQ(enableEvents.count, 1);
  EXPECT_FALSE(widget.IsEnabled());
  widget.GetEnableEvent()->RemoveAllListener(&enableEvents);
}

TEST_F(Tree, HundredInvalidationsPostOneRedrawUntilItRan) {
  CTestWidget widget;
  Add(widget, C2DRectangle(0, 0, 10, 10));
  widget.SetAsyncRedraw(true);
  // The first call posts a redraw and marks it pending; the other 99 find the mark and post
  // nothing, so the count is 1 rather than 100.
  for (int i = 0; i < 100; ++i) widget.Invalidate();
  EXPECT_TRUE(widget.IsRedrawPending());
  EXPECT_EQ(widget.GetThreadInvokerImpl()->GetPendingCount(), 1);
  // Running the posted redraw clears the mark. Without that, later invalidations would be taken as
  // already covered and the widget would stop repainting.
  loop.Pump();
  EXPECT_FALSE(widget.IsRedrawPending());
  widget.InvalidateRect(C2DRectangle(0, 0, 2, 2));
  EXPECT_EQ(widget.GetThreadInvokerImpl()->GetPendingCount(), 1) << "the next invalidation posts again";
}

TEST_F(Tree, DestroyDropsPendingCommands) {
  CTestWidget widget;
  Add(widget, C2DRectangle(0, 0, 10, 10));
  auto* command = new Counter;
  ASSERT_TRUE(widget.GetThreadInvoker()->InvokeAsync(command, true));
  widget.Destroy();
  // The loop is not pumped in this test, so the zero comes from Destroy dropping the command and
  // not from its having run.
  EXPECT_EQ(widget.GetThreadInvokerImpl()->GetPendingCount(), 0);
  EXPECT_FALSE(widget.IsCreated());
  EXPECT_TRUE(root.GetSubviews().empty());
  EXPECT_FALSE(widget.GetThreadInvoker()->InvokeAsync(new Counter, true)) << "unbound after destruction";
}

TEST_F(Tree, FrameChangesReachTheEventsAndTheWidget) {
  CTestWidget widget;
  Add(widget, C2DRectangle(0, 0, 10, 10));
  Counter moved;
  Counter sized;
  // The listeners are added after Add, so the first placement at (0, 0, 10, 10) is not counted.
  widget.GetMovedEvent()->AddListener(&moved);
  widget.GetSizeChangedEvent().AddListener(&sized);
  widget.SetPosition(C2DPoint(5, 6));
  widget.SetSize(C2DSize(30, 20));
  // The same size again is no change, so the size count stays at 1.
  widget.SetSize(C2DSize(30, 20));
  EXPECT_EQ(moved.count, 1);
  EXPECT_EQ(sized.count, 1);
  EXPECT_EQ(root.GetSubviews()[0]->GetFrame(), C2DRectangle(5, 6, 30, 20)) << "top-left, nothing mirrored";
  widget.GetMovedEvent()->RemoveAllListener(&moved);
  widget.GetSizeChangedEvent().RemoveAllListener(&sized);
}

TEST_F(Tree, IteratorWalksThreeChildrenBothWays) {
  CTestWidget parent;
  Add(parent, C2DRectangle(0, 0, 100, 100));
  CTestWidget children[3];
  // The children get no position and lie on top of each other; the iterator goes by the order of
  // creation, not by place.
  for (CTestWidget& child : children) {
    child.SetSize(C2DSize(5, 5));
    ASSERT_TRUE(child.Create(parent));
  }
  CWidgetIterator it(&parent);
  EXPECT_TRUE(it.IsDone()) << "nothing before First";
  it.First();
  EXPECT_EQ(it.Current(), &children[0]);
  it.Next();
  EXPECT_EQ(it.Current(), &children[1]);
  it.Next();
  EXPECT_EQ(it.Current(), &children[2]);
  it.Next();
  EXPECT_TRUE(it.IsDone());
  // Works from the finished state as well: after running off the end, Last puts the iterator back
  // on the third child.
  it.Last();
  EXPECT_EQ(it.Current(), &children[2]);
  it.Previous();
  EXPECT_EQ(it.Current(), &children[1]);
  // The iterator stood on the second child, so being done here is the effect of Close and not of
  // reaching an end.
  it.Close();
  EXPECT_TRUE(it.IsDone());
  // Never created, so there is no view whose children could be walked, and First must cope with
  // that.
  CTestWidget lonely;
  CWidgetIterator none(&lonely);
  none.First();
  EXPECT_TRUE(none.IsDone()) << "a widget without a view has no children";
  EXPECT_EQ(CWidgetAdapter::GetWidgetForView(parent.GetNativeHandle()), &parent) << "a view of ours: its own widget";
  EXPECT_EQ(CWidgetAdapter::GetWidgetForView(nullptr), nullptr);
}

TEST_F(Tree, NodeKindsAreRegisteredOnce) {
  CTestWidget a;
  CTestWidget b;
  Add(a, C2DRectangle(0, 0, 5, 5));
  Add(b, C2DRectangle(0, 0, 5, 5));
  ASSERT_NE(a.GetViewClass(), nullptr);
  // Two widgets of the same C++ type share one class object; a second registration would show up
  // here as a different pointer.
  EXPECT_EQ(a.GetViewClass(), b.GetViewClass());
  EXPECT_NE(a.GetViewClass()->GetName().find("CWidget_"), std::string::npos) << a.GetViewClass()->GetName();
  EXPECT_EQ(a.GetSuperclass(), CWidgetBase::GetPlainViewClass());
}

// A widget that destroys itself when the pointer enters it.
class CSelfDestroying : public CTestWidget {
 public:
  // The base handler runs first, while the view still exists. Destroy comes last because the view
  // is gone after it.
  void OnMouseTracking(int kind, const C2DPoint& point, const CInputState& buttons) override {
    CTestWidget::OnMouseTracking(kind, point, buttons);
    if (kind == 0) Destroy();
  }
};

TEST_F(Tree, AWidgetMayDestroyItselfInItsOwnHandler) {
  CSelfDestroying widget;
  Add(widget, C2DRectangle(0, 0, 10, 10));
  // The handler is called directly, with no window or pointer involved. Destroy removes the view
  // but not the C++ object, a local of this test, so the widget can still be asked for its state.
  widget.OnMouseTracking(0, C2DPoint(1, 1), CInputState{});
  EXPECT_FALSE(widget.IsCreated());
  EXPECT_TRUE(root.GetSubviews().empty());
}

}  // namespace
