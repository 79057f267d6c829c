#pragma once
// The visual state of a button-like light widget: disabled, pushed, mouse over, focused or normal, in
// that order of precedence, recomputed whenever the widget's own state or the pushed flag changes.
// Drawers follow it to pick their image. GUI thread only.
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "datamodel/controls/IUpdate.h"
#include "graphics/drawers/PushableWidgetStateValue.h"
#include "gui/light/ILightWidget.h"

namespace Orvel::DataModel::GUIWidgets {

class CPushableWidgetState : public virtual PushableWidget::IConstStateValue, public Core::IUpdate {
 public:
  using EStateValue = PushableWidget::EStateValue;

  // The widget must outlive the state.
  explicit CPushableWidgetState(GUI::ILightWidget* widget);
  ~CPushableWidgetState() override;
  CPushableWidgetState(const CPushableWidgetState&) = delete;
  CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChanged; }
  EStateValue GetValue() const override { return mValue; }
  // Stores and notifies only a different value.
  void SetValue(EStateValue value);

  void Update() override;
  // A change of the flag recomputes the state at once.
  void SetPushed(bool pushed);
  bool IsPushed() const { return mPushed; }

 private:
  EStateValue mValue = PushableWidget::kStateNormal;
  mutable Core::CEventProvider mValueChanged;
  Core::TCommand<CPushableWidgetState> mUpdateCommand{this, &CPushableWidgetState::Update};
  GUI::ILightWidget* mWidget;
  bool mPushed = false;
};

}  // namespace Orvel::DataModel::GUIWidgets
