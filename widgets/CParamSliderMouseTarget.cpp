#include "widgets/CParamSliderMouseTarget.h"

namespace Orvel::DataModel::GUIWidgets {

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  const Core::C2DPoint point = event.GetPosition();
  if (!event.IsModifierDown(GetResetModifierKey()) && !mGraphics->HitsThumb(point)) {
    // The jump opens the gesture that the drag continues from the new position.
    GetControl()->BeginCapture();
    GetControl()->SetPosition(LinearMeterClickPosition(mGraphics->GetLayout(), point));
  }
  CParamKnobMouseControl::OnLeftButtonDown(event);
}

}  // namespace Orvel::DataModel::GUIWidgets
