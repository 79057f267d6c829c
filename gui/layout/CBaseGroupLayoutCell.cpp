/*
 * Stores the settings a group and a table share and turns each real change into a relayout;
 * setting the value already held does nothing. UpdateSize is the other half: it has the subclass
 * measure the content, then picks the content or the fixed extent for each axis.
 */
#include "gui/layout/CBaseGroupLayoutCell.h"

namespace Orvel::Layout {

CBaseGroupLayoutCell::CBaseGroupLayoutCell(int hMargin, int vMargin)
    : mRelayoutCommand(this, &CBaseGroupLayoutCell::Relayout), mMargins(hMargin, vMargin) {}

void CBaseGroupLayoutCell::SetInternalAlign(const InternalAlign& align) {
  // Both are compared at once, so changing the two alignments together costs one relayout.
  if (align.first == mHAlign && align.second == mVAlign) return;
  mHAlign = align.first;
  mVAlign = align.second;
  Relayout();
}

void CBaseGroupLayoutCell::SetInternalHAlign(Core::Align::EHAlign align) {
  if (align == mHAlign) return;
  mHAlign = align;
  Relayout();
}

void CBaseGroupLayoutCell::SetInternalVAlign(Core::Align::EVAlign align) {
  if (align == mVAlign) return;
  mVAlign = align;
  Relayout();
}

void CBaseGroupLayoutCell::SetAutoWidth(bool automatic) {
  if (automatic == mAutoWidth) return;
  mAutoWidth = automatic;
  Relayout();
}

void CBaseGroupLayoutCell::SetAutoSize(bool automatic) {
  // Returns early only if both axes already agree.
  if (automatic == mAutoWidth && automatic == mAutoHeight) return;
  mAutoWidth = mAutoHeight = automatic;
  Relayout();
}

void CBaseGroupLayoutCell::SetAutoHeight(bool automatic) {
  if (automatic == mAutoHeight) return;
  mAutoHeight = automatic;
  Relayout();
}

void CBaseGroupLayoutCell::SetFixedSize(const Core::C2DSize& size) {
  if (size == mFixedSize) return;
  mFixedSize = size;
  Relayout();
}

void CBaseGroupLayoutCell::SetHMargin(int margin) {
  if (margin == mMargins.width) return;
  mMargins.width = margin;
  Relayout();
}

void CBaseGroupLayoutCell::SetVMargin(int margin) {
  if (margin == mMargins.height) return;
  mMargins.height = margin;
  Relayout();
}

void CBaseGroupLayoutCell::UpdateSize() {
  if (!mDirty.IsDirty()) return;
  ComputeContentSize(true);
  Core::C2DSize size = mContentSize;
  // With content 120x40, a fixed size of 200x30 and only the height automatic, the cell becomes
  // 200x40.
  if (!mAutoWidth) size.width = mFixedSize.width;
  if (!mAutoHeight) size.height = mFixedSize.height;
  SetSize(size);
  // Cleared last, so a second call returns at once until something marks the cell dirty again.
  mDirty.Clear();
}

}  // namespace Orvel::Layout
