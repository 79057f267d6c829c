/*
 * Draws a button and turns mouse and keyboard input into its action. A press starts tracking,
 * drags switch the highlight as the pointer leaves and re-enters, the release notes whether it
 * ended inside, and the click report that follows calls Fire. Space and PerformClick reach Fire
 * without tracking. Between Unmake and the next Make the cell ignores its setters, fires nothing
 * and draws nothing.
 */
#include "gui/controls/CButtonCell.h"

#include "graphics/region/ISimple2DRegion.h"
#include "gui/controls/ControlLook.h"
#include "gui/native/CWidget.h"
#include "platform/runtime/CRuntimeClassRegistry.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;

// The qualified calls fetch the widget's own targets. For a CButton, a virtual call would reach
// its overrides, which return this very cell.
CButtonCell::CButtonCell(CWidget& owner)
    : CMouseTarget(owner.CWidget::GetMouseTarget()),
      CKeyboardTarget(owner.CWidget::GetKeyboardTarget()),
      mOwner(owner) {}

const CRuntimeClass* CButtonCell::GetViewClass() {
  return CRuntimeClassRegistry::GetInstance().FindOrMake("Button");
}

void CButtonCell::Make() {
  Unmake();
  mMade = true;
}

// Resets everything but mAction, which is not run while the cell is unmade.
void CButtonCell::Unmake() {
  mMade = false;
  mTitle.clear();
  mType = kMomentaryLight;
  mBezel = kNoBezel;
  mState = 0;
  mAllowsMixed = false;
  mTracking = false;
  mReleasedInside = false;
  mHighlighted = false;
  mShowsDefault = false;
}

void CButtonCell::SetAllowsMixedState(bool allows) {
  if (!mMade) return;
  mAllowsMixed = allows;
  // A cell in the mixed state (-1) becomes on when that state is withdrawn.
  if (!allows && mState < 0) SetState(1);
}

void CButtonCell::SetButtonType(int type) {
  if (!mMade || type == mType) return;
  mType = type;
  Repaint();
}

void CButtonCell::SetBezelStyle(int style) {
  if (!mMade || style == mBezel) return;
  mBezel = style;
  Repaint();
}

void CButtonCell::SetTitle(const char* utf8) {
  if (!mMade) return;
  const char* text = utf8 != nullptr ? utf8 : "";
  if (mTitle == text) return;
  mTitle = text;
  Repaint();
}

void CButtonCell::SetState(int state) {
  if (!mMade) return;
  // Any positive value means 1. A negative one means -1 if the mixed state is allowed and 0
  // otherwise, so mState stays within -1, 0 and 1.
  int value = state > 0 ? 1 : 0;
  if (state < 0 && mAllowsMixed) value = -1;
  if (value == mState) return;
  mState = value;
  Repaint();
}

void CButtonCell::SetAction(Core::ICommand* action) {
  if (mMade) mAction = action;
}

void CButtonCell::SetShowsDefault(bool shows) {
  if (!mMade || shows == mShowsDefault) return;
  mShowsDefault = shows;
  Repaint();
}

void CButtonCell::Repaint() {
  // Not the widget's own invalidation, which derived controls use to refresh their state.
  mOwner.CWidgetBase::InvalidateRect(C2DRectangle(C2DPoint(), mOwner.GetSize()));
}

bool CButtonCell::IsActive() const {
  return mMade && mOwner.IsEnabled();
}

bool CButtonCell::IsInside(const C2DPoint& point) const {
  return C2DRectangle(C2DPoint(), mOwner.GetSize()).Contains(point);
}

void CButtonCell::SetHighlighted(bool highlighted) {
  if (highlighted == mHighlighted) return;
  mHighlighted = highlighted;
  Repaint();
}

void CButtonCell::PerformClick() {
  if (IsActive()) Fire();
}

void CButtonCell::Fire() {
  // The state changes first, so the action sees the new one; 0 and -1 both turn to 1. The action
  // comes last because it may delete the control, and with it this cell.
  if (mType == kPushOnPushOff || mType == kSwitch) SetState(mState == 1 ? 0 : 1);
  if (mAction != nullptr) mAction->Execute();
}

void CButtonCell::OnLeftButtonDown(const IMouseEvent& event) {
  // Clears what an earlier release left, so a later click report cannot fire on its account.
  mReleasedInside = false;
  if (!IsActive()) {
    CMouseTarget::OnLeftButtonDown(event);
    return;
  }
  mTracking = true;
  SetHighlighted(true);
}

void CButtonCell::OnMouseDrag(const IMouseEvent& event) {
  if (!mTracking) {
    CMouseTarget::OnMouseDrag(event);
    return;
  }
  // Leaving the button with the mouse held drops the highlight but not the tracking, so coming
  // back restores it.
  SetHighlighted(IsInside(event.GetPosition()));
}

void CButtonCell::OnLeftButtonUp(const IMouseEvent& event) {
  if (!mTracking) {
    CMouseTarget::OnLeftButtonUp(event);
    return;
  }
  mTracking = false;
  SetHighlighted(false);
  // Fired from the click report, the dispatcher's last call for this release: a control deleted by
  // its action is not called again.
  mReleasedInside = IsActive() && IsInside(event.GetPosition());
}

void CButtonCell::OnLeftClick(const IMouseEvent& event) {
  if (!mReleasedInside) {
    CMouseTarget::OnLeftClick(event);
    return;
  }
  // Cleared before Fire, after which this cell may no longer exist.
  mReleasedInside = false;
  Fire();
}

void CButtonCell::OnLeftDoubleClick(const IMouseEvent& event) {
  // The second press of a quick pair is reported only on its release; it is a click of its own.
  if (IsActive() && IsInside(event.GetPosition())) {
    Fire();
    return;
  }
  CMouseTarget::OnLeftDoubleClick(event);
}

namespace {

bool IsPlainSpace(const IKeyEvent& event) {
  // Shift is not tested, so Shift+Space also presses the button.
  return event.GetKey() == KeyCodes::kSpace && !event.IsModifierDown(ModifierIndex::kControl) &&
         !event.IsModifierDown(ModifierIndex::kOption);
}

}  // namespace

bool CButtonCell::AcceptsKey(const IKeyEvent& event) {
  if (IsActive() && IsPlainSpace(event)) return true;
  return CKeyboardTarget::AcceptsKey(event);
}

void CButtonCell::OnKeyDown(const IKeyEvent& event) {
  if (IsActive() && IsPlainSpace(event)) {
    PerformClick();
    return;
  }
  CKeyboardTarget::OnKeyDown(event);
}

void CButtonCell::OnKeyUp(const IKeyEvent& event) {
  // The press was used in OnKeyDown, so its release is not passed on either.
  if (IsActive() && IsPlainSpace(event)) return;
  CKeyboardTarget::OnKeyUp(event);
}

void CButtonCell::OnFocus(const IEvent& event) {
  // Draw reads the owner's focus, so gaining or losing it calls for a repaint.
  Repaint();
  CKeyboardTarget::OnFocus(event);
}

void CButtonCell::OnLostFocus(const IEvent& event) {
  Repaint();
  CKeyboardTarget::OnLostFocus(event);
}

void CButtonCell::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) {
  if (!mMade) return;
  const C2DRectangle rect(C2DPoint(), mOwner.GetSize());
  ControlLook::CFaceState state;
  state.enabled = mOwner.IsEnabled();
  state.focused = mOwner.HasFocus();
  state.isDefault = mShowsDefault;
  if (mType == kSwitch) {
    state.pressed = mHighlighted;
    ControlLook::DrawCheckBox(surface, rect, mState == 1, state);
    ControlLook::DrawTitle(surface, mTitle.c_str(), ControlLook::CheckBoxTitleRect(rect), Graphics::CTextFormat::kLeft,
                           state.enabled);
    return;
  }
  // A kPushOnPushOff button looks pressed as long as its state is 1, not just while the mouse
  // holds it.
  state.pressed = mHighlighted || (mType == kPushOnPushOff && mState == 1);
  if (mBezel != kNoBezel) ControlLook::DrawPushFace(surface, rect, state);
  // Two pixels stay free on each side: a button 80 wide gives its title 76.
  ControlLook::DrawTitle(surface, mTitle.c_str(), C2DRectangle(2, 0, rect.width - 4, rect.height),
                         Graphics::CTextFormat::kHCenter, state.enabled);
  (void)clip;
}

}  // namespace Orvel::GUI
