/*
 * Turns button and key events into one held or released state and writes it to the parameter. The
 * handlers that change the state go through SetPressed, which opens the gesture, moves the
 * parameter and updates the pushed look; the event then goes on to the next target through the
 * base class. The button and the keys share one flag, so the first release ends the hold.
 */
#include "widgets/CToggleSwitchUserControl.h"
#include "widgets/ControlKeys.h"

#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::DataModel::GUIWidgets {

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                                                   GUI::ILightWidget* widget, Controls::IParamControl* control,
                                                   CPushableWidgetState* state)
    : GUI::CMouseTarget(nextMouse),
      GUI::CKeyboardTarget(nextKeyboard),
      mWidget(widget),
      mControl(control),
      mState(state) {}

void CToggleSwitchUserControl::SetPressed(bool pressed) {
  // Repeated key-down events during a hold stop here, which keeps BeginCapture and EndCapture
  // paired.
  if (pressed == mPressed) return;
  mPressed = pressed;
  if (pressed) {
    // The capture opens before the move to 1.0 and closes after the move to 0.0, so both changes
    // belong to the same gesture.
    mControl->BeginCapture();
    mControl->SetPosition(1.0);
  } else {
    mControl->SetPosition(0.0);
    mControl->EndCapture();
  }
  mState->SetPushed(pressed);
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  SetPressed(true);
  GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  SetPressed(false);
  // Cleared even when SetPressed had nothing to do, since a remembered hold would otherwise start
  // again at the next enter.
  mPressedWhenLeft = false;
  GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  SetPressed(true);
  // The next target receives a full down and up before the double click itself.
  GUI::CMouseTarget::OnLeftButtonDown(event);
  SetPressed(false);
  mPressedWhenLeft = false;
  GUI::CMouseTarget::OnLeftButtonUp(event);
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event) {
  // Must be stored before SetPressed clears mPressed, or the next enter would have no hold to
  // resume.
  mPressedWhenLeft = mPressed;
  SetPressed(false);
  GUI::CMouseTarget::OnMouseLeave(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  SetPressed(mPressedWhenLeft);
  GUI::CMouseTarget::OnMouseEnter(event);
}

bool CToggleSwitchUserControl::IsSwitchKey(const GUI::IKeyEvent& event) {
  return event.GetKey() == GUI::KeyCodes::kReturn || ControlKeys::IsStepKey(event);
}

bool CToggleSwitchUserControl::AcceptsKey(const GUI::IKeyEvent& event) {
  return IsSwitchKey(event) || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (IsSwitchKey(event)) SetPressed(true);
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  if (IsSwitchKey(event)) SetPressed(false);
  GUI::CKeyboardTarget::OnKeyUp(event);
}

void CToggleSwitchUserControl::OnLostFocus(const GUI::IEvent& event) {
  GUI::CKeyboardTarget::OnLostFocus(event);
}

}  // namespace Orvel::DataModel::GUIWidgets
