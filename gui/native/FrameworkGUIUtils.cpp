/*
 * Each call goes to the framework object when there is one and to the platform utilities
 * otherwise, except the point conversion, which is always the platform's.
 */
#include "gui/native/FrameworkGUIUtils.h"

#include "gui/views/ViewUtils.h"
#include "gui/widgets/IWidget.h"
#include "platform/windowing/WindowUtils.h"

namespace Orvel::GUI::GUIUtils {

bool IsWindowOpaque(WindowSystem::WindowHandle window, IObject* framework) {
  return framework ? !framework->IsTransparent() : PlatformGUIUtils::IsWindowOpaque(window);
}

void SetWindowAlpha(WindowSystem::WindowHandle window, float alpha, IObject* framework) {
  if (framework)
    framework->SetOpacity(alpha);
  else
    PlatformGUIUtils::SetWindowAlpha(window, alpha);
}

void AttachWidget(Core::ViewHandle view, Core::ViewHandle parent) {
  IWidget* child = PlatformGUIUtils::GetWidgetFromView(view);
  IWidget* parentWidget = PlatformGUIUtils::GetWidgetFromView(parent);
  // One widget is not enough: if either view lacks one, the native views are re-parented directly
  // and no widget's SetParent is called.
  if (child && parentWidget)
    child->SetParent(parentWidget);
  else
    PlatformGUIUtils::SetParentView(view, parent);
}

void ScreenToWidget(Core::ViewHandle view, Core::C2DPoint& point) {
  PlatformGUIUtils::ScreenToView(view, point);
}

}  // namespace Orvel::GUI::GUIUtils
