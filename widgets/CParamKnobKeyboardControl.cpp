/*
 * Turns key presses into changes of one parameter. OnKeyDown takes fine mode from Shift before
 * anything else, since the step size depends on it, then steps, resets or opens the dialog, and
 * hands the event to the base class in every case. Stepping opens a capture that OnKeyUp closes,
 * so a held key makes a single edit.
 */
#include "widgets/CParamKnobKeyboardControl.h"

#include "platform/windowing/events/KeyCodes.h"
#include "widgets/CParamKnobMouseControl.h"
#include "widgets/ControlKeys.h"

namespace Orvel::DataModel::GUIWidgets {

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* next, Controls::IParamControl* control,
                                                     GUI::CLightWidget* widget)
    : GUI::CKeyboardTarget(next), mControl(control), mWidget(widget) {}

CParamKnobKeyboardControl::~CParamKnobKeyboardControl() = default;

double CParamKnobKeyboardControl::GetStep() const {
  const int zoom = mControl->GetZoomFactor();
  // A zoom of 0 or less leaves the factor at 1 and avoids the division. Without positions and with
  // a pixel range of 60, a zoom of 10 turns a step of 1/60 into 1/600.
  const double factor = mControl->IsFine() && zoom > 0 ? 1.0 / zoom : 1.0;
  // With positions the fine mode has already multiplied them: no factor there.
  return KnobStep(mControl->GetVisibleStepsCount(), factor, mPixelRange);
}

void CParamKnobKeyboardControl::Step(double steps) {
  // Runs again for each repeat of a held key; the matching EndCapture is in OnKeyUp.
  mControl->BeginCapture();
  // The argument carries sign and repeat count: with 11 visible positions, 3 steps add 3 × 0.1.
  mControl->SetPosition(mControl->GetPosition() + steps * GetStep());
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
  mControl->SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
  const double repeat = event.GetRepeatCount();
  switch (event.GetKey()) {
    case GUI::KeyCodes::kCharacter:
      switch (event.GetCharacter()) {
        case '+':
          Step(mControl->IsReverse() ? -repeat : repeat);
          break;
        case '-':
          Step(mControl->IsReverse() ? repeat : -repeat);
          break;
        case 'D':
        case 'd':
          ControlKeys::ResetToDefault(*mControl);
          break;
        case 'E':
        case 'e':
          OpenKnobFineEditDialog(mDialog, *mControl, *mWidget, Core::C2DPoint(0, 0));
          break;
        default:
          break;
      }
      break;
    case GUI::KeyCodes::kUp:
    case GUI::KeyCodes::kRight:
      // Arrows and page keys do not look at IsReverse: up raises the position even where '+'
      // lowers it.
      Step(repeat);
      break;
    case GUI::KeyCodes::kDown:
    case GUI::KeyCodes::kLeft:
      Step(-repeat);
      break;
    case GUI::KeyCodes::kPageUp:
      Step(repeat * mControl->GetPageFactor());
      break;
    case GUI::KeyCodes::kPageDown:
      Step(-repeat * mControl->GetPageFactor());
      break;
    default:
      break;
  }
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
  mControl->SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
  // The release of a key that AcceptsKey refuses leaves a running capture open.
  if (AcceptsKey(event)) mControl->EndCapture();
  GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CParamKnobKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event) {
  // Shift moves nothing by itself but is accepted because pressing and releasing it sets fine
  // mode.
  if (event.GetKey() == GUI::KeyCodes::kShift || ControlKeys::IsStepKey(event) || ControlKeys::IsEditCharacter(event))
    return true;
  return GUI::CKeyboardTarget::AcceptsKey(event);
}

void CParamKnobKeyboardControl::OnLostFocus(const GUI::IEvent& event) {
  GUI::CKeyboardTarget::OnLostFocus(event);
}

}  // namespace Orvel::DataModel::GUIWidgets
