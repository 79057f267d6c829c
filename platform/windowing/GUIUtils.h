#pragma once
// The portable entry points the rest of the program calls; they forward to the platform utilities. The
// few that prefer the framework object behind a native handle are in gui/native/FrameworkGUIUtils.h.
#include <cstdint>

#include "core/geometry/C2DRectangle.h"
#include "core/windowing/ViewHandle.h"
#include "platform/windowing/ICursor.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI::GUIUtils {

// Red in the low byte, then green, then blue.
std::uint32_t GetSystemColor(int index);
INativeCursor* CreateNativeCursor(int kind);
// See PlatformGUIUtils::LoadCursorFromFile.
INativeCursor* LoadCursorFromFile(const char* path, std::uint64_t maxDecodedBytes = UINT64_MAX,
                                  std::uint64_t* decodedBytes = nullptr);
Core::C2DPoint GetMousePosition(Core::ViewHandle widget);
void SetCursor(WindowSystem::WindowHandle window, const INativeCursor* cursor);
std::uintptr_t GetCurrentCursor();
Core::C2DPoint GetWindowRectPosition(const Core::C2DRectangle& rect);

}  // namespace Orvel::GUI::GUIUtils
