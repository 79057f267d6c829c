#pragma once
// The slider's look: track images and a thumb for each widget state (disabled, normal, focused, mouse over).
#include "gui/light/ILightWidget.h"
#include "widgets/TGUISkinParamLinearMeterGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

inline constexpr int kLinearSliderStatesCount = 4;

class CSkinParamLinearSliderGraphics final
    : public TGUISkinParamLinearMeterGraphics<GUI::EWidgetState, kLinearSliderStatesCount, GUI::CWidgetStateValue> {
 public:
  // Neither is owned; both must outlive the drawer.
  CSkinParamLinearSliderGraphics(const Controls::IParamViewer* viewer, GUI::CWidgetStateValue* state)
      : TGUISkinParamLinearMeterGraphics(viewer, state) {
    // A state the skin gave no picture is still taken by the pointer where the normal one is.
    GetTrack().SetHitFallback(1);
    GetThumb().SetHitFallback(1);
    OnStateChanged();
  }

  GUI::EWidgetState GetImageIndex(GUI::EWidgetState state) const override { return state; }
};

}  // namespace Orvel::DataModel::GUIWidgets
