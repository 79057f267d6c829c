#include "widgets/CParamScratchPad.h"

#include <algorithm>
#include <cmath>

namespace Orvel::DataModel::GUIWidgets {

int PixelRangeToInt(double pixels) {
  // Rounded half up on both sides of 0: a range set as -40 reads back -40.
  const double rounded = std::floor(pixels + 0.5);
  if (std::isnan(rounded)) return 0;
  return static_cast<int>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

CParamScratchPad::CParamScratchPad(Objects::ICaptureParam& x, Objects::ICaptureParam& y, Objects::ICaptureParam& z)
    : mXControl(x),
      mYControl(y),
      mZControl(z),
      mMouseControl(CLightWidget::GetMouseTarget(), this, &mXControl, &mYControl, &mZControl),
      mKeyboardControl(CLightWidget::GetKeyboardTarget(), this, &mXControl, &mYControl, &mZControl) {
  SetFocusOnMouseOver(true);
  ConnectGraphics();
}

CParamScratchPad::~CParamScratchPad() {
  DisconnectGraphics();
  // The host must see the end of a gesture it saw begin.
  mXControl.EndCapture();
  mYControl.EndCapture();
  mZControl.EndCapture();
}

void CParamScratchPad::SetXPixelRange(int pixels) {
  mMouseControl.SetPixelRangeX(pixels);
  mKeyboardControl.SetPixelRangeX(pixels);
}

void CParamScratchPad::SetYPixelRange(int pixels) {
  mMouseControl.SetPixelRangeY(pixels);
  mKeyboardControl.SetPixelRangeY(pixels);
}

void CParamScratchPad::SetZPixelRange(int pixels) {
  mMouseControl.SetPixelRangeZ(pixels);
  mKeyboardControl.SetPixelRangeZ(pixels);
}

int CParamScratchPad::GetXPixelRange() const {
  return PixelRangeToInt(mMouseControl.GetPixelRangeX());
}

int CParamScratchPad::GetYPixelRange() const {
  return PixelRangeToInt(mMouseControl.GetPixelRangeY());
}

int CParamScratchPad::GetZPixelRange() const {
  return PixelRangeToInt(mMouseControl.GetPixelRangeZ());
}

// The name skins know it by; it is no relative of the widget's SetEnabled.
void CParamScratchPad::SetZEnabled(bool enabled) {  // NOLINT(bugprone-virtual-near-miss)
  mMouseControl.SetZEnabled(enabled);
  mKeyboardControl.SetZEnabled(enabled);
}

}  // namespace Orvel::DataModel::GUIWidgets
