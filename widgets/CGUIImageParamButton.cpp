#include "widgets/CGUIImageParamButton.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIImageParamButton::CGUIImageParamButton(Objects::ICaptureParam& param)
    : mParamControl(param),
      mState(this),
      mGraphics(&mParamControl, &mState),
      mUserControl(CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget(), this, &mParamControl, &mState) {
  SetFocusOnMouseOver(true);
  ConnectGraphics();
}

CGUIImageParamButton::~CGUIImageParamButton() {
  DisconnectGraphics();
  // The host must see the end of a gesture it saw begin.
  mParamControl.EndCapture();
}

}  // namespace Orvel::DataModel::GUIWidgets
