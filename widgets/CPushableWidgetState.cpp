/*
 * Keeps one state value worked out from the widget's flags and the pushed flag. A change of either
 * leads to Update, which takes the first case that holds, and SetValue then notifies listeners
 * only if the result differs.
 */
#include "widgets/CPushableWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget* widget) : mWidget(widget) {
  mWidget->GetState().GetChangedEvent().AddListener(&mUpdateCommand);
  Update();
}

CPushableWidgetState::~CPushableWidgetState() {
  // The listener is a member of this object, so the widget, which lives longer, must drop it here.
  mWidget->GetState().GetChangedEvent().RemoveAllListener(&mUpdateCommand);
}

void CPushableWidgetState::SetValue(EStateValue value) {
  if (value == mValue) return;
  mValue = value;
  mValueChanged.Notify();
}

void CPushableWidgetState::Update() {
  if (!mWidget->IsEnabled()) {
    SetValue(PushableWidget::kStateDisabled);
  } else if (mPushed) {
    SetValue(PushableWidget::kStatePushed);
  } else if (mWidget->IsMouseOver()) {
    SetValue(PushableWidget::kStateMouseOver);
  } else if (mWidget->HasFocus()) {
    SetValue(PushableWidget::kStateFocused);
  } else {
    SetValue(PushableWidget::kStateNormal);
  }
}

void CPushableWidgetState::SetPushed(bool pushed) {
  if (pushed == mPushed) return;
  mPushed = pushed;
  Update();
}

}  // namespace Orvel::DataModel::GUIWidgets
