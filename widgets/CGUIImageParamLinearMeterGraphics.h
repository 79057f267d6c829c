#pragma once
// The linear meter's look: one pair of track images and one thumb for the enabled meter and one for the
// disabled meter.
#include "gui/light/ILightWidget.h"
#include "widgets/CInactiveWidgetState.h"
#include "widgets/TGUISkinParamLinearMeterGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUIImageParamLinearMeterGraphics final
    : public TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, InactiveWidget::kStatesCount,
                                              GUI::CWidgetStateValue> {
 public:
  // Neither is owned; both must outlive the drawer.
  CGUIImageParamLinearMeterGraphics(const Controls::IParamViewer* viewer, GUI::CWidgetStateValue* state)
      : TGUISkinParamLinearMeterGraphics(viewer, state) {
    OnStateChanged();
  }

  InactiveWidget::EStateValue GetImageIndex(GUI::EWidgetState state) const override {
    return state == GUI::kStateDisabled ? InactiveWidget::kStateInactive : InactiveWidget::kStateActive;
  }
};

}  // namespace Orvel::DataModel::GUIWidgets
