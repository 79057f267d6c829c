/*
 * Routes a host's mouse and keyboard events to single widgets of a light tree. Presses, releases
 * and moves go to the captured widget or, without one, to the widget the hit test finds; keys and
 * the wheel go to the focused one. Focus, capture and hover live in the shared CLightInputManager
 * as plain pointers, so a widget must pass through ForgetSubtree before it is deleted. That call
 * also raises a counter, which the routers compare before and after handlers: a difference means
 * that a widget held in a local may be gone.
 */
#include "gui/light/LightInput.h"

#include <memory>

#include "gui/views/CViewNode.h"

namespace Orvel::GUI {

namespace {

// Climbs the parent links, so top belongs to its own subtree and a null widget to none.
bool IsInSubtree(const ILightWidget* widget, const ILightWidget* top) {
  for (const ILightWidget* w = widget; w != nullptr; w = w->GetParent())
    if (w == top) return true;
  return false;
}

Core::C2DPoint Minus(Core::C2DPoint point, Core::C2DPoint offset) {
  offset.Negate();
  point += offset;
  return point;
}

}  // namespace

// Only IsShown prunes a branch: the children of a disabled widget, or of one that refuses the
// mouse, can still be hit.
ILightWidget* HitTestLightTree(ILightWidget* widget, const Core::C2DPoint& point) {
  if (widget == nullptr || !widget->IsShown()) return nullptr;
  std::unique_ptr<Containers::I2WaysIterator<ILightWidget*>> it(widget->GetChildren());
  // Runs backwards because the children are listed bottom to top and the topmost hit must win.
  for (it->Last(); !it->IsDone(); it->Previous()) {
    ILightWidget* child = it->Current();
    if (!child->IsShown()) continue;
    const Core::C2DRectangle r(child->GetPosition(), child->GetSize());
    // The bounds are strict: a child at x 10 with width 20 takes 11 but neither 10 nor 30.
    if (r.x < point.x && point.x < r.GetRight() && r.y < point.y && point.y < r.GetBottom()) {
      // A child that yields no hit does not block the point; the siblings below it are tried next.
      if (ILightWidget* hit = HitTestLightTree(child, Minus(point, r.GetOrigin()))) return hit;
    }
  }
  if (widget->IsEnabled() && widget->AcceptsMouse() && widget->HitTest(point)) return widget;
  return nullptr;
}

ILightWidget* CLightInputManager::SetFocus(ILightWidget* widget) {
  ILightWidget* old = mFocus;
  // Set before any notification, because the host's focus change comes back through
  // CLightKeyboardRouter, which asks the manager for the focus.
  mFocus = widget;
  CDummyEvent dummy;
  const std::uint64_t changes = mTreeChanges;
  if (widget != old && old != nullptr) old->GetLightKeyboardTarget()->OnLostFocus(dummy);
  // The handler may have removed widgets and dropped or replaced this focus; the host is then left
  // as it is.
  if (changes != mTreeChanges && mFocus != widget) return old;
  const bool want = widget != nullptr;
  const bool has = mHost != nullptr && mHost->HasFocus();
  if (has != want) {
    // The host's focus change comes back through its keyboard target.
    if (mHost != nullptr) mHost->SetFocus(want);
  } else if (has && widget != nullptr && mFocus == widget) {  // has == want: widget is set; said for GCC -O3
    // Reached only when the host already has the keyboard. Otherwise the host's own focus event
    // tells the widget, and a call here would tell it twice.
    widget->GetLightKeyboardTarget()->OnFocus(dummy);
  }
  return old;
}

// Unlike SetFocus, this never calls the host's SetFocus. A host without the keyboard leaves the
// widget untold until CLightKeyboardRouter::OnFocus runs.
void CLightInputManager::SetFocusKeepingKeyboard(ILightWidget* widget) {
  if (widget == mFocus) return;
  ILightWidget* old = mFocus;
  mFocus = widget;
  CDummyEvent dummy;
  const std::uint64_t changes = mTreeChanges;
  if (old != nullptr) old->GetLightKeyboardTarget()->OnLostFocus(dummy);
  if (changes != mTreeChanges || mFocus != widget || widget == nullptr) return;
  if (mHost != nullptr && mHost->HasFocus()) widget->GetLightKeyboardTarget()->OnFocus(dummy);
}

bool CLightInputManager::IsInActiveWindow() const {
  // A null host, a handle without a view node and a view without a window host all end in a null
  // window, which counts as active.
  CViewNode* view = mHost != nullptr ? CViewNode::FromHandle(mHost->GetNativeHandle()) : nullptr;
  IViewHost* window = view != nullptr ? view->GetWindowHost() : nullptr;
  // A tree outside any window of ours has no other window to tell it apart from.
  return window == nullptr || window->IsHostKey();
}

ILightWidget* CLightInputManager::SetCapture(ILightWidget* widget) {
  ILightWidget* old = mCapture;
  mCapture = widget;
  return old;
}

// Must run while the parent links from the subtree up to widget still stand, since each test
// climbs them.
void CLightInputManager::ForgetSubtree(const ILightWidget* widget) {
  if (widget == nullptr) return;
  // Raised even when none of the three pointers is hit: a router may hold the widget in a local.
  ++mTreeChanges;
  if (IsInSubtree(mFocus, widget)) mFocus = nullptr;
  if (IsInSubtree(mCapture, widget)) mCapture = nullptr;
  if (IsInSubtree(mHovered, widget)) mHovered = nullptr;
}

template <class E>
bool CLightMouseRouter::Deliver(ILightWidget* widget, void (IMouseTarget::*handler)(const E&),
                                const IMouseEvent& event) {
  // Turns host coordinates into the widget's: for a widget at (30, 10), the point (50, 40) becomes
  // (20, 30).
  Core::C2DPoint offset = widget->GetAbsolutePosition();
  offset.Negate();
  const Private::CTranslatedMouseEvent translated(event, offset);
  const std::uint64_t changes = mManager->GetTreeChanges();
  (widget->GetLightMouseTarget()->*handler)(translated);
  // Compares counters only and does not touch widget, which the handler may have deleted.
  return changes == mManager->GetTreeChanges();
}

// Asks the widget's own shape only, without regard to children, siblings or the enabled state.
bool CLightMouseRouter::HitInside(ILightWidget* widget, const IMouseEvent& event) {
  return widget->HitTest(Minus(event.GetPosition(), widget->GetAbsolutePosition()));
}

void CLightMouseRouter::Press(const IMouseEvent& event, Handler handler) {
  // An existing capture wins, so a second button pressed during a drag goes to the same widget.
  ILightWidget* target = mManager->GetCapture();
  if (target == nullptr) target = HitTestLightTree(mRoot, event.GetPosition());
  // Recorded before the delivery, so that ForgetSubtree can clear it if the handler removes the
  // widget.
  mManager->SetCapture(target);
  if (target != nullptr) Deliver(target, handler, event);
}

void CLightMouseRouter::Release(const IMouseEvent& event, Handler up, Handler click) {
  ILightWidget* capture = mManager->GetCapture();
  ILightWidget* target = capture != nullptr ? capture : HitTestLightTree(mRoot, event.GetPosition());
  const std::uint64_t changes = mManager->GetTreeChanges();
  // The click needs an up that left the tree unchanged and a target that held the capture; a
  // release without a capture gives only the up.
  if (target != nullptr && Deliver(target, up, event) && target == capture) Deliver(target, click, event);
  // With left and right both down, releasing one keeps the capture until the other comes up.
  if (event.IsAnyButtonDown()) return;
  mManager->SetCapture(nullptr);
  // A press marks its widget as under the pointer. One with no motion before it (a warp, a host that sends the
  // press alone) and none during it leaves the hover record elsewhere: the record follows now, so that the next
  // motion away leaves that widget; else no leave would ever reach it and it would keep its hover look.
  ILightWidget* hovered = mManager->GetHovered();
  // The counter is tested before capture is dereferenced, as the up or click handler may have
  // removed it.
  if (capture == nullptr || changes != mManager->GetTreeChanges() || hovered == capture || !capture->IsMouseOver())
    return;
  mManager->SetHovered(capture);
  if (hovered != nullptr) hovered->GetLightMouseTarget()->OnMouseLeave(CEvent(event.GetNativeEvent()));
}

// Takes no capture of its own, unlike Press.
void CLightMouseRouter::DoubleClick(const IMouseEvent& event, Handler handler) {
  ILightWidget* target = mManager->GetCapture();
  if (target == nullptr) target = HitTestLightTree(mRoot, event.GetPosition());
  if (target != nullptr) Deliver(target, handler, event);
}

void CLightMouseRouter::OnLeftButtonDown(const IMouseEvent& event) {
  Press(event, &IMouseTarget::OnLeftButtonDown);
}
void CLightMouseRouter::OnLeftButtonUp(const IMouseEvent& event) {
  Release(event, &IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick);
}
void CLightMouseRouter::OnLeftDoubleClick(const IMouseEvent& event) {
  DoubleClick(event, &IMouseTarget::OnLeftDoubleClick);
}
void CLightMouseRouter::OnRightButtonDown(const IMouseEvent& event) {
  Press(event, &IMouseTarget::OnRightButtonDown);
}
void CLightMouseRouter::OnRightButtonUp(const IMouseEvent& event) {
  Release(event, &IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick);
}
void CLightMouseRouter::OnRightDoubleClick(const IMouseEvent& event) {
  DoubleClick(event, &IMouseTarget::OnRightDoubleClick);
}

void CLightMouseRouter::OnMouseEnter(const IMouseEvent& event) {
  mManager->SetHovered(nullptr);
  ILightWidget* widget = HitTestLightTree(mRoot, event.GetPosition());
  if (widget == nullptr) return;
  // Recorded only after an enter that left the tree unchanged; otherwise the widget might already
  // be gone.
  if (Deliver(widget, &IMouseTarget::OnMouseEnter, event)) mManager->SetHovered(widget);
}

void CLightMouseRouter::OnMouseMove(const IMouseEvent& event) {
  ILightWidget* widget = mManager->GetCapture();
  if (widget == nullptr) widget = HitTestLightTree(mRoot, event.GetPosition());
  // A captured widget is left as soon as the pointer is outside its own shape, though it goes on
  // receiving moves below.
  if (widget != nullptr && mManager->IsCaptured(widget) && widget->IsMouseOver() && !HitInside(widget, event)) {
    if (!Deliver(widget, &IMouseTarget::OnMouseLeave, event)) return;
    mManager->SetHovered(nullptr);
  }
  if (ILightWidget* hovered = mManager->GetHovered()) {
    if (hovered == widget) {
      Deliver(widget, &IMouseTarget::OnMouseMove, event);
      return;
    }
    const CEvent plain(event.GetNativeEvent());
    const std::uint64_t changes = mManager->GetTreeChanges();
    // Cleared before the call, so the leave handler already finds no hovered widget.
    mManager->SetHovered(nullptr);
    hovered->GetLightMouseTarget()->OnMouseLeave(plain);
    if (changes != mManager->GetTreeChanges()) return;
  }
  if (widget == nullptr) return;
  // Outside its shape the captured widget gets plain moves and does not become hovered again.
  if (mManager->IsCaptured(widget) && !HitInside(widget, event)) {
    Deliver(widget, &IMouseTarget::OnMouseMove, event);
    return;
  }
  // The first motion over a new widget arrives as an enter. Going from A to B gives A a leave and
  // B an enter; the next motion gives B a move.
  mManager->SetHovered(widget);
  Deliver(widget, &IMouseTarget::OnMouseEnter, event);
}

// Goes by the pointer alone: neither the capture nor the hover record is consulted.
void CLightMouseRouter::OnMouseHover(const IMouseEvent& event) {
  if (ILightWidget* widget = HitTestLightTree(mRoot, event.GetPosition()))
    Deliver(widget, &IMouseTarget::OnMouseHover, event);
}

void CLightMouseRouter::OnMouseLeave(const IEvent& event) {
  ILightWidget* hovered = mManager->GetHovered();
  mManager->SetHovered(nullptr);
  if (hovered != nullptr) hovered->GetLightMouseTarget()->OnMouseLeave(event);
}

// Dragging out of the captured widget gives it a drag, then a leave; further motion outside gives
// drags alone, and coming back gives an enter before the drag.
void CLightMouseRouter::OnMouseDrag(const IMouseEvent& event) {
  ILightWidget* capture = mManager->GetCapture();
  if (capture == nullptr) return;
  if (mManager->GetHovered() == nullptr && HitInside(capture, event)) {
    mManager->SetHovered(capture);
    if (!Deliver(capture, &IMouseTarget::OnMouseEnter, event)) return;
  }
  if (!Deliver(capture, &IMouseTarget::OnMouseDrag, event)) return;
  if (mManager->GetHovered() != nullptr && capture->IsMouseOver() && !HitInside(capture, event)) {
    mManager->SetHovered(nullptr);
    Deliver(capture, &IMouseTarget::OnMouseLeave, event);
  }
}

void CLightMouseRouter::OnMouseWheel(const IMouseWheelEvent& event) {
  // Hover gives the focus only in the active window, so in another one the focus may sit on a control the user
  // is not looking at: there the control under the pointer takes it first, and the wheel moves what it is over.
  if (!mManager->IsInActiveWindow()) {
    ILightWidget* hovered = mManager->GetHovered();
    if (hovered == nullptr) {
      PassWheelOn(event);
      return;
    }
    const std::uint64_t changes = mManager->GetTreeChanges();
    mManager->SetFocusKeepingKeyboard(hovered);
    // The focus handlers may have removed widgets or moved the focus on; the wheel is then
    // dropped.
    if (changes != mManager->GetTreeChanges() || mManager->GetFocus() != hovered) return;
  }
  ILightWidget* focus = mManager->GetFocus();
  if (focus == nullptr) {
    PassWheelOn(event);
    return;
  }
  const std::uint64_t changes = mManager->GetTreeChanges();
  // Passed on as it came, without the translation that Deliver makes.
  focus->GetLightMouseTarget()->OnMouseWheel(event);
  // The counter comes first, because focus may be asked only while it surely still exists.
  if (changes == mManager->GetTreeChanges() && focus->LeftWheelUnused()) PassWheelOn(event);
}

void CLightMouseRouter::PassWheelOn(const IMouseWheelEvent& event) {
  if (mWheelPassOn != nullptr) mWheelPassOn->OnMouseWheel(event);
}

void CLightKeyboardRouter::OnKeyDown(const IKeyEvent& event) {
  if (ILightWidget* focus = mManager->GetFocus()) focus->GetLightKeyboardTarget()->OnKeyDown(event);
}
void CLightKeyboardRouter::OnKeyUp(const IKeyEvent& event) {
  if (ILightWidget* focus = mManager->GetFocus()) focus->GetLightKeyboardTarget()->OnKeyUp(event);
}
void CLightKeyboardRouter::OnKeyEvent2(const IKeyEvent& event) {
  if (ILightWidget* focus = mManager->GetFocus()) focus->GetLightKeyboardTarget()->OnKeyEvent2(event);
}
// Without a focused widget no key is accepted.
bool CLightKeyboardRouter::AcceptsKey(const IKeyEvent& event) {
  ILightWidget* focus = mManager->GetFocus();
  return focus != nullptr && focus->GetLightKeyboardTarget()->AcceptsKey(event);
}
// Completes SetFocus when the host gains the keyboard: the manager already holds the new focus by
// then.
void CLightKeyboardRouter::OnFocus(const IEvent& event) {
  if (ILightWidget* focus = mManager->GetFocus()) focus->GetLightKeyboardTarget()->OnFocus(event);
}
void CLightKeyboardRouter::OnLostFocus(const IEvent&) {
  // Tells the focused widget and forgets it. If the host already reports no focus, SetFocus does
  // not call it again.
  mManager->SetFocus(nullptr);
}

}  // namespace Orvel::GUI
