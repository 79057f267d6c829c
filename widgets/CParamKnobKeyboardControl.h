#pragma once
// The knob's keys: '+'/'-' (reversed with the control), the arrows and the page keys step the value
// inside one edit gesture that the key's release ends, 'D' resets, 'E' opens the fine-edit dialog, and
// Shift alone switches fine mode. GUI thread only.
#include <memory>

#include "datamodel/controls/IParamViewer.h"
#include "gui/light/CLightWidget.h"
#include "gui/targets/CInputTargets.h"
#include "widgets/CGUISysParamFineEditDialog.h"

namespace Orvel::DataModel::GUIWidgets {

class CParamKnobKeyboardControl : public GUI::CKeyboardTarget {
 public:
  // None of the pointers is owned; next may be null, the others must outlive the control.
  CParamKnobKeyboardControl(GUI::IKeyboardTarget* next, Controls::IParamControl* control, GUI::CLightWidget* widget);
  ~CParamKnobKeyboardControl() override;
  CParamKnobKeyboardControl(const CParamKnobKeyboardControl&) = delete;
  CParamKnobKeyboardControl& operator=(const CParamKnobKeyboardControl&) = delete;

  // The step divisor of controls without positions; 0 makes their steps 0.
  void SetPixelRange(int pixels) { mPixelRange = pixels; }
  double GetPixelRange() const { return mPixelRange; }
  // One key step in positions.
  double GetStep() const;
  // The dialog the last 'E' opened; null before.
  CGUISysParamFineEditDialog* GetFineEditDialog() const { return mDialog.get(); }

  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool AcceptsKey(const GUI::IKeyEvent& event) override;
  void OnLostFocus(const GUI::IEvent& event) override;

 private:
  void Step(double steps);

  Controls::IParamControl* mControl;
  double mPixelRange = 60.0;
  std::unique_ptr<CGUISysParamFineEditDialog> mDialog;
  GUI::CLightWidget* mWidget;
};

}  // namespace Orvel::DataModel::GUIWidgets
