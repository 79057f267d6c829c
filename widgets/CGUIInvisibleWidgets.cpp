/*
 * Builds clickable widgets from a control for the action or parameter, a pushable state and a user
 * control that handles the input, over an empty drawer. The user controls receive the light
 * widget's default targets, named through CLightWidget because the plain getters are overridden to
 * return the user controls themselves. The drop-down list reuses the action button, with its own
 * held action as the button's action, and places a further input handler before the button's.
 */
#include "widgets/CGUIInvisibleWidgets.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIInvisibleActionButton::CGUIInvisibleActionButton(const Objects::IConstAction* action)
    : mActionControl(*action),
      mState(this),
      mUserControl(CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget(), this, &mActionControl, &mState) {
  ConnectGraphics();
  SetFocusOnMouseOver(true);
  mActionControl.GetEnableChangedEvent()->AddListener(&mEnableListener);
  // Takes over the present enable state at once; the listener covers the changes from here on.
  Enable(mActionControl.IsEnabled());
}

CGUIInvisibleActionButton::~CGUIInvisibleActionButton() {
  DisconnectGraphics();
  mActionControl.GetEnableChangedEvent()->RemoveAllListener(&mEnableListener);
}

void CGUIInvisibleActionButton::OnActionEnableChanged() {
  Enable(mActionControl.IsEnabled());
}

CGUIInvisibleParamButton::CGUIInvisibleParamButton(Objects::ICaptureParam& param)
    : mParamControl(param),
      mState(this),
      mUserControl(CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget(), this, &mParamControl, &mState) {
  SetFocusOnMouseOver(true);
  ConnectGraphics();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton() {
  DisconnectGraphics();
  // The host must see the end of a gesture it saw begin.
  mParamControl.EndCapture();
}

CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(Objects::ICaptureParam& param)
    : mParamControl(param),
      mState(this),
      mUserControl(CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget(), this, &mParamControl, &mState) {
  SetFocusOnMouseOver(true);
  mParamControl.SetStepsCount(2);
  ConnectGraphics();
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch() {
  DisconnectGraphics();
  mParamControl.EndCapture();
}

CGUIInvisibleParamDropDownList::CGUIInvisibleParamDropDownList(Objects::ICaptureParam& param)
    : TRefHolder(nullptr, param),
      CGUIInvisibleActionButton(&mHeld),
      mDropDownControl(&GetUserControl(), &GetUserControl(), &mHeld.GetParamControl()) {
  // The holder is built with a null first argument because the widget does not exist yet; the
  // action learns of it only now, when the bases and members are complete.
  mHeld.SetWidget(this);
}

CGUIInvisibleParamDropDownList::~CGUIInvisibleParamDropDownList() {
  // The held action is destroyed after the button, so it must let go of the widget before the
  // button is torn down.
  mHeld.SetWidget(nullptr);
}

}  // namespace Orvel::DataModel::GUIWidgets
