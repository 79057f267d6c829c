/*
 * Turns mouse input on a knob into parameter changes, and holds two helpers, KnobStep and
 * OpenKnobFineEditDialog, that the keyboard control uses too. A left press stores an anchor point
 * and a start position, each drag event computes the position from them, and the release ends the
 * capture and the pushed look. A wheel event is a complete edit of its own, while the right button
 * resets the value. Each handler ends by calling the base class.
 */
#include "widgets/CParamKnobMouseControl.h"

#include "platform/windowing/events/KeyCodes.h"
#include "widgets/FineEditDialogSupport.h"

namespace Orvel::DataModel::GUIWidgets {

bool OpenKnobFineEditDialog(std::unique_ptr<CGUISysParamFineEditDialog>& slot, Controls::IParamControl& control,
                            GUI::CLightWidget& widget, const Core::C2DPoint& point) {
  // The earlier dialog is destroyed before its successor is built, so two dialogs from one slot
  // never exist together.
  slot.reset();
  const GUI::WindowSystem::WindowHandle owner = widget.GetOwnerWindow();
  slot = std::make_unique<CGUISysParamFineEditDialog>(control);
  slot->Show(false);
  if (!slot->CreateWithParent(owner)) return false;
  Core::C2DPoint screen = point;
  // The point arrives in the widget's coordinates, but the frame is placed in screen coordinates.
  widget.ClientToScreen(screen);
  FineEditDialogSupport::PlaceFrameAt(*slot, screen);
  slot->BringToFront();
  slot->Show(true);
  return true;
}

// With positions, a step is the gap between neighbours and the factor is ignored: 11 positions
// give 1/10. Without them it is the factor over the pixel range, or 0 for a zero range.
double KnobStep(double visibleSteps, double factor, double pixelRange) {
  if (visibleSteps > 0) {
    // One position would divide by zero: a knob that cannot move takes no step.
    return visibleSteps > 1 ? 1.0 / (visibleSteps - 1.0) : 0.0;
  }
  return pixelRange != 0 ? factor / pixelRange : 0.0;
}

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* next, GUI::CLightWidget* widget,
                                               Controls::IParamControl* control, CPushableWidgetState* state)
    : GUI::CMouseTarget(next), mWidget(widget), mControl(control), mState(state) {
  if (mWidget != nullptr) mWidget->SetTakesWheel(true);
}

CParamKnobMouseControl::~CParamKnobMouseControl() = default;

double CParamKnobMouseControl::FineFactor() const {
  const int zoom = mControl->GetZoomFactor();
  return mControl->IsFine() && zoom > 0 ? 1.0 / zoom : 1.0;
}

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  mControl->SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
  // With the reset modifier the press is a whole edit by itself; it does not set mDragging, so it
  // starts no drag.
  if (event.IsModifierDown(mResetModifierKey)) {
    mControl->BeginCapture();
    mControl->ResetToDefault();
    mControl->EndCapture();
  } else {
    mDragging = true;
    mStartPosition = mControl->GetPosition();
    mAnchorPoint = mLastPoint = event.GetPosition();
    mFineAtAnchor = mControl->IsFine();
    mControl->BeginCapture();
    if (!mState->IsPushed()) mState->SetPushed(true);
  }
  GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
  if (mDragging) {
    mControl->SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
    const bool fine = mControl->IsFine();
    if (fine != mFineAtAnchor) {
      // From where the pointer was and the knob is: switching fine mode never makes it jump.
      mAnchorPoint = mLastPoint;
      mStartPosition = mControl->GetPosition();
    }
    const Core::C2DPoint point = event.GetPosition();
    // Moving right or up counts as positive; y grows downwards, so its subtraction is turned
    // round.
    const double distance = mHorizontal ? point.x - mAnchorPoint.x : mAnchorPoint.y - point.y;
    // Computed from the whole distance since the anchor, so any rounding in the control does not
    // add up over the drag. With a range of 60, 30 pixels add 0.5, or 0.05 in fine mode at zoom
    // 10.
    if (mPixelRange != 0) mControl->SetPosition(mStartPosition + FineFactor() * distance / mPixelRange);
    // Kept for the next switch of fine mode, which must re-anchor at the last point measured with
    // the old factor.
    mLastPoint = point;
    mFineAtAnchor = fine;
  }
  GUI::CMouseTarget::OnMouseDrag(event);
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  mControl->SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
  mDragging = false;
  mControl->EndCapture();
  if (mState->IsPushed()) mState->SetPushed(false);
  GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
  // Must precede the step below, because FineFactor reads the mode set here.
  mControl->SetFine(event.IsModifierDown(GUI::ModifierIndex::kShift));
  const double delta = event.GetDelta();
  const double step = delta * KnobStep(mControl->GetVisibleStepsCount(), FineFactor(), mPixelRange);
  mControl->BeginCapture();
  mControl->SetPosition(mControl->GetPosition() + step);
  mControl->EndCapture();
  // A wheel turn has no release to end fine mode, so it is switched off once the step is applied.
  mControl->SetFine(false);
  GUI::CMouseTarget::OnMouseWheel(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  OpenKnobFineEditDialog(mDialog, *mControl, *mWidget, event.GetPosition());
  GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  // The capture stays open until OnRightButtonUp, so the reset belongs to one press and release.
  mControl->BeginCapture();
  mControl->ResetToDefault();
  GUI::CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  mControl->EndCapture();
  GUI::CMouseTarget::OnRightButtonUp(event);
}

}  // namespace Orvel::DataModel::GUIWidgets
