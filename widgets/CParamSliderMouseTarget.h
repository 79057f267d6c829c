#pragma once
// The slider's mouse: the knob's drag, wheel, reset and fine-edit dialog, and a click off the thumb that first
// jumps to the point clicked on the track. GUI thread only.
#include "widgets/CParamKnobMouseControl.h"
#include "widgets/CSkinParamLinearSliderGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

class CParamSliderMouseTarget : public CParamKnobMouseControl {
 public:
  // None of the pointers is owned; next may be null, the others must outlive the control.
  CParamSliderMouseTarget(GUI::IMouseTarget* next, GUI::CLightWidget* widget, Controls::IParamControl* control,
                          CPushableWidgetState* state, CSkinParamLinearSliderGraphics* graphics)
      : CParamKnobMouseControl(next, widget, control, state), mGraphics(graphics) {}

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

 private:
  CSkinParamLinearSliderGraphics* mGraphics;
};

}  // namespace Orvel::DataModel::GUIWidgets
