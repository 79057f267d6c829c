#pragma once
// What a view of ours answers the toolkit, found through its widget, with fixed answers when no widget
// is bound to it (any more): no hit, refuses the focus as first responder but lets it go and come,
// may become the key view, and never moves on a resize.
#include "core/geometry/C2DPoint.h"

namespace Orvel::GUI {

class CWidgetBase;
class IWidget;

namespace ViewDispatch {

bool AcceptsFirstResponder(void* view);
bool BecomeFirstResponder(void* view);
bool ResignFirstResponder(void* view);
bool CanBecomeKeyView(void* view);
bool ShouldNotMoveWhileResize(void* view);
void SetShouldNotMoveWhileResize(void* view, bool flag);
// The widget at point (the view's own coordinates) in the view's subtree, or null.
CWidgetBase* HitTest(void* view, const Core::C2DPoint& point);
// The view was enabled or disabled; nothing without a widget.
void SetEnabled(void* view, bool enabled);

}  // namespace ViewDispatch

// The widget's window is the one with the keyboard focus.
bool IsInKeyWindow(IWidget* widget);
// A point of the widget's view in global top-left coordinates.
Core::C2DPoint WidgetToScreen(IWidget* widget, const Core::C2DPoint& point);

}  // namespace Orvel::GUI
