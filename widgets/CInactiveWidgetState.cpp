/*
 * Mirrors a widget's enabled flag as a two-valued state: the widget's change event runs Update,
 * which passes the flag through SetValue.
 */
#include "widgets/CInactiveWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget* widget) : mWidget(widget) {
  mWidget->GetState().GetChangedEvent().AddListener(&mUpdateCommand);
  // The event reports only later changes, so the current flag is read once here.
  Update();
}

CInactiveWidgetState::~CInactiveWidgetState() {
  mWidget->GetState().GetChangedEvent().RemoveAllListener(&mUpdateCommand);
}

void CInactiveWidgetState::SetValue(EStateValue value) {
  if (value == mValue) return;
  mValue = value;
  mValueChanged.Notify();
}

void CInactiveWidgetState::Update() {
  SetValue(mWidget->IsEnabled() ? InactiveWidget::kStateActive : InactiveWidget::kStateInactive);
}

}  // namespace Orvel::DataModel::GUIWidgets
