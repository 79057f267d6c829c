/*
 * Turns mouse and key events into edit gestures on one parameter. Presses and releases meet in
 * SetPushed, which compares the request with the shared pushed state, so a repeated press or
 * release changes nothing, and which runs Advance before the gesture closes. Resets go straight to
 * the parameter control and leave the pushed state alone. Each event handler hands its event on to
 * the base target afterwards.
 */
#include "widgets/CButtonUserControl.h"
#include "widgets/ControlKeys.h"

#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::DataModel::GUIWidgets {

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                                       GUI::ILightWidget* widget, Controls::IParamControl* control,
                                       CPushableWidgetState* state)
    : GUI::CMouseTarget(nextMouse),
      GUI::CKeyboardTarget(nextKeyboard),
      mWidget(widget),
      mControl(control),
      mState(state) {}

void CButtonUserControl::Advance() {
  const double visible = mControl->GetVisibleStepsCount();
  // A continuous or one-position parameter has nowhere to go (and NaN is not a count).
  if (!(visible >= 2.0)) return;
  // A count beyond the int range, infinity included, is capped first, because casting it to int
  // would be undefined.
  const int n = visible < 2147483647.0 ? static_cast<int>(visible) : 2147483647;
  const float s = static_cast<float>(n - 1);
  double position = mControl->GetPosition();
  // The negated test also catches NaN, which then counts as the first position.
  if (!(position >= 0.0)) position = 0.0;
  if (position > 1.0) position = 1.0;
  // Adding 0.5 rounds to the nearest position. With 5 positions s is 4: position 0.5 gives k = 2
  // and moves on to 3/4 = 0.75, while 1.0 gives k = 4, which wraps to 0 when looping and otherwise
  // stays.
  const auto k = static_cast<int>(static_cast<double>(s) * position + 0.5);
  if (static_cast<float>(k) < s) {
    mControl->SetPosition(static_cast<float>(k + 1) / s);
  } else if (mLoop) {
    mControl->SetPosition(0.0);
  }
}

void CButtonUserControl::SetPushed(bool pushed, bool advance) {
  // The flag, not the drawn state: a button disabled while held still ends its gesture when let go.
  if (mState->IsPushed() == pushed) return;
  if (pushed) {
    mControl->BeginCapture();
  } else {
    // A disabled button lets go without moving the parameter.
    if (advance && mWidget->IsEnabled()) Advance();
    // The gesture ends after the step, so the change made by Advance falls inside it.
    mControl->EndCapture();
  }
  mState->SetPushed(pushed);
}

void CButtonUserControl::Press(const GUI::IMouseEvent& event) {
  mControl->SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
  // A reset click leaves the button unpushed, so the release that follows finds nothing to let go
  // and takes no step.
  if (event.IsModifierDown(mResetModifierKey)) {
    mControl->BeginCapture();
    mControl->ResetToDefault();
    mControl->EndCapture();
  } else {
    SetPushed(true, true);
  }
}

void CButtonUserControl::Release(const GUI::IMouseEvent& event) {
  // The step is the one of the fine mode at the release.
  mControl->SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
  SetPushed(false, mWidget->IsMouseOver());
  // Forgets a press that ended outside the widget, so coming back in does not push the button
  // again.
  mPushedWhenLeft = false;
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  Press(event);
  GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  Release(event);
  GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  // The second press of a double click comes only as this: it is a whole click of its own.
  Press(event);
  Release(event);
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  mControl->BeginCapture();
  mControl->ResetToDefault();
  GUI::CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  mControl->EndCapture();
  GUI::CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event) {
  // Must be read before the next call clears the pushed state.
  mPushedWhenLeft = mState->IsPushed();
  SetPushed(false, false);
  GUI::CMouseTarget::OnMouseLeave(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  // Coming back with the press still remembered opens a new gesture, and the release can then step
  // as usual.
  SetPushed(mPushedWhenLeft, false);
  GUI::CMouseTarget::OnMouseEnter(event);
}

bool CButtonUserControl::IsStepKey(const GUI::IKeyEvent& event) {
  return event.GetKey() == GUI::KeyCodes::kReturn || ControlKeys::IsStepKey(event);
}

bool CButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event) {
  if (IsStepKey(event)) return true;
  if (event.GetKey() == GUI::KeyCodes::kCharacter && event.GetCharacter() == 'd') return true;
  return GUI::CKeyboardTarget::AcceptsKey(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (IsStepKey(event)) {
    // Key repeats find the button already pushed, so holding the key keeps one gesture open and
    // steps once, on key up.
    SetPushed(true, true);
  } else if (event.GetKey() == GUI::KeyCodes::kCharacter && event.GetCharacter() == 'd') {
    ControlKeys::ResetToDefault(*mControl);
  }
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  if (IsStepKey(event)) SetPushed(false, true);
  GUI::CKeyboardTarget::OnKeyUp(event);
}

void CButtonUserControl::OnLostFocus(const GUI::IEvent& event) {
  GUI::CKeyboardTarget::OnLostFocus(event);
}

}  // namespace Orvel::DataModel::GUIWidgets
