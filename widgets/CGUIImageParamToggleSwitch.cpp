/*
 * Joins a parameter control, a pushable state, an image drawer and a user control into one switch,
 * with the parameter cut to two steps.
 */
#include "widgets/CGUIImageParamToggleSwitch.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(Objects::ICaptureParam& param)
    : mParamControl(param),
      mState(this),
      mGraphics(mState),
      mUserControl(CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget(), this, &mParamControl, &mState) {
  SetFocusOnMouseOver(true);
  mParamControl.SetStepsCount(2);
  ConnectGraphics();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch() {
  DisconnectGraphics();
  // Closes a gesture still open when the switch is destroyed while held.
  mParamControl.EndCapture();
}

}  // namespace Orvel::DataModel::GUIWidgets
