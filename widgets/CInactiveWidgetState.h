#pragma once
// Whether a read-only light widget is enabled, as the index of the image its drawer shows: 0 while the widget is
// disabled, 1 otherwise. Recomputed whenever the widget's state changes. GUI thread only.
#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/events/TIValue.h"
#include "datamodel/controls/IUpdate.h"
#include "gui/light/ILightWidget.h"

namespace Orvel::DataModel::GUIWidgets {

namespace InactiveWidget {

enum EStateValue : int { kStateInactive = 0, kStateActive = 1 };

constexpr int kStatesCount = 2;

using IConstStateValue = Core::TIConstValue<EStateValue>;

}  // namespace InactiveWidget

class CInactiveWidgetState : public virtual Core::TIValue<InactiveWidget::EStateValue>, public Core::IUpdate {
 public:
  using EStateValue = InactiveWidget::EStateValue;

  // The widget must outlive the state.
  explicit CInactiveWidgetState(GUI::ILightWidget* widget);
  ~CInactiveWidgetState() override;
  CInactiveWidgetState(const CInactiveWidgetState&) = delete;
  CInactiveWidgetState& operator=(const CInactiveWidgetState&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChanged; }
  EStateValue GetValue() const override { return mValue; }
  // Stores and notifies only a different value.
  void SetValue(EStateValue value) override;
  void Update() override;

 private:
  EStateValue mValue = InactiveWidget::kStateActive;
  mutable Core::CEventProvider mValueChanged;
  Core::TCommand<CInactiveWidgetState> mUpdateCommand{this, &CInactiveWidgetState::Update};
  GUI::ILightWidget* mWidget;
};

}  // namespace Orvel::DataModel::GUIWidgets
