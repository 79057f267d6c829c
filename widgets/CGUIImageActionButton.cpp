/*
 * Builds a button around an action and keeps the button's enabled state in step with it.
 */
#include "widgets/CGUIImageActionButton.h"

namespace Orvel::DataModel::GUIWidgets {

CGUIImageActionButton::CGUIImageActionButton(const Objects::IConstAction* action)
    : mActionControl(*action),
      mState(this),
      mGraphics(mState),
      mUserControl(CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget(), this, &mActionControl, &mState) {
  ConnectGraphics();
  SetFocusOnMouseOver(true);
  mActionControl.GetEnableChangedEvent()->AddListener(&mEnableListener);
  // The listener only hears later changes, so the starting state is copied here.
  Enable(mActionControl.IsEnabled());
}

CGUIImageActionButton::~CGUIImageActionButton() {
  DisconnectGraphics();
  // The listener is a member of the button, so the event must drop it before it is destroyed.
  mActionControl.GetEnableChangedEvent()->RemoveAllListener(&mEnableListener);
}

void CGUIImageActionButton::OnActionEnableChanged() {
  Enable(mActionControl.IsEnabled());
}

}  // namespace Orvel::DataModel::GUIWidgets
