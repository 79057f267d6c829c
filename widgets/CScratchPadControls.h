#pragma once
// The scratch pad's input, shared with the joystick: a drag moves x with the horizontal distance and y
// with the vertical one (up increases) over their pixel ranges, Shift for fine moves; the wheel and '+'/'-'
// step z; the arrows and page keys step x and y; a reset-modifier click, a right click or 'D' resets all
// three; a double click or 'E' opens z's fine-edit dialog. GUI thread only.
#include <memory>

#include "core/geometry/C2DPoint.h"
#include "datamodel/controls/IParamViewer.h"
#include "gui/light/CLightWidget.h"
#include "gui/targets/CInputTargets.h"
#include "widgets/CGUISysParamFineEditDialog.h"

namespace Orvel::DataModel::GUIWidgets {

class CScratchPadMouseControl : public GUI::CMouseTarget {
 public:
  // None of the pointers is owned; next may be null, the others must outlive the control.
  CScratchPadMouseControl(GUI::IMouseTarget* next, GUI::CLightWidget* widget, Controls::IParamControl* x,
                          Controls::IParamControl* y, Controls::IParamControl* z);
  ~CScratchPadMouseControl() override;
  CScratchPadMouseControl(const CScratchPadMouseControl&) = delete;
  CScratchPadMouseControl& operator=(const CScratchPadMouseControl&) = delete;

  // A modifier index of KeyCodes.h: Alt (the default) or Control.
  void SetResetModifierKey(int code) { mResetModifierKey = code; }
  int GetResetModifierKey() const { return mResetModifierKey; }
  // The drag distance over an axis' whole range (the wheel's divisor for z); 0 turns the axis off.
  void SetPixelRangeX(double pixels) { mPixelRangeX = pixels; }
  void SetPixelRangeY(double pixels) { mPixelRangeY = pixels; }
  void SetPixelRangeZ(double pixels) { mPixelRangeZ = pixels; }
  double GetPixelRangeX() const { return mPixelRangeX; }
  double GetPixelRangeY() const { return mPixelRangeY; }
  double GetPixelRangeZ() const { return mPixelRangeZ; }
  void SetZEnabled(bool enabled) { mZEnabled = enabled; }
  bool IsZEnabled() const { return mZEnabled; }
  CGUISysParamFineEditDialog* GetFineEditDialog() const { return mDialog.get(); }

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseDrag(const GUI::IMouseEvent& event) override;
  void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

 private:
  GUI::CLightWidget* mWidget;
  Controls::IParamControl* mX;
  Controls::IParamControl* mY;
  Controls::IParamControl* mZ;
  bool mDragging = false;
  bool mFineAtAnchor = false;
  int mResetModifierKey = 0;
  Core::C2DPoint mAnchorPoint;
  Core::C2DPoint mLastPoint;
  double mStartX = 0.0;
  double mStartY = 0.0;
  double mPixelRangeX = 40.0;
  double mPixelRangeY = 40.0;
  double mPixelRangeZ = 40.0;
  bool mZEnabled = true;
  std::unique_ptr<CGUISysParamFineEditDialog> mDialog;
};

class CScratchPadKeyboardControl : public GUI::CKeyboardTarget {
 public:
  // None of the pointers is owned; next may be null, the others must outlive the control.
  CScratchPadKeyboardControl(GUI::IKeyboardTarget* next, GUI::CLightWidget* widget, Controls::IParamControl* x,
                             Controls::IParamControl* y, Controls::IParamControl* z);
  ~CScratchPadKeyboardControl() override;
  CScratchPadKeyboardControl(const CScratchPadKeyboardControl&) = delete;
  CScratchPadKeyboardControl& operator=(const CScratchPadKeyboardControl&) = delete;

  void SetPixelRangeX(double pixels) { mPixelRangeX = pixels; }
  void SetPixelRangeY(double pixels) { mPixelRangeY = pixels; }
  void SetPixelRangeZ(double pixels) { mPixelRangeZ = pixels; }
  double GetPixelRangeX() const { return mPixelRangeX; }
  double GetPixelRangeY() const { return mPixelRangeY; }
  double GetPixelRangeZ() const { return mPixelRangeZ; }
  void SetZEnabled(bool enabled) { mZEnabled = enabled; }
  bool IsZEnabled() const { return mZEnabled; }
  CGUISysParamFineEditDialog* GetFineEditDialog() const { return mDialog.get(); }

  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool AcceptsKey(const GUI::IKeyEvent& event) override;
  void OnLostFocus(const GUI::IEvent& event) override;

 private:
  // Opens the axis' gesture and moves it by steps of its own key step.
  static void Step(Controls::IParamControl& control, double pixelRange, double steps);
  void SetFine(bool fine);

  GUI::CLightWidget* mWidget;
  Controls::IParamControl* mX;
  Controls::IParamControl* mY;
  Controls::IParamControl* mZ;
  double mPixelRangeX = 40.0;
  double mPixelRangeY = 40.0;
  double mPixelRangeZ = 40.0;
  bool mZEnabled = true;
  std::unique_ptr<CGUISysParamFineEditDialog> mDialog;
};

}  // namespace Orvel::DataModel::GUIWidgets
