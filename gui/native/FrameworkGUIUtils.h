#pragma once
// The portable entry points that prefer the framework object behind a native handle, falling back on
// the platform utilities otherwise.
#include "core/geometry/C2DPoint.h"
#include "core/windowing/ViewHandle.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI {
class IObject;
}

namespace Orvel::GUI::GUIUtils {

// framework: the framework window behind the native one, or null.
bool IsWindowOpaque(WindowSystem::WindowHandle window, IObject* framework = nullptr);
void SetWindowAlpha(WindowSystem::WindowHandle window, float alpha, IObject* framework = nullptr);
// Both views of framework widgets: the widget's own re-parenting; otherwise the views'.
void AttachWidget(Core::ViewHandle view, Core::ViewHandle parent);
void ScreenToWidget(Core::ViewHandle view, Core::C2DPoint& point);

}  // namespace Orvel::GUI::GUIUtils
