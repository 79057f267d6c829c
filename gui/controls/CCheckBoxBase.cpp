/*
 * Joins a native view to the cell that draws the box and follows input. The cell holds the on/off
 * state, while this class keeps the style and the title. Setters write through to the cell, which
 * ignores changes until Create has made it, so title and state take hold only after that. A click
 * comes back from the cell through mClickCommand to OnClick.
 */
#include "gui/controls/CCheckBoxBase.h"

namespace Orvel::GUI::Widgets {

CCheckBoxBase::CCheckBoxBase()
    : mClickEvent(std::make_shared<Core::CEventProvider>()),
      mClickCommand(this, &CCheckBoxBase::OnClick),
      mCell(*this),
      mAlive(std::make_shared<bool>(true)) {
  SetSize(Core::C2DSize(18, 18));
  SetCanBecomeKeyView(true);
}

CCheckBoxBase::~CCheckBoxBase() {
  *mAlive = false;
}

bool CCheckBoxBase::Create(IWidget& parent) {
  if (!CreateNativeView(parent.GetNativeHandle(), CButtonCell::GetViewClass(), "CCheckBoxBase")) return false;
  mCell.Make();
  mCell.SetAllowsMixedState(false);
  // mPushLike is remembered apart from the cell, so a style chosen before Create reaches the cell
  // here.
  ApplyStyle();
  mCell.SetAction(&mClickCommand);
  Invalidate();
  return IsCreated();
}

void CCheckBoxBase::ApplyStyle() {
  if (mPushLike) {
    mCell.SetButtonType(CButtonCell::kPushOnPushOff);
    mCell.SetBezelStyle(CButtonCell::kRoundedBezel);
  } else {
    mCell.SetButtonType(CButtonCell::kSwitch);
  }
}

void CCheckBoxBase::SetTitle(const char* utf8) {
  mTitle = utf8 != nullptr ? utf8 : "";
  mCell.SetTitle(mTitle.GetText());
}

void CCheckBoxBase::SetPushLike(bool pushLike) {
  mPushLike = pushLike;
  ApplyStyle();
}

void CCheckBoxBase::SetChecked(bool checked) {
  mCell.SetState(checked ? 1 : 0);
}

bool CCheckBoxBase::IsChecked() const {
  return mCell.GetState() == 1;
}

void CCheckBoxBase::Enable(bool enable) {
  CWidget::Enable(enable);
  mCell.Repaint();
}

void CCheckBoxBase::OnClick() {
  // Local copies, because the handler may delete the box: after that no member may be read, mAlive
  // included.
  const std::shared_ptr<bool> alive = mAlive;
  const std::shared_ptr<Core::CEventProvider> event = mClickEvent;
  if (IButtonEventsHandler* handler = GetEventsHandler()) handler->OnClick();
  if (!*alive) return;
  event->Notify();
}

void CCheckBoxBase::OnNativeDestroy(INativeEvent& event) {
  mCell.Unmake();
  CWidget::OnNativeDestroy(event);
}

}  // namespace Orvel::GUI::Widgets
