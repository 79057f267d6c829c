/*
 * Connects each widget's graphics once the member holding them is constructed, and disconnects
 * them in the destructor body, before that member is destroyed.
 */
#include "gui/light/CLightWidgets.h"

namespace Orvel::GUI::LightWidgets {

CBitmapLightWidget::CBitmapLightWidget() {
  ConnectGraphics();
}

CBitmapLightWidget::~CBitmapLightWidget() {
  DisconnectGraphics();
}

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* graphics, int owned) : mGraphics(graphics, owned) {
  ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget() {
  DisconnectGraphics();
}

}  // namespace Orvel::GUI::LightWidgets
