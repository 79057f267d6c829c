/*
 * Turns mouse and Return key events into changes of the shared pushed state, and runs the action
 * on the change that calls for it. Handlers update the state first and then pass the event to the
 * next target. Since the action may destroy this object, a false result travels from RunAction up
 * through SetPushed, Press and Release, and each handler stops on it.
 */
#include "widgets/CActionButtonUserControl.h"

#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::DataModel::GUIWidgets {

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard,
                                                   GUI::ILightWidget* widget, Controls::CActionControl* actionControl,
                                                   CPushableWidgetState* state)
    : GUI::CMouseTarget(nextMouse),
      GUI::CKeyboardTarget(nextKeyboard),
      mWidget(widget),
      mActionControl(actionControl),
      mState(state) {}

bool CActionButtonUserControl::RunAction() {
  // The weak reference expires with mLife, so it tells after Execute whether this object still
  // exists; members must not be read before that check.
  const std::weak_ptr<int> life = mLife;
  Controls::CActionControl* control = mActionControl;
  control->BeginCapture();
  // Running is what an action is for; the control holds it read-only only for its enabled state.
  if (const Objects::IConstAction* action = control->GetAction()) const_cast<Objects::IConstAction*>(action)->Execute();
  if (life.expired()) return false;
  control->EndCapture();
  return true;
}

bool CActionButtonUserControl::SetPushed(bool pushed, bool execute) {
  // The flag, not the drawn state: a button disabled while held still lets go when released.
  if (mState->IsPushed() == pushed) return true;
  mState->SetPushed(pushed);
  // Only the change from pushed to released can run the action here; in execute-on-mouse-down mode
  // the mouse handlers call RunAction themselves.
  if (!pushed && execute && !mExecuteOnMouseDown) return RunAction();
  return true;
}

bool CActionButtonUserControl::Press() {
  return SetPushed(true, true);
}

bool CActionButtonUserControl::Release() {
  if (!SetPushed(false, mWidget->IsMouseOver())) return false;
  // Cleared even when the button was already let go by leaving, so a release outside does not push
  // it again on the next entry.
  mPushedWhenLeft = false;
  return true;
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  const std::weak_ptr<int> life = mLife;
  if (!Press()) return;
  GUI::CMouseTarget::OnLeftButtonDown(event);
  // The next target may have destroyed this object, so life is tested before the member is read.
  if (life.expired() || !mExecuteOnMouseDown) return;
  RunAction();
}

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  if (!Release()) return;
  GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  const std::weak_ptr<int> life = mLife;
  // A double click stands for a whole press and release, so the action runs once in either mode;
  // the button-up that follows finds nothing pushed and runs nothing.
  if (!Press()) return;
  if (mExecuteOnMouseDown && !RunAction()) return;
  if (!Release()) return;
  if (life.expired()) return;
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IEvent& event) {
  // Must be read before SetPushed clears it. This compares the shown value, so a held button
  // showing another state is not pushed again on return.
  mPushedWhenLeft = mState->GetValue() == PushableWidget::kStatePushed;
  if (!SetPushed(false, false)) return;
  GUI::CMouseTarget::OnMouseLeave(event);
}

void CActionButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
  if (!SetPushed(mPushedWhenLeft, false)) return;
  GUI::CMouseTarget::OnMouseEnter(event);
}

bool CActionButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event) {
  if (event.GetKey() == GUI::KeyCodes::kReturn) return true;
  return GUI::CKeyboardTarget::AcceptsKey(event);
}

void CActionButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  // Key repeat while Return is held finds the button already pushed and changes nothing.
  if (event.GetKey() == GUI::KeyCodes::kReturn && !SetPushed(true, true)) return;
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
  // Unlike the mouse release, this does not depend on the pointer being over the widget.
  if (event.GetKey() == GUI::KeyCodes::kReturn && !SetPushed(false, true)) return;
  GUI::CKeyboardTarget::OnKeyUp(event);
}

}  // namespace Orvel::DataModel::GUIWidgets
