/*
 * Ties one parameter to a slider's drawing, mouse and keys. A size change of the track runs
 * OnTrackSizeChanged, which passes the layout's active length through SetPixelRange to both input
 * controls, so drags and key steps keep the same scale.
 */
#include "widgets/CSkinLinearParamSlider.h"

namespace Orvel::DataModel::GUIWidgets {

CSkinLinearParamSlider::CSkinLinearParamSlider(Objects::ICaptureParam& param)
    : mParamControl(param),
      mState(this),
      mGraphics(&mParamControl, &GetState()),
      mMouseControl(CLightWidget::GetMouseTarget(), this, &mParamControl, &mState, &mGraphics),
      mKeyboardControl(CLightWidget::GetKeyboardTarget(), &mParamControl, this) {
  SetFocusOnMouseOver(true);
  ConnectGraphics();
  mGraphics.GetTrack().GetSizeChangedEvent().AddListener(&mTrackSizeCommand);
}

CSkinLinearParamSlider::~CSkinLinearParamSlider() {
  DisconnectGraphics();
  // The command is a member of the slider and must leave the event before it is destroyed.
  mGraphics.GetTrack().GetSizeChangedEvent().RemoveAllListener(&mTrackSizeCommand);
}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal) {
  mGraphics.GetTrack().SetHorizontal(horizontal);
  mMouseControl.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::SetPixelRange(int pixels) {
  mMouseControl.SetPixelRange(pixels);
  mKeyboardControl.SetPixelRange(pixels);
}

void CSkinLinearParamSlider::OnTrackSizeChanged() {
  // Margins longer than the track leave nothing to drag over.
  const int length = LinearMeterActiveLength(mGraphics.GetLayout());
  // A length of 120 is used as it is; -5 becomes 0, which turns dragging off.
  SetPixelRange(length > 0 ? length : 0);
}

}  // namespace Orvel::DataModel::GUIWidgets
