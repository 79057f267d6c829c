/*
 * Adds a reset to default to a drop-down's input, by right click or by the D key in either case.
 * The events still reach the base targets: the click before its reset, the key after it.
 */
#include "widgets/CSkinParamDropDownUserControl.h"

#include "platform/windowing/events/KeyCodes.h"
#include "widgets/ControlKeys.h"

namespace Orvel::DataModel::GUIWidgets {

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget* nextMouse,
                                                             GUI::IKeyboardTarget* nextKeyboard,
                                                             Controls::IParamControl* control)
    : GUI::CMouseTarget(nextMouse), GUI::CKeyboardTarget(nextKeyboard), mControl(control) {}

bool CSkinParamDropDownUserControl::IsResetKey(const GUI::IKeyEvent& event) {
  return event.GetKey() == GUI::KeyCodes::kCharacter && (event.GetCharacter() == 'd' || event.GetCharacter() == 'D');
}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event) {
  GUI::CMouseTarget::OnRightClick(event);
  // The reset lies inside a gesture of its own, opened and closed within the one click.
  mControl->BeginCapture();
  mControl->ResetToDefault();
  mControl->EndCapture();
}

bool CSkinParamDropDownUserControl::AcceptsKey(const GUI::IKeyEvent& event) {
  // Uses the same test as OnKeyDown, so a key that resets is always accepted.
  return IsResetKey(event) || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
  if (IsResetKey(event)) ControlKeys::ResetToDefault(*mControl);
  GUI::CKeyboardTarget::OnKeyDown(event);
}

}  // namespace Orvel::DataModel::GUIWidgets
