#pragma once
// The platform utilities (platform/windowing/WindowUtils.h) and what only the X11 side of them can say:
// the window object behind a handle, X font cursor shapes and the system colours as graphics colours.
#include "graphics/bitmaps/CRGBColor.h"
#include "platform/windowing/WindowUtils.h"

namespace Orvel::GUI::X11 {
class CXWindow;
}

namespace Orvel::GUI::PlatformGUIUtils {

X11::CXWindow* CastToWindow(WindowSystem::WindowHandle handle);

// The X font cursor shape for a cursor kind (0-13; any other kind gets the arrow).
unsigned int GetCursorShape(int kind);
// 0: text (black), 1 and 2: text background (white); anything else black.
Graphics::CRGBColor GetSystemColor(int index);

}  // namespace Orvel::GUI::PlatformGUIUtils
