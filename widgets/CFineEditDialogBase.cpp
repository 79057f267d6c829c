/*
 * Wires the window's closing triggers to its text field and to its own focus event, and takes them
 * off again before destruction.
 */
#include "widgets/CFineEditDialogBase.h"

#include "widgets/FineEditDialogSupport.h"

namespace Orvel::DataModel::GUIWidgets {

CFineEditDialogBase::CFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& field)
    : CWidgetEventsTarget(CWindow::GetWidgetEventsTarget()), mField(field) {}

void CFineEditDialogBase::Subscribe() {
  mField.GetFocusEvent()->AddListener(&mCloseCommand);
  mField.GetReturnEvent()->AddListener(&mCloseCommand);
  GetFocusEvent()->AddListener(&mFocusCommand);
}

void CFineEditDialogBase::Unsubscribe() {
  mField.GetFocusEvent()->RemoveAllListener(&mCloseCommand);
  mField.GetReturnEvent()->RemoveAllListener(&mCloseCommand);
  GetFocusEvent()->RemoveAllListener(&mFocusCommand);
}

void CFineEditDialogBase::CloseForDestruction() {
  *mAlive = false;
  Unsubscribe();
  Close();
  SetContent(nullptr, false);
}

void CFineEditDialogBase::OnWindowFocusChanged() {
  // The event is also raised when focus arrives, and only a loss may close the window.
  if (HasFocus()) return;
  // Sharing the flag lets the posted close find out that the dialog has gone.
  FineEditDialogSupport::PostClose(*this, mAlive);
}

}  // namespace Orvel::DataModel::GUIWidgets
