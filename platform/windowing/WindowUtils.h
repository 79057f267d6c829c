#pragma once
// The platform utilities over top-level windows of ours, cursors and the pointer. Window handles are
// windows of this library; null, foreign and closed handles count as absent: queries answer 0, false, an
// empty text or a zero point, commands do nothing. Coordinates are top-left throughout ("global" = root
// window coordinates). The window system's library adds what only it can say.
#include <cstdint>
#include <string>

#include "core/geometry/C2DRectangle.h"
#include "core/windowing/ViewHandle.h"
#include "platform/windowing/ICursor.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI::PlatformGUIUtils {

bool IsKeyWindow(WindowSystem::WindowHandle window);
void MakeKeyWindow(WindowSystem::WindowHandle window);
bool IsWindowVisible(WindowSystem::WindowHandle window);
void ShowWindow(WindowSystem::WindowHandle window, bool show);
void BringWindowToFront(WindowSystem::WindowHandle window);
// Above every normal window from now on (the window manager's "above" state), then shown, raised and made key.
void ShowWindowOnTop(WindowSystem::WindowHandle window);
// The window it belongs to (its owner as the window system knows it), or null.
WindowSystem::WindowHandle GetOwnerWindow(WindowSystem::WindowHandle window);
void CloseWindow(WindowSystem::WindowHandle window);
void SetWindowTitle(WindowSystem::WindowHandle window, const char* utf8);
std::string GetWindowTitle(WindowSystem::WindowHandle window);
void SetWindowAlpha(WindowSystem::WindowHandle window, float alpha);
bool IsWindowOpaque(WindowSystem::WindowHandle window);
Core::C2DSize GetWindowSize(WindowSystem::WindowHandle window);
// The top-left corner stays where it is.
void SetWindowSize(WindowSystem::WindowHandle window, const Core::C2DSize& size);
// Without a window manager's frame the client area is the whole window.
Core::C2DSize GetWindowClientSize(WindowSystem::WindowHandle window);
void MoveWindow(WindowSystem::WindowHandle window, const Core::C2DVector& displacement);
void SetWindowPosition(WindowSystem::WindowHandle window, const Core::C2DPoint& global);
Core::C2DPoint GetWindowScreenPosition(WindowSystem::WindowHandle window);
void WindowToScreen(WindowSystem::WindowHandle window, Core::C2DPoint& point);
void ScreenToWindow(WindowSystem::WindowHandle window, Core::C2DPoint& point);

// A new cursor of that kind on the library's connection, owned by the caller; null without one.
INativeCursor* CreateNativeCursor(int kind);
// A cursor file in the X cursor format; null (the caller falls back on its default cursor) when it
// cannot be read, or would decode to more than maxDecodedBytes. decodedBytes, when given, gets what a readable
// file within its own bounds would decode, else 0.
INativeCursor* LoadCursorFromFile(const char* path, std::uint64_t maxDecodedBytes = UINT64_MAX,
                                  std::uint64_t* decodedBytes = nullptr);
// Shows the cursor over the window; the last cursor set is the current one.
void SetCursor(WindowSystem::WindowHandle window, const INativeCursor* cursor);
std::uintptr_t GetCurrentCursor();
// The pointer in global coordinates; (0, 0) without a connection. The argument is ignored.
Core::C2DPoint GetMousePosition(Core::ViewHandle ignored);

}  // namespace Orvel::GUI::PlatformGUIUtils
