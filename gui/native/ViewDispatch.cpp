/*
 * Passes the toolkit's questions about a view on to the widget bound to it. The widget is looked
 * up afresh on each call and nothing is kept here, so a view that has lost its widget falls back
 * to a fixed answer. Two helpers go the other way, from a widget through its native handle to the
 * window or the screen.
 */
#include "gui/native/ViewDispatch.h"

#include "gui/native/CNativeHost.h"
#include "gui/native/CWidgetBase.h"
#include "gui/views/CViewNode.h"
#include "gui/views/ViewUtils.h"

namespace Orvel::GUI {

namespace ViewDispatch {

bool AcceptsFirstResponder(Core::ViewHandle view) {
  CWidgetBase* widget = CWidgetBase::FromView(view);
  return widget ? widget->AcceptsFirstResponder() : false;
}

bool BecomeFirstResponder(Core::ViewHandle view) {
  CWidgetBase* widget = CWidgetBase::FromView(view);
  return widget ? widget->BecomeFirstResponder() : true;
}

bool ResignFirstResponder(Core::ViewHandle view) {
  CWidgetBase* widget = CWidgetBase::FromView(view);
  return widget ? widget->ResignFirstResponder() : true;
}

bool CanBecomeKeyView(Core::ViewHandle view) {
  CWidgetBase* widget = CWidgetBase::FromView(view);
  return widget ? widget->CanBecomeKeyView() : true;
}

bool ShouldNotMoveWhileResize(Core::ViewHandle view) {
  CWidgetBase* widget = CWidgetBase::FromView(view);
  return widget ? widget->ShouldNotMoveWhileResize() : true;
}

void SetShouldNotMoveWhileResize(Core::ViewHandle view, bool flag) {
  if (CWidgetBase* widget = CWidgetBase::FromView(view)) widget->SetShouldNotMoveWhileResize(flag);
}

// Searches from the view's node, not from a bound widget, so the view itself needs none.
CWidgetBase* HitTest(Core::ViewHandle view, const Core::C2DPoint& point) {
  return FindWidgetAt(CViewNode::FromHandle(view), point);
}

void SetEnabled(Core::ViewHandle view, bool enabled) {
  if (CWidgetBase* widget = CWidgetBase::FromView(view)) widget->SetViewEnabled(enabled);
}

}  // namespace ViewDispatch

bool IsInKeyWindow(IWidget* widget) {
  if (!widget) return false;
  // Widget, handle, node, host: a missing link at any step gives false.
  CViewNode* node = CViewNode::FromHandle(widget->GetNativeHandle());
  IViewHost* host = node ? node->GetWindowHost() : nullptr;
  return host && host->IsHostKey();
}

Core::C2DPoint WidgetToScreen(IWidget* widget, const Core::C2DPoint& point) {
  // ViewToScreen changes the point in place, hence the copy; with a null widget the point comes
  // back unchanged.
  Core::C2DPoint result = point;
  if (widget) PlatformGUIUtils::ViewToScreen(widget->GetNativeHandle(), result);
  return result;
}

}  // namespace Orvel::GUI
