#pragma once
// The view utilities under the widget roots: each takes a native view handle, checks that it is a
// live view node of this library, and otherwise does nothing or answers false, zero or null. All
// coordinates are top-left, so nothing is flipped or converted between systems.
#include "core/geometry/C2DRectangle.h"
#include "core/windowing/ViewHandle.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI {
class IWidget;
class CViewNode;
}  // namespace Orvel::GUI

namespace Orvel::GUI::PlatformGUIUtils {

CViewNode* CastToView(Core::ViewHandle handle);

IWidget* GetWidgetFromView(Core::ViewHandle view);
void AttachWidgetObject(Core::ViewHandle view, IWidget* widget);
bool ViewHasFocus(Core::ViewHandle view);
void SetViewFocus(Core::ViewHandle view);
// The window handle of the view's tree, or null.
WindowSystem::WindowHandle GetViewWindow(Core::ViewHandle view);
// Null for a window's content view.
Core::ViewHandle GetParentView(Core::ViewHandle view);
bool IsViewOpaque(Core::ViewHandle view);
bool IsViewVisible(Core::ViewHandle view);
void ShowView(Core::ViewHandle view, bool show);
void EnableView(Core::ViewHandle view, bool enable);
// In front of all siblings when other is null.
void PlaceViewAbove(Core::ViewHandle view, Core::ViewHandle other);
void BringViewToFront(Core::ViewHandle view);
void RemoveView(Core::ViewHandle view);
// Keeps the view's position in the new parent's coordinates; redraws both.
void SetParentView(Core::ViewHandle view, Core::ViewHandle parent);
// In the view's own coordinates.
bool HitTestView(Core::ViewHandle view, const Core::C2DPoint& point);
Core::C2DSize GetViewSize(Core::ViewHandle view);
Core::C2DRectangle GetViewClientRect(Core::ViewHandle view);
Core::C2DPoint GetViewPosition(Core::ViewHandle view);
void SetViewPosition(Core::ViewHandle view, const Core::C2DPoint& position);
void MoveView(Core::ViewHandle view, const Core::C2DVector& displacement);
// The top-left corner stays; a window's content view resizes its window with it.
void SetViewSize(Core::ViewHandle view, const Core::C2DSize& size);
void ViewToScreen(Core::ViewHandle view, Core::C2DPoint& point);
Core::C2DPoint GetViewScreenPosition(Core::ViewHandle view);
void ScreenToView(Core::ViewHandle view, Core::C2DPoint& point);

}  // namespace Orvel::GUI::PlatformGUIUtils
