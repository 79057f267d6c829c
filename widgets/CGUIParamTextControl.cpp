/*
 * Shows a parameter's value as text and edits it with the knob's mouse and keyboard controls. Text
 * comes from the viewer and edits go through the parameter control; each is bound to the parameter
 * separately.
 */
#include "widgets/CGUIParamTextControl.h"

#include "widgets/SystemTextColors.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIParamTextControl::CGUIParamTextControl(Objects::ICaptureParam& param, bool transparent)
    : mParamControl(param),
      mTextViewer(param),
      mState(this),
      mGraphics(mTextViewer, &mState),
      mMouseControl(CLightWidget::GetMouseTarget(), this, &mParamControl, &mState),
      mKeyboardControl(CLightWidget::GetKeyboardTarget(), &mParamControl, this) {
  SetFocusOnMouseOver(true);
  SetAcceptsMouse(true);
  ConnectGraphics();
  Graphics::CTextDrawer& drawer = mGraphics.GetTextDrawer();
  drawer.SetTransparent(transparent);
  drawer.SetBackgroundColor(SystemTextColor(kSystemTextBackgroundColor));
  drawer.SetTextColor(SystemTextColor(kSystemTextColor));
}

CGUIParamTextControl::~CGUIParamTextControl() {
  DisconnectGraphics();
}

// The two input controls take the range separately, so both are set here to keep drags and key
// steps on the same scale.
void CGUIParamTextControl::SetPixelRange(int pixels) {
  mMouseControl.SetPixelRange(pixels);
  mKeyboardControl.SetPixelRange(pixels);
}

}  // namespace Orvel::DataModel::GUIWidgets
