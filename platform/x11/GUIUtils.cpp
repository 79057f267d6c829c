/*
 * Passes color, cursor and mouse requests on to PlatformGUIUtils and hands its answers back, with
 * colors first packed into a single integer. No state is kept here.
 */
#include "platform/windowing/GUIUtils.h"

#include "platform/x11/WindowUtils.h"

namespace Orvel::GUI::GUIUtils {

std::uint32_t GetSystemColor(int index) {
  const Graphics::CRGBColor color = PlatformGUIUtils::GetSystemColor(index);
  return Graphics::PackRGB(color.red, color.green, color.blue);
}

INativeCursor* CreateNativeCursor(int kind) {
  return PlatformGUIUtils::CreateNativeCursor(kind);
}

// The size limit and the byte count go straight to the platform loader; nothing is checked here.
INativeCursor* LoadCursorFromFile(const char* path, std::uint64_t maxDecodedBytes, std::uint64_t* decodedBytes) {
  return PlatformGUIUtils::LoadCursorFromFile(path, maxDecodedBytes, decodedBytes);
}

Core::C2DPoint GetMousePosition(Core::ViewHandle widget) {
  return PlatformGUIUtils::GetMousePosition(widget);
}

void SetCursor(WindowSystem::WindowHandle window, const INativeCursor* cursor) {
  PlatformGUIUtils::SetCursor(window, cursor);
}

std::uintptr_t GetCurrentCursor() {
  return PlatformGUIUtils::GetCurrentCursor();
}

// Needs no platform call, since the rectangle already holds its position.
Core::C2DPoint GetWindowRectPosition(const Core::C2DRectangle& rect) {
  return rect.GetOrigin();
}

}  // namespace Orvel::GUI::GUIUtils
