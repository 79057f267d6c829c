#pragma once
// The knob's mouse behaviour: a vertical (or horizontal) drag measured from its anchor, Shift for fine
// steps, the wheel one position per notch, a reset by modifier-click or right click, and the fine-edit
// dialog on a double click. Every change lies inside one edit gesture. GUI thread only.
#include <memory>

#include "core/geometry/C2DPoint.h"
#include "datamodel/controls/IParamViewer.h"
#include "gui/light/CLightWidget.h"
#include "gui/targets/CInputTargets.h"
#include "widgets/CGUISysParamFineEditDialog.h"
#include "widgets/CPushableWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

class CParamKnobMouseControl : public GUI::CMouseTarget {
 public:
  // None of the pointers is owned; next may be null, the others must outlive the control.
  CParamKnobMouseControl(GUI::IMouseTarget* next, GUI::CLightWidget* widget, Controls::IParamControl* control,
                         CPushableWidgetState* state);
  ~CParamKnobMouseControl() override;
  CParamKnobMouseControl(const CParamKnobMouseControl&) = delete;
  CParamKnobMouseControl& operator=(const CParamKnobMouseControl&) = delete;

  // A modifier index of KeyCodes.h: Alt (the default) or Control.
  void SetResetModifierKey(int code) { mResetModifierKey = code; }
  int GetResetModifierKey() const { return mResetModifierKey; }
  // The drag distance that sweeps the whole range; 0 turns dragging off.
  void SetPixelRange(int pixels) { mPixelRange = pixels; }
  double GetPixelRange() const { return mPixelRange; }
  void SetHorizontal(bool horizontal) { mHorizontal = horizontal; }
  bool IsHorizontal() const { return mHorizontal; }
  // The dialog the last double click opened; null before.
  CGUISysParamFineEditDialog* GetFineEditDialog() const { return mDialog.get(); }

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseDrag(const GUI::IMouseEvent& event) override;
  void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

 protected:
  GUI::CLightWidget* GetWidget() const { return mWidget; }
  Controls::IParamControl* GetControl() const { return mControl; }

 private:
  // 1, or the fine ratio's inverse while fine mode is on.
  double FineFactor() const;

  GUI::CLightWidget* mWidget;
  Controls::IParamControl* mControl;
  CPushableWidgetState* mState;
  bool mDragging = false;
  bool mFineAtAnchor = false;
  int mResetModifierKey = 0;
  Core::C2DPoint mAnchorPoint;
  Core::C2DPoint mLastPoint;
  double mStartPosition = 0.0;
  double mPixelRange = 60.0;
  bool mHorizontal = false;
  std::unique_ptr<CGUISysParamFineEditDialog> mDialog;
};

// What the knob's openers do: the previous dialog in slot goes, a new one on control is made hidden,
// created under the window holding widget, placed at point (widget's coordinates) on the screen, brought
// to the front and shown. False when its window could not be made (the dialog stays in slot, closed).
bool OpenKnobFineEditDialog(std::unique_ptr<CGUISysParamFineEditDialog>& slot, Controls::IParamControl& control,
                            GUI::CLightWidget& widget, const Core::C2DPoint& point);

// One wheel notch or key step in positions: one position when the control has positions (none with
// fewer than two), else factor / pixel range (none with a range of 0).
double KnobStep(double visibleSteps, double factor, double pixelRange);

}  // namespace Orvel::DataModel::GUIWidgets
