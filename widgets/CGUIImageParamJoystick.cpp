/*
 * Joins three parameters to one handle drawing and to separate mouse and keyboard controls.
 * Changes of the drawing's size or margins run UpdatePixelRanges, which gives both input controls
 * the same ranges. Destruction disconnects the drawing and the listeners first, then ends the
 * gestures.
 */
#include "widgets/CGUIImageParamJoystick.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIImageParamJoystick::CGUIImageParamJoystick(Objects::ICaptureParam& x, Objects::ICaptureParam& y,
                                               Objects::ICaptureParam& z)
    : mXControl(x),
      mYControl(y),
      mZControl(z),
      mState(this),
      mGraphics(&mState, &mXControl, &mYControl),
      mMouseControl(CLightWidget::GetMouseTarget(), this, &mXControl, &mYControl, &mZControl),
      mKeyboardControl(CLightWidget::GetKeyboardTarget(), this, &mXControl, &mYControl, &mZControl) {
  ConnectGraphics();
  mGraphics.GetSizeChangedEvent().AddListener(&mPixelRangeCommand);
  mGraphics.GetMarginsChangedEvent().AddListener(&mPixelRangeCommand);
  SetFocusOnMouseOver(true);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick() {
  DisconnectGraphics();
  mGraphics.GetSizeChangedEvent().RemoveAllListener(&mPixelRangeCommand);
  mGraphics.GetMarginsChangedEvent().RemoveAllListener(&mPixelRangeCommand);
  // The host must see the end of a gesture it saw begin.
  mXControl.EndCapture();
  // Each axis has its own capture, so each is ended separately.
  mYControl.EndCapture();
  mZControl.EndCapture();
}

// The name skins know it by; it is no relative of the widget's SetEnabled.
void CGUIImageParamJoystick::SetZEnabled(bool enabled) {  // NOLINT(bugprone-virtual-near-miss)
  // Both input controls keep their own setting, so they must be switched together.
  mMouseControl.SetZEnabled(enabled);
  mKeyboardControl.SetZEnabled(enabled);
}

void CGUIImageParamJoystick::UpdatePixelRanges() {
  const Core::C2DSize size = mGraphics.GetSize();
  // The margin counts on both sides: a width of 120 with a margin of 10 leaves a range of 100.
  const double rangeX = static_cast<double>(size.width) - 2.0 * mGraphics.GetMarginX();
  const double rangeY = static_cast<double>(size.height) - 2.0 * mGraphics.GetMarginY();
  mMouseControl.SetPixelRangeX(rangeX);
  mMouseControl.SetPixelRangeY(rangeY);
  mKeyboardControl.SetPixelRangeX(rangeX);
  mKeyboardControl.SetPixelRangeY(rangeY);
}

}  // namespace Orvel::DataModel::GUIWidgets
