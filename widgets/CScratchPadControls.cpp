/*
 * Turns mouse and key events into position changes on three parameter controls, then passes the
 * events on to the base targets. A press stores an anchor, drags compute x and y from it, and the
 * release closes both gestures. Key steps open a gesture on their axis, and the release of an
 * accepted key closes all three. Fine mode is set from Shift before a step size is read, because
 * the size depends on it. The two classes work on the same controls but hold their own pixel
 * ranges, z switch and dialog.
 */
#include "widgets/CScratchPadControls.h"
#include "widgets/ControlKeys.h"

#include "platform/windowing/events/KeyCodes.h"
#include "widgets/CParamKnobMouseControl.h"

namespace Orvel::DataModel::GUIWidgets {

namespace {

// The fine ratio's inverse (1 without a ratio).
double ZoomInverse(const Controls::IParamControl& control) {
  const int zoom = control.GetZoomFactor();
  // A zoom factor of 10 gives 0.1; 0 or less gives 1, which also avoids a division by 0.
  return zoom > 0 ? 1.0 / zoom : 1.0;
}

// 1, or the fine ratio's inverse while the control is in fine mode.
double FineFactor(const Controls::IParamControl& control) {
  return control.IsFine() ? ZoomInverse(control) : 1.0;
}

}  // namespace

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* next, GUI::CLightWidget* widget,
                                                 Controls::IParamControl* x, Controls::IParamControl* y,
                                                 Controls::IParamControl* z)
    : GUI::CMouseTarget(next), mWidget(widget), mX(x), mY(y), mZ(z) {
  if (mWidget != nullptr) mWidget->SetTakesWheel(true);
}

CScratchPadMouseControl::~CScratchPadMouseControl() = default;

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  // A reset click completes its gestures here and leaves mDragging false, so the moves and the
  // release that follow neither shift the axes nor end a gesture twice.
  if (event.IsModifierDown(mResetModifierKey)) {
    mX->BeginCapture();
    mY->BeginCapture();
    mZ->BeginCapture();
    mX->ResetToDefault();
    mY->ResetToDefault();
    mZ->ResetToDefault();
    mX->EndCapture();
    mY->EndCapture();
    mZ->EndCapture();
  } else {
    mDragging = true;
    mStartX = mX->GetPosition();
    mStartY = mY->GetPosition();
    mAnchorPoint = mLastPoint = event.GetPosition();
    const bool shift = event.IsModifierDown(GUI::ModifierIndex::kShift);
    mX->SetFine(shift);
    mY->SetFine(shift);
    // Read back from the controls rather than taken from Shift, as the drag does, so that both
    // compare the same thing. One axis in fine mode is enough to count for both.
    mFineAtAnchor = mX->IsFine() || mY->IsFine();
    // These gestures stay open over the whole drag until OnLeftButtonUp ends them.
    mX->BeginCapture();
    mY->BeginCapture();
  }
  GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
  if (mDragging) {
    const bool shift = event.IsModifierDown(GUI::ModifierIndex::kShift);
    mX->SetFine(shift);
    mY->SetFine(shift);
    const bool fine = mX->IsFine() || mY->IsFine();
    if (fine != mFineAtAnchor) {
      // From where the pointer was and the axes are: switching fine mode never makes them jump.
      mAnchorPoint = mLastPoint;
      mStartX = mX->GetPosition();
      mStartY = mY->GetPosition();
    }
    const Core::C2DPoint point = event.GetPosition();
    const double factorX = fine ? ZoomInverse(*mX) : 1.0;
    const double factorY = fine ? ZoomInverse(*mY) : 1.0;
    // Measured from the anchor and not from the last event, so small moves don't pile up rounding.
    // With a start of 0.5, a range of 40 and the pointer 10 to the right, x becomes 0.5 + 10 / 40
    // = 0.75, or 0.525 in fine mode with a zoom factor of 10.
    if (mPixelRangeX != 0) mX->SetPosition(mStartX + (point.x - mAnchorPoint.x) * factorX / mPixelRangeX);
    // The operands are swapped against x: moving up makes point.y smaller and must raise the
    // position.
    if (mPixelRangeY != 0) mY->SetPosition(mStartY + (mAnchorPoint.y - point.y) * factorY / mPixelRangeY);
    mLastPoint = point;
    mFineAtAnchor = fine;
  }
  GUI::CMouseTarget::OnMouseDrag(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  if (mDragging) {
    mDragging = false;
    mX->EndCapture();
    mY->EndCapture();
  }
  const bool shift = event.IsModifierDown(GUI::ModifierIndex::kShift);
  mX->SetFine(shift);
  mY->SetFine(shift);
  GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
  mZ->BeginCapture();
  // Must come before the step is computed: both the visible step count and FineFactor depend on
  // the mode.
  mZ->SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
  // For a z without positions and a range of 40, a delta of 2 moves it by 2 / 40 = 0.05, and a
  // delta of -2 by -0.05.
  const double step = event.GetDelta() * KnobStep(mZ->GetVisibleStepsCount(), FineFactor(*mZ), mPixelRangeZ);
  mZ->SetPosition(mZ->GetPosition() + step);
  mZ->SetFine(false);
  mZ->EndCapture();
  GUI::CMouseTarget::OnMouseWheel(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  if (mZEnabled) OpenKnobFineEditDialog(mDialog, *mZ, *mWidget, event.GetPosition());
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  // The gestures are left open here; OnRightButtonUp ends them.
  for (Controls::IParamControl* control : {mX, mY, mZ}) {
    control->BeginCapture();
    control->ResetToDefault();
  }
  GUI::CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  mX->EndCapture();
  mY->EndCapture();
  mZ->EndCapture();
  GUI::CMouseTarget::OnRightButtonUp(event);
}

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* next, GUI::CLightWidget* widget,
                                                       Controls::IParamControl* x, Controls::IParamControl* y,
                                                       Controls::IParamControl* z)
    : GUI::CKeyboardTarget(next), mWidget(widget), mX(x), mY(y), mZ(z) {}

CScratchPadKeyboardControl::~CScratchPadKeyboardControl() = default;

// Leaves the gesture open for OnKeyUp, so a held key makes its repeated steps before the end.
// Without positions, 3 steps over a range of 40 add 3 / 40 = 0.075.
void CScratchPadKeyboardControl::Step(Controls::IParamControl& control, double pixelRange, double steps) {
  control.BeginCapture();
  // With positions the fine mode has already multiplied them: no factor there.
  const double step = KnobStep(control.GetVisibleStepsCount(), FineFactor(control), pixelRange);
  control.SetPosition(control.GetPosition() + steps * step);
}

void CScratchPadKeyboardControl::SetFine(bool fine) {
  mX->SetFine(fine);
  mY->SetFine(fine);
  mZ->SetFine(fine);
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
  SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
  const double repeat = event.GetRepeatCount();
  switch (event.GetKey()) {
    case GUI::KeyCodes::kCharacter:
      switch (event.GetCharacter()) {
        case '+':
          // A reversed z takes the opposite sign: with a repeat count of 2, '+' steps it by -2 and
          // '-' by 2.
          Step(*mZ, mPixelRangeZ, mZ->IsReverse() ? -repeat : repeat);
          break;
        case '-':
          Step(*mZ, mPixelRangeZ, mZ->IsReverse() ? repeat : -repeat);
          break;
        case 'D':
        case 'd':
          ControlKeys::ResetToDefault(*mX);
          ControlKeys::ResetToDefault(*mY);
          ControlKeys::ResetToDefault(*mZ);
          break;
        case 'E':
        case 'e':
          if (mZEnabled) {
            const Core::C2DSize size = mWidget->GetSize();
            // A key has no pointer position, so the dialog is placed from the widget's middle:
            // (50, 20) for a size of 100 by 40. It is separate from the dialog the mouse control
            // holds.
            OpenKnobFineEditDialog(mDialog, *mZ, *mWidget, Core::C2DPoint(size.width / 2, size.height / 2));
          }
          break;
        default:
          break;
      }
      break;
    case GUI::KeyCodes::kUp:
      Step(*mY, mPixelRangeY, repeat);
      break;
    case GUI::KeyCodes::kDown:
      Step(*mY, mPixelRangeY, -repeat);
      break;
    case GUI::KeyCodes::kRight:
      Step(*mX, mPixelRangeX, repeat);
      break;
    case GUI::KeyCodes::kLeft:
      Step(*mX, mPixelRangeX, -repeat);
      break;
    case GUI::KeyCodes::kPageUp:
      // A repeat count of 2 with a page factor of 5 makes 10 steps in one move.
      Step(*mY, mPixelRangeY, repeat * mY->GetPageFactor());
      break;
    case GUI::KeyCodes::kPageDown:
      Step(*mY, mPixelRangeY, -repeat * mY->GetPageFactor());
      break;
    default:
      break;
  }
  GUI::CKeyboardTarget::OnKeyDown(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
  // Whichever axis the key stepped, all three gestures end; the next step opens its own again.
  if (AcceptsKey(event)) {
    mX->EndCapture();
    mY->EndCapture();
    mZ->EndCapture();
  }
  // Outside the test above, so fine mode follows Shift on the release of a key that isn't accepted
  // too.
  SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
  GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CScratchPadKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event) {
  // The pad's own keys are claimed first; the base target decides about the rest.
  if (ControlKeys::IsStepKey(event) || ControlKeys::IsEditCharacter(event)) return true;
  return GUI::CKeyboardTarget::AcceptsKey(event);
}

void CScratchPadKeyboardControl::OnLostFocus(const GUI::IEvent& event) {
  GUI::CKeyboardTarget::OnLostFocus(event);
}

}  // namespace Orvel::DataModel::GUIWidgets
