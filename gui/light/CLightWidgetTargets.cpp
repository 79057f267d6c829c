// The light widget's own targets: they keep the widget state, hand each event to the user's target
// and then report it. User code may delete the widget on the way; nothing of it is touched then.
#include "gui/light/CLightWidget.h"
#include "gui/views/CViewNode.h"

namespace Orvel::GUI {

// Runs the user's handler, then reports the event. The owner and a weak reference to its life
// token are taken into locals first, so that the check after the handler reads nothing from a
// widget the handler may have deleted.
template <class E>
void CLightWidget::CLightMouseTarget::Pass(const E& event, void (IMouseTarget::*handler)(const E&)) {
  CLightWidget* owner = mOwner;
  std::weak_ptr<int> life = owner->mLife;
  (owner->GetMouseTarget()->*handler)(event);
  if (life.expired()) return;
  owner->mInputEventsProvider.Notify(event);
}

// Marks the mouse as over and recomputes the state before the user's handler runs, and asks for
// focus only after the handler and the report. Pass returns nothing, so the life is watched here
// as well; without that, SetFocus could run on a deleted widget.
void CLightWidget::CLightMouseTarget::Press(const IMouseEvent& event,
                                            void (IMouseTarget::*handler)(const IMouseEvent&)) {
  CLightWidget* owner = mOwner;
  std::weak_ptr<int> life = owner->mLife;
  mMouseOver = true;
  owner->RecomputeState();
  Pass(event, handler);
  if (life.expired()) return;
  owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
  Press(event, &IMouseTarget::OnLeftButtonDown);
}
// Releases, clicks and double clicks go through Pass alone, which itself changes neither the hover
// flag nor the focus.
void CLightWidget::CLightMouseTarget::OnLeftButtonUp(const IMouseEvent& event) {
  Pass(event, &IMouseTarget::OnLeftButtonUp);
}
void CLightWidget::CLightMouseTarget::OnLeftClick(const IMouseEvent& event) {
  Pass(event, &IMouseTarget::OnLeftClick);
}
void CLightWidget::CLightMouseTarget::OnLeftDoubleClick(const IMouseEvent& event) {
  Pass(event, &IMouseTarget::OnLeftDoubleClick);
}
void CLightWidget::CLightMouseTarget::OnRightButtonDown(const IMouseEvent& event) {
  Press(event, &IMouseTarget::OnRightButtonDown);
}
void CLightWidget::CLightMouseTarget::OnRightButtonUp(const IMouseEvent& event) {
  Pass(event, &IMouseTarget::OnRightButtonUp);
}
void CLightWidget::CLightMouseTarget::OnRightClick(const IMouseEvent& event) {
  Pass(event, &IMouseTarget::OnRightClick);
}
void CLightWidget::CLightMouseTarget::OnRightDoubleClick(const IMouseEvent& event) {
  Pass(event, &IMouseTarget::OnRightDoubleClick);
}

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event) {
  CLightWidget* owner = mOwner;
  std::weak_ptr<int> life = owner->mLife;
  mMouseOver = true;
  owner->RecomputeState();
  Pass(event, &IMouseTarget::OnMouseEnter);
  if (life.expired()) return;
  owner->mMouseOverProvider.Notify();
  // Subscribers may delete the widget too, so its life is tested again, and before
  // mFocusOnMouseOver is read.
  if (life.expired() || !mFocusOnMouseOver) return;
  // Only while the host's window is the key window: hovering never takes the keys from another one.
  IWidget* host = owner->GetHostWidget();
  CViewNode* view = host != nullptr ? CViewNode::FromHandle(host->GetNativeHandle()) : nullptr;
  IViewHost* window = view != nullptr ? view->GetWindowHost() : nullptr;
  if (window != nullptr && window->IsHostKey()) owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseMove(const IMouseEvent& event) {
  Pass(event, &IMouseTarget::OnMouseMove);
}

void CLightWidget::CLightMouseTarget::OnMouseHover(const IMouseEvent& event) {
  CLightWidget* owner = mOwner;
  std::weak_ptr<int> life = owner->mLife;
  mMouseOver = true;
  owner->RecomputeState();
  Pass(event, &IMouseTarget::OnMouseHover);
  if (life.expired()) return;
  // Goes out after the general report and carries only the position.
  owner->mPointProvider.Notify(event.GetPosition());
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& event) {
  CLightWidget* owner = mOwner;
  std::weak_ptr<int> life = owner->mLife;
  // Cleared before the state is recomputed, so that the handler and the subscribers run with the
  // flag already down.
  mMouseOver = false;
  owner->RecomputeState();
  Pass(event, &IMouseTarget::OnMouseLeave);
  if (life.expired()) return;
  owner->mMouseOverProvider.Notify();
}

void CLightWidget::CLightMouseTarget::OnMouseDrag(const IMouseEvent& event) {
  Pass(event, &IMouseTarget::OnMouseDrag);
}
void CLightWidget::CLightMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  // Reset before the handlers run, so that a true value afterwards was set during this wheel
  // event.
  mOwner->mWheelReachedEnd = false;
  Pass(event, &IMouseTarget::OnMouseWheel);
}

namespace {

// The keyboard counterpart of Pass, for handlers with or without a result. Returns true only if
// the widget outlived both the handler and the report, which tells the caller whether it may still
// be used.
template <class E, class R>
bool PassKey(CLightWidget* owner, const std::shared_ptr<int>& alive, const E& event,
             R (IKeyboardTarget::*handler)(const E&), Core::TArgEventProvider<const IEvent&>& report, R* result) {
  // Weak on purpose: a shared copy held here would keep the count above zero, and expired() would
  // never become true.
  std::weak_ptr<int> life = alive;
  if constexpr (std::is_void_v<R>) {
    (owner->GetKeyboardTarget()->*handler)(event);
  } else {
    *result = (owner->GetKeyboardTarget()->*handler)(event);
  }
  if (life.expired()) return false;
  report.Notify(event);
  return !life.expired();
}

}  // namespace

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& event) {
  // A void handler stores no result, so the result pointer may be null.
  PassKey<IKeyEvent, void>(mOwner, mOwner->mLife, event, &IKeyboardTarget::OnKeyDown, mOwner->mInputEventsProvider,
                           nullptr);
}
void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& event) {
  PassKey<IKeyEvent, void>(mOwner, mOwner->mLife, event, &IKeyboardTarget::OnKeyUp, mOwner->mInputEventsProvider,
                           nullptr);
}
void CLightWidget::CLightKeyboardTarget::OnKeyEvent2(const IKeyEvent& event) {
  PassKey<IKeyEvent, void>(mOwner, mOwner->mLife, event, &IKeyboardTarget::OnKeyEvent2, mOwner->mInputEventsProvider,
                           nullptr);
}
bool CLightWidget::CLightKeyboardTarget::AcceptsKey(const IKeyEvent& event) {
  // Lives in this stack frame and is written before the life check, so the answer is returned even
  // when the handler deleted the widget.
  bool accepted = false;
  PassKey<IKeyEvent, bool>(mOwner, mOwner->mLife, event, &IKeyboardTarget::AcceptsKey, mOwner->mInputEventsProvider,
                           &accepted);
  return accepted;
}

// Serves gain and loss alike: the state is recomputed first, and the focus subscribers are told
// last, only if the widget still exists. Their notification has no argument, so it does not say
// which of the two happened.
void CLightWidget::CLightKeyboardTarget::Focus(const IEvent& event, void (IKeyboardTarget::*handler)(const IEvent&)) {
  CLightWidget* owner = mOwner;
  owner->RecomputeState();
  if (PassKey<IEvent, void>(owner, owner->mLife, event, handler, owner->mInputEventsProvider, nullptr))
    owner->mFocusProvider.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnFocus(const IEvent& event) {
  Focus(event, &IKeyboardTarget::OnFocus);
}
void CLightWidget::CLightKeyboardTarget::OnLostFocus(const IEvent& event) {
  Focus(event, &IKeyboardTarget::OnLostFocus);
}

}  // namespace Orvel::GUI
