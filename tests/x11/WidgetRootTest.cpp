// The widget root without a server: state kept before a view exists, reads and writes through a view
// node once it does, default targets, and the view utilities' answers for absent handles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/commands/ICommand.h"
#include "gui/cursors/CCursor.h"
#include "gui/events/CDummyEvent.h"
#include "gui/views/CViewNode.h"
#include "gui/views/ViewUtils.h"
#include "gui/widgets/CNativeTargets.h"
#include "gui/widgets/CWidgetRoot.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;

// Counts notifications. The providers are given its address, so it has to stay alive as long as
// one of them may still notify.
class CCounter final : public Orvel::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// A concrete widget with no native side. Invalidations and default handling are recorded, and the
// other overrides are inert, so what the tests see comes from the shared root code.
class CTestWidget final : public CWidgetRoot {
 public:
  void InvalidateRect(const C2DRectangle& rect) override { invalidated.push_back(rect); }
  void Reserved1() override {}
  bool CanBecomeKeyView() const override { return false; }
  void SetCanBecomeKeyView(bool) override {}
  void Reserved2() override {}
  void SetBufferMode(int) override {}
  void SetRedrawOnInvalidate(bool) override {}
  Orvel::System::ITimerProvider* GetTimerProvider() override { return nullptr; }
  Orvel::System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
  void DefaultProc(INativeEvent&) override { ++defaults; }

  // Made the way the native widget makes its view: from the stored state.
  void MakeView(CViewNode& parent) {
    // GetPosition and GetSize are read before SetView, while they still answer from the stored
    // state. Attaching the view first would make them read the very node being built.
    view = std::make_unique<CViewNode>(C2DRectangle(GetPosition(), GetSize()));
    view->SetWidget(this);
    parent.AddSubview(view.get());
    SetView(view.get());
  }

  // Owned here; the parent node and the widget root receive only the raw pointer.
  std::unique_ptr<CViewNode> view;
  std::vector<C2DRectangle> invalidated;
  int defaults = 0;
};

class CFakeHost final : public IViewHost {
 public:
  Orvel::GUI::WindowSystem::WindowHandle GetHostHandle() override {
    // The object's own address serves as a unique handle. The tests only compare it and never use
    // it as a real window.
    return reinterpret_cast<Orvel::GUI::WindowSystem::WindowHandle>(this);
  }
  void InvalidateHostRect(const C2DRectangle& rect) override { damage.push_back(rect); }
  // Non-zero and different on each axis, so a missing offset or swapped coordinates show up in the
  // screen positions.
  C2DPoint GetHostScreenPosition() const override { return C2DPoint(100, 200); }
  void OnContentSizeChanged(const C2DSize& size) override { contentSize = size; }
  bool IsHostKey() const override { return key; }
  void MakeHostKey() override { key = true; }

  std::vector<C2DRectangle> damage;
  C2DSize contentSize;
  bool key = false;
};

TEST(WidgetRoot, OpacityIsClampedAndNotifiedOnlyWhenItChanges) {
  struct Row {
    float set;
    float stored;
    int notified;
  };
  // The rows run in order on one widget, so each count includes the rows before it. Opacity starts
  // at 1: 1.5 and 2.0 clamp to 1 and notify nobody, the first -0.2 goes to 0 and notifies, the
  // second finds 0 already there. NAN ends as 1.0, a change from 0.5, hence the third
  // notification.
  const Row rows[] = {
      {1.5f, 1.0f, 0}, {2.0f, 1.0f, 0}, {-0.2f, 0.0f, 1}, {-0.2f, 0.0f, 1}, {0.5f, 0.5f, 2}, {NAN, 1.0f, 3},
  };
  CTestWidget widget;
  CCounter counter;
  widget.GetOpacityEvent()->AddListener(&counter);
  for (const Row& row : rows) {
    widget.SetOpacity(row.set);
    EXPECT_EQ(widget.GetOpacity(), row.stored) << "set " << row.set;
    EXPECT_EQ(counter.count, row.notified) << "set " << row.set;
  }
  EXPECT_TRUE(widget.invalidated.empty()) << "no view: nothing to invalidate";
}

TEST(WidgetRoot, ShowTwiceNotifiesOnceAndWithoutAViewItCountsAsShown) {
  CTestWidget widget;
  CCounter counter;
  widget.GetVisibleEvent()->AddListener(&counter);
  // The first call turns the flag off and notifies; the repeat finds it off already.
  widget.Show(false);
  widget.Show(false);
  EXPECT_EQ(counter.count, 1);
  EXPECT_FALSE(widget.IsVisible());
  // IsVisible reports the stored flag, while IsShown stays true for want of a view to be hidden.
  // With a view, the same Show(false) makes IsShown false.
  EXPECT_TRUE(widget.IsShown());
}

TEST(WidgetRoot, WithoutAViewPositionAndSizeAreTheStoredOnes) {
  CTestWidget widget;
  CCounter moved;
  widget.GetMovedEvent()->AddListener(&moved);
  widget.SetPosition({10, 20});
  // Move is relative: (10, 20) plus (5, -3) gives (15, 17). With neither view nor window, the
  // screen position is that same stored point.
  widget.Move(C2DVector(5, -3));
  EXPECT_EQ(widget.GetPosition(), C2DPoint(15, 17));
  EXPECT_EQ(widget.GetScreenPosition(), C2DPoint(15, 17));
  // Stored moves are silent: neither SetPosition nor Move raises the moved event while there is no
  // view.
  EXPECT_EQ(moved.count, 0);
  EXPECT_EQ(widget.GetSize(), C2DSize(0, 0));
  widget.SetSize(C2DSize(400, 300));
  EXPECT_EQ(widget.GetSize(), C2DSize(400, 300));
  // The client rectangle starts at (0, 0) although the widget sits at (15, 17); only the size is
  // taken over.
  EXPECT_EQ(widget.GetClientRect(), C2DRectangle(0, 0, 400, 300));
  EXPECT_FALSE(widget.IsCreated());
  EXPECT_EQ(widget.GetOwnerWindow(), nullptr);
  EXPECT_TRUE(widget.IsTransparent());
  EXPECT_FALSE(widget.HasFocus());
  EXPECT_EQ(widget.GetParent(), nullptr);
}

TEST(WidgetRoot, OnceTheViewExistsReadsComeFromItAndCurrentValuesChangeNothing) {
  CFakeHost host;
  CViewNode content(C2DRectangle(0, 0, 300, 200));
  content.SetHost(&host);
  CTestWidget widget;
  widget.SetPosition({10, 20});
  widget.SetSize(C2DSize(50, 40));
  widget.MakeView(content);

  // Drops whatever damage the set-up caused, so the check below sees only the three setters that
  // repeat current values.
  host.damage.clear();
  widget.SetSize(C2DSize(50, 40));
  widget.SetPosition({10, 20});
  widget.Show(true);
  EXPECT_TRUE(host.damage.empty()) << "values the view already has cost nothing";

  widget.Move(C2DVector(5, 5));
  EXPECT_EQ(widget.GetPosition(), C2DPoint(15, 25));
  // The view is at (15, 25) in a content view whose host sits at (100, 200), which adds up to
  // (115, 225).
  EXPECT_EQ(widget.GetScreenPosition(), C2DPoint(115, 225));
  EXPECT_FALSE(host.damage.empty());
  EXPECT_EQ(widget.GetOwnerWindow(), host.GetHostHandle());

  widget.Show(false);
  EXPECT_FALSE(widget.IsShown());
  // The opacity really changes here, from 1 to 0.5, so the empty list is due to the widget being
  // hidden and not to an unchanged value.
  widget.SetOpacity(0.5f);
  EXPECT_TRUE(widget.invalidated.empty()) << "a hidden widget is not invalidated";
  widget.Show(true);
  widget.SetOpacity(0.25f);
  // Exactly one entry, so Show(true) did not go through InvalidateRect itself; only the opacity
  // change did.
  ASSERT_EQ(widget.invalidated.size(), 1u);
  // The rectangle is in the widget's own coordinates, the full 50 by 40 from (0, 0), and not its
  // place at (15, 25) in the parent.
  EXPECT_EQ(widget.invalidated[0], C2DRectangle(0, 0, 50, 40));

  widget.SetFocus(true);
  EXPECT_TRUE(widget.HasFocus());
  // Destroy must also unlink the node from its parent, or the content view would keep a pointer to
  // a view that is gone.
  widget.Destroy();
  EXPECT_FALSE(widget.IsCreated());
  EXPECT_TRUE(content.GetSubviews().empty());
}

TEST(WidgetRoot, SetCursorHoldsACloneAndSurvivesItsOwnCursor) {
  CTestWidget widget;
  CCursor cursor;
  widget.SetCursor(&cursor);
  ASSERT_NE(widget.GetCursor(), nullptr);
  EXPECT_NE(widget.GetCursor(), &cursor);
  // The argument is the cursor the widget itself holds. Releasing the old one before cloning would
  // clone a dead object.
  widget.SetCursor(widget.GetCursor());
  EXPECT_NE(widget.GetCursor(), nullptr);
  widget.SetCursor(nullptr);
  EXPECT_EQ(widget.GetCursor(), nullptr);
}

TEST(WidgetRoot, DestructionNotifiesTheDestroyProviderFirst) {
  // Declared outside the block because the notification arrives while the widget is being
  // destroyed, so the listener has to outlive it.
  CCounter counter;
  {
    CTestWidget widget;
    widget.GetDestroyEvent()->AddListener(&counter);
  }
  EXPECT_EQ(counter.count, 1);
}

TEST(ViewUtils, NullAndForeignHandlesAreNoOpsWithZeroAnswers) {
  // A plain int whose address is passed off as a view. It is checked again after the loop to show
  // that no utility wrote through the handle.
  int foreign = 42;
  using Orvel::Core::ViewHandle;
  // A forged handle: what no typed code can hand over by mistake, but the checks still refuse.
  for (const ViewHandle handle : {ViewHandle{nullptr}, reinterpret_cast<ViewHandle>(&foreign)}) {
    using namespace PlatformGUIUtils;
    EXPECT_EQ(CastToView(handle), nullptr);
    EXPECT_EQ(GetWidgetFromView(handle), nullptr);
    EXPECT_FALSE(ViewHasFocus(handle));
    EXPECT_EQ(GetViewWindow(handle), nullptr);
    EXPECT_EQ(GetParentView(handle), nullptr);
    EXPECT_FALSE(IsViewVisible(handle));
    EXPECT_FALSE(HitTestView(handle, {0, 0}));
    EXPECT_EQ(GetViewSize(handle), C2DSize());
    EXPECT_EQ(GetViewClientRect(handle), C2DRectangle());
    EXPECT_EQ(GetViewScreenPosition(handle), C2DPoint());
    // A non-zero point, so a conversion that reset it instead of leaving it alone would be
    // noticed.
    C2DPoint point(3, 4);
    ViewToScreen(handle, point);
    ScreenToView(handle, point);
    EXPECT_EQ(point, C2DPoint(3, 4));
    ShowView(handle, false);
    SetViewSize(handle, C2DSize(5, 5));
    SetViewPosition(handle, {1, 1});
    MoveView(handle, C2DVector(1, 1));
    // With a refused handle on both sides, this must neither link anything nor loop.
    SetParentView(handle, handle);
    RemoveView(handle);
    AttachWidgetObject(handle, nullptr);
  }
  EXPECT_EQ(foreign, 42);
  auto* node = new CViewNode;
  // The address is copied to an integer while the node lives, since a pointer's value is no longer
  // valid after delete. Volatile makes the compiler read the number back instead of reasoning from
  // the freed pointer.
  volatile std::uintptr_t freed = reinterpret_cast<std::uintptr_t>(node);
  delete node;
  EXPECT_EQ(PlatformGUIUtils::CastToView(reinterpret_cast<ViewHandle>(freed)), nullptr) << "a freed node is no node";
}

TEST(ViewUtils, ReparentingKeepsThePositionAndAContentViewResizesItsWindow) {
  CFakeHost host;
  CViewNode content(C2DRectangle(0, 0, 300, 200));
  content.SetHost(&host);
  CViewNode a(C2DRectangle(10, 10, 100, 100));
  CViewNode b(C2DRectangle(150, 10, 100, 100));
  CViewNode child(C2DRectangle(7, 8, 20, 20));
  content.AddSubview(&a);
  content.AddSubview(&b);
  a.AddSubview(&child);
  PlatformGUIUtils::SetParentView(&child, &b);
  EXPECT_EQ(child.GetSuperview(), &b);
  // The position is relative to the parent and is kept as it is, so on the content view the child
  // jumps from (17, 18) inside a to (157, 18) inside b.
  EXPECT_EQ(PlatformGUIUtils::GetViewPosition(&child), C2DPoint(7, 8));
  PlatformGUIUtils::SetParentView(&b, &child);  // a node never goes inside itself
  EXPECT_EQ(b.GetSuperview(), &content);

  EXPECT_EQ(PlatformGUIUtils::GetViewPosition(&content), C2DPoint(0, 0));
  PlatformGUIUtils::SetViewSize(&content, C2DSize(320, 240));
  // The content view has no parent to lay it out; its new size is passed to the host through
  // OnContentSizeChanged.
  EXPECT_EQ(host.contentSize, C2DSize(320, 240));
  EXPECT_EQ(PlatformGUIUtils::GetParentView(&content), nullptr);
  // b was added after a and so was last. The last subview is the front one, and a has to take that
  // place.
  PlatformGUIUtils::BringViewToFront(&a);
  EXPECT_EQ(content.GetSubviews().back(), &a);
  EXPECT_TRUE(PlatformGUIUtils::HitTestView(&content, {12, 12}));
  // The right edge is exclusive: a width of 320 covers x from 0 to 319, so 320 is already outside.
  EXPECT_FALSE(PlatformGUIUtils::HitTestView(&content, {320, 0}));
}

// Stands at the end of the chain and counts the events that reach default handling.
class CRecordingProc final : public IWindowProc {
 public:
  void DefaultProc(INativeEvent&) override { ++calls; }
  int calls = 0;
};

// A mouse event with fixed, empty answers; the tests look only at where it is sent, not at what it
// says.
class CMouse final : public IMouseEvent, public CDummyEvent {
 public:
  C2DPoint GetPosition() const override { return {}; }
  bool IsModifierDown(int) const override { return false; }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }
};

TEST(DefaultTargets, HandOnWhatTheDefaultHandlesAndDropTheRest) {
  CRecordingProc proc;
  CNativeMouseTarget mouse(&proc);
  CMouse event;
  // Press, release and left click are each handed on once, which makes the three calls below. The
  // count is never reset, so later checks build on it.
  mouse.OnLeftButtonDown(event);
  mouse.OnLeftButtonUp(event);
  mouse.OnLeftClick(event);
  EXPECT_EQ(proc.calls, 3);
  mouse.OnRightClick(event);
  mouse.OnMouseEnter(event);
  mouse.OnMouseMove(event);
  mouse.OnMouseLeave(event);
  EXPECT_EQ(proc.calls, 3) << "right click, enter, move and leave do nothing";
  mouse.OnMouseDrag(event);
  mouse.OnMouseHover(event);
  EXPECT_EQ(proc.calls, 5);

  CNativeWidgetEventsHandler handler(&proc);
  class : public IWindowCreateEvent, public CDummyEvent {
  } create;
  // Opening is accepted with true, but neither open nor close reaches the procedure; the count
  // stays at 5 until OnMovedToWindow.
  EXPECT_TRUE(handler.OnOpen(create));
  handler.OnClose(create);
  EXPECT_EQ(proc.calls, 5);
  handler.OnMovedToWindow(create);
  EXPECT_EQ(proc.calls, 6);

  // A second link in the chain: the target passes to the handler, which passes to the procedure.
  // OnOpen brings back the handler's true, and the move adds one call, from 6 to 7.
  CWidgetEventsTarget forwarding(&handler);
  EXPECT_TRUE(forwarding.OnOpen(create));
  forwarding.OnMovedToWindow(create);
  EXPECT_EQ(proc.calls, 7);
  CNativeKeyboardTarget keyboard(&proc);
  CNativeMouseTarget orphan(nullptr);
  orphan.OnLeftButtonDown(event);  // no owner: nothing, no crash
  EXPECT_EQ(proc.calls, 7);
}

}  // namespace
