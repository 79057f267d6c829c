#pragma once
// The platform utilities over X top-level windows of ours, cursors, the pointer and system colours.
// Window handles are windows of this library (CXWindow); null, foreign and closed handles count as
// absent: queries answer 0, false, an empty text or a zero point, commands do nothing. Coordinates are
// top-left throughout ("global" = root window coordinates).
#include <cstdint>
#include <string>

#include "core/geometry/C2DRectangle.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "gui/cursors/ICursor.h"

namespace Orvel::GUI::X11 {
class CXWindow;
}

namespace Orvel::GUI::PlatformGUIUtils {

X11::CXWindow* CastToWindow(void* handle);

bool IsKeyWindow(void* window);
void MakeKeyWindow(void* window);
bool IsWindowVisible(void* window);
void ShowWindow(void* window, bool show);
void BringWindowToFront(void* window);
void CloseWindow(void* window);
void SetWindowTitle(void* window, const char* utf8);
std::string GetWindowTitle(void* window);
void SetWindowAlpha(void* window, float alpha);
bool IsWindowOpaque(void* window);
Core::C2DSize GetWindowSize(void* window);
// The top-left corner stays where it is.
void SetWindowSize(void* window, const Core::C2DSize& size);
// Without a window manager's frame the client area is the whole window.
Core::C2DSize GetWindowClientSize(void* window);
void MoveWindow(void* window, const Core::C2DVector& displacement);
void SetWindowPosition(void* window, const Core::C2DPoint& global);
Core::C2DPoint GetWindowScreenPosition(void* window);
void WindowToScreen(void* window, Core::C2DPoint& point);
void ScreenToWindow(void* window, Core::C2DPoint& point);

// The X font cursor shape for a cursor kind (0-13; any other kind gets the arrow).
unsigned int GetCursorShape(int kind);
// A new cursor of that kind on the library's connection, owned by the caller; null without one.
INativeCursor* CreateNativeCursor(int kind);
// A cursor file in the X cursor format; null (the caller falls back on its default cursor) when it
// cannot be read.
INativeCursor* LoadCursorFromFile(const char* path);
// Shows the cursor over the window; the last cursor set is the current one.
void SetCursor(void* window, const INativeCursor* cursor);
std::uintptr_t GetCurrentCursor();
// The pointer in global coordinates; (0, 0) without a connection. The argument is ignored.
Core::C2DPoint GetMousePosition(void* ignored);
// 0: text (black), 1 and 2: text background (white); anything else black.
Graphics::CRGBColor GetSystemColor(int index);

}  // namespace Orvel::GUI::PlatformGUIUtils
