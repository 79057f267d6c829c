#include "platform/x11/GUIUtils.h"

#include "gui/views/ViewUtils.h"
#include "gui/widgets/IWidget.h"
#include "platform/x11/WindowUtils.h"

namespace Orvel::GUI::GUIUtils {

std::uint32_t GetSystemColor(int index) {
  const Graphics::CRGBColor color = PlatformGUIUtils::GetSystemColor(index);
  return Graphics::PackRGB(color.red, color.green, color.blue);
}

INativeCursor* CreateNativeCursor(int kind) {
  return PlatformGUIUtils::CreateNativeCursor(kind);
}

INativeCursor* LoadCursorFromFile(const char* path) {
  return PlatformGUIUtils::LoadCursorFromFile(path);
}

Core::C2DPoint GetMousePosition(void* widget) {
  return PlatformGUIUtils::GetMousePosition(widget);
}

void SetCursor(void* window, const INativeCursor* cursor) {
  PlatformGUIUtils::SetCursor(window, cursor);
}

std::uintptr_t GetCurrentCursor() {
  return PlatformGUIUtils::GetCurrentCursor();
}

Core::C2DPoint GetWindowRectPosition(const Core::C2DRectangle& rect) {
  return rect.GetOrigin();
}

bool IsWindowOpaque(void* window, IObject* framework) {
  return framework ? !framework->IsTransparent() : PlatformGUIUtils::IsWindowOpaque(window);
}

void SetWindowAlpha(void* window, float alpha, IObject* framework) {
  if (framework)
    framework->SetOpacity(alpha);
  else
    PlatformGUIUtils::SetWindowAlpha(window, alpha);
}

void AttachWidget(void* view, void* parent) {
  IWidget* child = PlatformGUIUtils::GetWidgetFromView(view);
  IWidget* parentWidget = PlatformGUIUtils::GetWidgetFromView(parent);
  if (child && parentWidget)
    child->SetParent(parentWidget);
  else
    PlatformGUIUtils::SetParentView(view, parent);
}

void ScreenToWidget(void* view, Core::C2DPoint& point) {
  PlatformGUIUtils::ScreenToView(view, point);
}

}  // namespace Orvel::GUI::GUIUtils
