/*
 * Sets up a display-only meter whose drawing reads the parameter through a viewer and whose widget
 * takes no mouse input.
 */
#include "widgets/CGUIImageParamLinearMeter.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(const Objects::IConstCaptureParam& param)
    : mViewer(param), mGraphics(&mViewer, &GetState()) {
  SetAcceptsMouse(false);
  ConnectGraphics();
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter() {
  DisconnectGraphics();
}

}  // namespace Orvel::DataModel::GUIWidgets
