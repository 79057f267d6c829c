#pragma once
// What a view of ours answers the toolkit, found through its widget, with fixed answers when no widget
// is bound to it (any more): no hit, refuses the focus as first responder but lets it go and come,
// may become the key view, and never moves on a resize.
#include "core/geometry/C2DPoint.h"
#include "core/windowing/ViewHandle.h"

namespace Orvel::GUI {

class CWidgetBase;
class IWidget;

namespace ViewDispatch {

bool AcceptsFirstResponder(Core::ViewHandle view);
bool BecomeFirstResponder(Core::ViewHandle view);
bool ResignFirstResponder(Core::ViewHandle view);
bool CanBecomeKeyView(Core::ViewHandle view);
bool ShouldNotMoveWhileResize(Core::ViewHandle view);
void SetShouldNotMoveWhileResize(Core::ViewHandle view, bool flag);
// The widget at point (the view's own coordinates) in the view's subtree, or null.
CWidgetBase* HitTest(Core::ViewHandle view, const Core::C2DPoint& point);
// The view was enabled or disabled; nothing without a widget.
void SetEnabled(Core::ViewHandle view, bool enabled);

}  // namespace ViewDispatch

// The widget's window is the one with the keyboard focus.
bool IsInKeyWindow(IWidget* widget);
// A point of the widget's view in global top-left coordinates.
Core::C2DPoint WidgetToScreen(IWidget* widget, const Core::C2DPoint& point);

}  // namespace Orvel::GUI
