/*
 * Light widgets and windows are reduced to a plain parent widget, and creation fails without
 * calling CreateInWidget when they have none to offer.
 */
#include "gui/native/IChildCreate.h"

#include "gui/light/ILightWidget.h"
#include "gui/native/IWindow.h"
#include "gui/widgets/IWidget.h"

namespace Orvel::GUI {

bool IChildCreate::CreateInLightWidget(ILightWidget& parent) {
  IWidget* host = parent.GetHostWidget();
  return host != nullptr && CreateInWidget(*host);
}

bool IChildCreate::CreateInWindow(IWindow& parent) {
  IWidget* content = parent.GetContent();
  return content != nullptr && CreateInWidget(*content);
}

}  // namespace Orvel::GUI
