/*
 * Passes input, focus and window events that need default handling from a widget's built-in
 * targets to the owner's DefaultProc. All the handlers go through one helper, which unwraps the
 * native event; the owner therefore gets that event alone, not the name of the handler it came
 * through. The targets keep nothing but a pointer to the owner, which they do not delete.
 */
#include "gui/widgets/CNativeTargets.h"

namespace Orvel::GUI {

namespace {

// DefaultProc takes a reference, so an event without a native one behind it stops here, as does a
// target without an owner.
void Default(IWindowProc* owner, const IEvent& event) {
  INativeEvent* native = event.GetNativeEvent();
  if (owner && native) owner->DefaultProc(*native);
}

}  // namespace

void CNativeMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
  Default(mOwner, event);
}
void CNativeMouseTarget::OnLeftButtonUp(const IMouseEvent& event) {
  Default(mOwner, event);
}
void CNativeMouseTarget::OnLeftClick(const IMouseEvent& event) {
  Default(mOwner, event);
}
void CNativeMouseTarget::OnLeftDoubleClick(const IMouseEvent& event) {
  Default(mOwner, event);
}
void CNativeMouseTarget::OnRightButtonDown(const IMouseEvent& event) {
  Default(mOwner, event);
}
void CNativeMouseTarget::OnRightButtonUp(const IMouseEvent& event) {
  Default(mOwner, event);
}
void CNativeMouseTarget::OnRightDoubleClick(const IMouseEvent& event) {
  Default(mOwner, event);
}
void CNativeMouseTarget::OnMouseHover(const IMouseEvent& event) {
  Default(mOwner, event);
}
void CNativeMouseTarget::OnMouseDrag(const IMouseEvent& event) {
  Default(mOwner, event);
}
void CNativeMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  Default(mOwner, event);
}

void CNativeKeyboardTarget::OnKeyDown(const IKeyEvent& event) {
  Default(mOwner, event);
}
void CNativeKeyboardTarget::OnKeyUp(const IKeyEvent& event) {
  Default(mOwner, event);
}
void CNativeKeyboardTarget::OnKeyEvent2(const IKeyEvent& event) {
  Default(mOwner, event);
}
void CNativeKeyboardTarget::OnFocus(const IEvent& event) {
  Default(mOwner, event);
}
void CNativeKeyboardTarget::OnLostFocus(const IEvent& event) {
  Default(mOwner, event);
}

void CNativeWidgetEventsHandler::OnMovedToWindow(const IEvent& event) {
  Default(mOwner, event);
}
// Not an override: a direct way to hand on an event of whatever kind, since handlers such as
// OnOtherEvent do nothing by themselves.
void CNativeWidgetEventsHandler::PassToDefault(const IEvent& event) {
  Default(mOwner, event);
}

}  // namespace Orvel::GUI
