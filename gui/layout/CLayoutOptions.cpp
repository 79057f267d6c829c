/*
 * Stores the layout wishes for one cell and sends the changed event only when a setter really
 * changes a value, so a parent that listens, such as a table, does not relayout for repeated
 * values.
 */
#include "gui/layout/CLayoutOptions.h"

namespace Orvel::Layout {

namespace {
// Exact comparison on purpose: a stored NaN is "different" every time, so it notifies, which the
// arrangement then ignores.
template <class T>
bool Store(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

CLayoutOptions::CLayoutOptions(const CLayoutOptions& other) : ILayoutOptions() {
  CopyValues(other);
}

// A new value field has to be added here too, or the copy that a parent keeps would lose it.
void CLayoutOptions::CopyValues(const CLayoutOptions& other) {
  mHAlign = other.mHAlign;
  mVAlign = other.mVAlign;
  mHPosition = other.mHPosition;
  mVPosition = other.mVPosition;
  mHPositionSet = other.mHPositionSet;
  mVPositionSet = other.mVPositionSet;
  mWidth = other.mWidth;
  mHeight = other.mHeight;
  mFlex = other.mFlex;
}

void CLayoutOptions::SetVAlign(Core::Align::EVAlign align) {
  if (Store(mVAlign, align)) mChanged.Notify();
}

void CLayoutOptions::SetHAlign(Core::Align::EHAlign align) {
  if (Store(mHAlign, align)) mChanged.Notify();
}

void CLayoutOptions::SetHPosition(int position) {
  // The stored default is 0, so a first call with 0 returns here and leaves mHPositionSet false; a
  // call with 5 and then one with 0 leaves it true.
  if (!Store(mHPosition, position)) return;
  mHPositionSet = true;
  mChanged.Notify();
}

void CLayoutOptions::SetVPosition(int position) {
  if (!Store(mVPosition, position)) return;
  mVPositionSet = true;
  mChanged.Notify();
}

void CLayoutOptions::SetWidth(float width) {
  if (Store(mWidth, width)) mChanged.Notify();
}

void CLayoutOptions::SetHeight(float height) {
  if (Store(mHeight, height)) mChanged.Notify();
}

void CLayoutOptions::SetFlex(float flex) {
  if (Store(mFlex, flex)) mChanged.Notify();
}

}  // namespace Orvel::Layout
