#pragma once
// The portable entry points the rest of the program calls; most forward to the platform utilities, a
// few prefer the framework object behind a native handle.
#include <cstdint>

#include "core/geometry/C2DRectangle.h"
#include "gui/cursors/ICursor.h"

namespace Orvel::GUI {
class IObject;
}

namespace Orvel::GUI::GUIUtils {

// Red in the low byte, then green, then blue.
std::uint32_t GetSystemColor(int index);
INativeCursor* CreateNativeCursor(int kind);
INativeCursor* LoadCursorFromFile(const char* path);
Core::C2DPoint GetMousePosition(void* widget);
void SetCursor(void* window, const INativeCursor* cursor);
std::uintptr_t GetCurrentCursor();
Core::C2DPoint GetWindowRectPosition(const Core::C2DRectangle& rect);
// framework: the framework window behind the native one, or null.
bool IsWindowOpaque(void* window, IObject* framework = nullptr);
void SetWindowAlpha(void* window, float alpha, IObject* framework = nullptr);
// Both views of framework widgets: the widget's own re-parenting; otherwise the views'.
void AttachWidget(void* view, void* parent);
void ScreenToWidget(void* view, Core::C2DPoint& point);

}  // namespace Orvel::GUI::GUIUtils
