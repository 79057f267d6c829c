#pragma once
// The portable entry points that prefer the framework object behind a native handle, falling back on
// the platform utilities otherwise.
#include "core/geometry/C2DPoint.h"

namespace Orvel::GUI {
class IObject;
}

namespace Orvel::GUI::GUIUtils {

// framework: the framework window behind the native one, or null.
bool IsWindowOpaque(void* window, IObject* framework = nullptr);
void SetWindowAlpha(void* window, float alpha, IObject* framework = nullptr);
// Both views of framework widgets: the widget's own re-parenting; otherwise the views'.
void AttachWidget(void* view, void* parent);
void ScreenToWidget(void* view, Core::C2DPoint& point);

}  // namespace Orvel::GUI::GUIUtils
