#pragma once
// What both fine-edit dialogs share: the posted close, the field's layout and the window's face.
#include <memory>

#include "gui/native/CWidget.h"

namespace Orvel::GUI {
class IWindow;
class CWindowBase;
}  // namespace Orvel::GUI

namespace Orvel::DataModel::GUIWidgets::FineEditDialogSupport {

// Posts the window's Close to its thread invoker; the call does nothing once alive is false (the
// dialog deleted) or the window is already closed.
void PostClose(GUI::CWindowBase& window, const std::shared_ptr<bool>& alive);

// Makes field under content and lays content out around it: the field keeps its own size, the
// content takes that size with the field in its middle. False when the field could not be made.
bool LayOutField(GUI::IWidget& content, GUI::IWidget& field);

void DrawBackground(const GUI::CWidgetDrawContext& context);
// Puts the window's frame, title bar included, with its top-left at the screen point: the box never covers what
// lies above its opener's point (the control's label).
void PlaceFrameAt(GUI::IWindow& window, const Core::C2DPoint& screen);

}  // namespace Orvel::DataModel::GUIWidgets::FineEditDialogSupport
