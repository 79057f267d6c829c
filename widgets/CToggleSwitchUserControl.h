#pragma once
// The momentary switch's behaviour: the parameter sits at its maximum while the left button (over the
// widget) or Return, an arrow or a page key is held, inside one edit gesture, and at its minimum
// otherwise. Leaving while held lets go; entering again with the button still down holds again.
// GUI thread only.
#include "datamodel/controls/IParamViewer.h"
#include "gui/light/ILightWidget.h"
#include "gui/targets/CInputTargets.h"
#include "widgets/CPushableWidgetState.h"

namespace Orvel::DataModel::GUIWidgets {

class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
 public:
  // None of the pointers is owned; the next targets may be null, the others must outlive the control.
  CToggleSwitchUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard, GUI::ILightWidget* widget,
                           Controls::IParamControl* control, CPushableWidgetState* state);
  CToggleSwitchUserControl(const CToggleSwitchUserControl&) = delete;
  CToggleSwitchUserControl& operator=(const CToggleSwitchUserControl&) = delete;
  ~CToggleSwitchUserControl() override = default;

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnMouseEnter(const GUI::IMouseEvent& event) override;
  void OnMouseLeave(const GUI::IEvent& event) override;

  bool AcceptsKey(const GUI::IKeyEvent& event) override;
  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  void OnLostFocus(const GUI::IEvent& event) override;

  void SetPressed(bool pressed);
  bool IsPressed() const { return mPressed; }
  GUI::ILightWidget* GetWidget() const { return mWidget; }

 private:
  static bool IsSwitchKey(const GUI::IKeyEvent& event);

  GUI::ILightWidget* mWidget;
  bool mPressed = false;
  bool mPressedWhenLeft = false;
  Controls::IParamControl* mControl;
  CPushableWidgetState* mState;
};

}  // namespace Orvel::DataModel::GUIWidgets
