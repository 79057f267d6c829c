/*
 * Assembles the knob from a parameter control, a visual state, a drawing and two input controls
 * that share them.
 */
#include "widgets/CGUIImageParamKnob.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIImageParamKnob::CGUIImageParamKnob(Objects::ICaptureParam& param)
    : mParamControl(param),
      mState(this),
      mGraphics(&mParamControl, &mState),
      mMouseControl(CLightWidget::GetMouseTarget(), this, &mParamControl, &mState),
      mKeyboardControl(CLightWidget::GetKeyboardTarget(), &mParamControl, this) {
  ConnectGraphics();
  SetFocusOnMouseOver(true);
  mGraphics.SetImagesCount(2);
}

CGUIImageParamKnob::~CGUIImageParamKnob() {
  DisconnectGraphics();
}

// Mouse and keyboard each hold their own range, so both are set here to keep them in agreement.
void CGUIImageParamKnob::SetPixelRange(int pixels) {
  mMouseControl.SetPixelRange(pixels);
  mKeyboardControl.SetPixelRange(pixels);
}

}  // namespace Orvel::DataModel::GUIWidgets
