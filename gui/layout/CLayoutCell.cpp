/*
 * Keeps one cell's size, positions and switches, and decides how far a change travels. Relayout
 * measures through UpdateSize, then either hands the work to the parent or arranges the cell in
 * place through Layout; both of these come from derived classes. Events are held back meanwhile
 * and sent afterwards only if the value really differs. While layout is disabled, Relayout just
 * leaves a dirty mark, which EnableLayout(true) picks up.
 */
#include "gui/layout/CLayoutCell.h"

#include "gui/layout/IGroupLayoutCell.h"
#include "gui/layout/ILayoutOptions.h"
#include "gui/layout/LayoutMath.h"

namespace Orvel::Layout {

CLayoutCell::CLayoutCell() {
  // Starts dirty, so that the first EnableLayout(true) runs a Relayout.
  mDirty.SetDirty();
}

void CLayoutCell::SetSize(const Core::C2DSize& size) {
  if (size == mSize) return;
  // A forced axis keeps its value: with the width forced to 80, a request for 100 x 40 on an 80 x
  // 20 cell stores 80 x 40.
  if (!mHeightForced) mSize.height = size.height;
  if (!mWidthForced) mSize.width = size.width;
  if (mWidthForced && mHeightForced) return;
  mDirty.SetDirty();
  mSizeChanged.Notify();
}

void CLayoutCell::SetPosition(const Core::C2DPoint& position) {
  UpdateSize();
  Layout(position, Core::C2DPoint(0, 0));
}

void CLayoutCell::UpdatePosition() {
  SetPosition(mRequestedPosition);
}

void CLayoutCell::SetParent(IGroupLayoutCell* parent, ILayoutOptions* options) {
  mParent = parent;
  mOptions = options;
}

void CLayoutCell::DetachFromParent() {
  if (!mParent) return;
  // Cleared before RemoveCell, because in a table the options live in the record which that call
  // erases.
  mOptions = nullptr;
  mParent->RemoveCell(this, false);
  mParent = nullptr;
}

void CLayoutCell::SetDisplay(bool display) {
  if (display == mDisplay) return;
  mDisplay = display;
  mDisplayChanged = true;
  Relayout();
}

bool CLayoutCell::IsDisplayed() const {
  return mDisplay && (!mParent || mParent->IsDisplayed());
}

void CLayoutCell::EnableLayout(bool enable) {
  mLayoutEnabled = enable;
  if (enable && mDirty.IsDirty()) Relayout();
}

void CLayoutCell::Relayout() {
  mDirty.SetDirty();
  if (!mLayoutEnabled) return;
  const bool eventsWereOn = EnableEvents(false);
  const Core::C2DSize before = mSize;
  UpdateSize();
  if (mOptions && Math::Flex(mOptions->GetFlex()) == 0.0f) {
    // An axis the parent hands out keeps what the parent gave; a flexible cell stays at its
    // natural size so that the parent stretches it again.
    Core::C2DSize size = mSize;
    if (Math::HasRatio(mOptions->GetWidth())) size.width = before.width;
    if (Math::HasRatio(mOptions->GetHeight())) size.height = before.height;
    SetSize(size);
  }
  // A parent that does not lay out yet places this cell with the rest once it does: laying out here too would
  // repeat the work at every level of a deep tree when its layout is enabled.
  if (mParent && (mDisplayChanged || mSize != before || !mParent->IsLayoutEnabled())) {
    // A parent with layout disabled only marks itself dirty here, and the work waits until it is
    // enabled.
    mParent->Relayout();
  } else {
    Layout(mRequestedPosition, mPosition);
  }
  mDisplayChanged = false;
  // Only the call that switched events off switches them on again, so a relayout nested in a quiet
  // phase stays quiet.
  if (eventsWereOn) EnableEvents(true);
}

bool CLayoutCell::EnableEvents(bool enable) {
  const bool previous = mEventsEnabled;
  // A repeated call must stop here: a second "off" would overwrite the remembered values and hide
  // a change made in between.
  if (enable == previous) return previous;
  mEventsEnabled = enable;
  mSizeChanged.SetEnabled(enable);
  mPositionChanged.SetEnabled(enable);
  if (!enable) {
    mRememberedSize = mSize;
    mRememberedPosition = mPosition;
  } else {
    // A width that goes from 50 to 70 and back while events are off sends nothing; one that ends
    // at 60 sends one event.
    if (mSize != mRememberedSize) mSizeChanged.Notify();
    if (mPosition != mRememberedPosition) mPositionChanged.Notify();
  }
  return previous;
}

void CLayoutCell::ForceSize(const Core::C2DSize& size) {
  // The flags are set even when the size already matches, so that a later SetSize leaves both axes
  // alone.
  mWidthForced = mHeightForced = true;
  if (size == mSize) return;
  mSize = size;
  OnForcedSizeChanged();
}

void CLayoutCell::ForceHeight(const Core::C2DSize& size) {
  mHeightForced = true;
  if (size.height == mSize.height) return;
  mSize.height = size.height;
  OnForcedSizeChanged();
}

void CLayoutCell::ForceWidth(const Core::C2DSize& size) {
  mWidthForced = true;
  if (size.width == mSize.width) return;
  mSize.width = size.width;
  OnForcedSizeChanged();
}

void CLayoutCell::SetOffset(const Core::C2DVector& offset) {
  if (offset == mOffset) return;
  mOffset = offset;
  Layout(mRequestedPosition, mPosition);
}

void CLayoutCell::OnForcedSizeChanged() {
  mDirty.SetDirty();
  mSizeChanged.Notify();
  if (!mLayoutEnabled) return;
  if (mParent) {
    mParent->Relayout();
  } else {
    Layout(mRequestedPosition, mPosition);
  }
}

Core::C2DPoint CLayoutCell::StorePosition(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) {
  mRequestedPosition = position;
  if (positionInParent != mPosition) {
    mPosition = positionInParent;
    mPositionChanged.Notify();
  }
  Core::C2DPoint origin = position;
  origin += mOffset;
  return origin;
}

}  // namespace Orvel::Layout
