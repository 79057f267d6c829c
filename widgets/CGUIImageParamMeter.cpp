/*
 * Joins a viewer, an enabled-or-disabled state and a film strip drawer into one widget; the drawer
 * is built last, on pointers to the other two.
 */
#include "widgets/CGUIImageParamMeter.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIImageParamMeter::CGUIImageParamMeter(const Objects::IConstCaptureParam& param)
    : mViewer(param), mInactiveState(this), mGraphics(&mViewer, &mInactiveState) {
  ConnectGraphics();
  SetAcceptsMouse(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter() {
  DisconnectGraphics();
}

}  // namespace Orvel::DataModel::GUIWidgets
