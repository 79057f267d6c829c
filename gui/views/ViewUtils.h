#pragma once
// The view utilities under the widget roots: each takes an untyped native handle, checks that it is a
// live view node of this library, and otherwise does nothing or answers false, zero or null. All
// coordinates are top-left, so nothing is flipped or converted between systems.
#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI {
class IWidget;
class CViewNode;
}  // namespace Orvel::GUI

namespace Orvel::GUI::PlatformGUIUtils {

CViewNode* CastToView(void* handle);

IWidget* GetWidgetFromView(void* view);
void AttachWidgetObject(void* view, IWidget* widget);
bool ViewHasFocus(void* view);
void SetViewFocus(void* view);
// The window handle of the view's tree, or null.
WindowSystem::WindowHandle GetViewWindow(void* view);
// Null for a window's content view.
void* GetParentView(void* view);
bool IsViewOpaque(void* view);
bool IsViewVisible(void* view);
void ShowView(void* view, bool show);
void EnableView(void* view, bool enable);
// In front of all siblings when other is null.
void PlaceViewAbove(void* view, void* other);
void BringViewToFront(void* view);
void RemoveView(void* view);
// Keeps the view's position in the new parent's coordinates; redraws both.
void SetParentView(void* view, void* parent);
// In the view's own coordinates.
bool HitTestView(void* view, const Core::C2DPoint& point);
Core::C2DSize GetViewSize(void* view);
Core::C2DRectangle GetViewClientRect(void* view);
Core::C2DPoint GetViewPosition(void* view);
void SetViewPosition(void* view, const Core::C2DPoint& position);
void MoveView(void* view, const Core::C2DVector& displacement);
// The top-left corner stays; a window's content view resizes its window with it.
void SetViewSize(void* view, const Core::C2DSize& size);
void ViewToScreen(void* view, Core::C2DPoint& point);
Core::C2DPoint GetViewScreenPosition(void* view);
void ScreenToView(void* view, Core::C2DPoint& point);

}  // namespace Orvel::GUI::PlatformGUIUtils
