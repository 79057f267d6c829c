/*
 * Borrows a platform font from the manager, one counted use at a time. A change of the description
 * only sets the dirty flag; the next GetNativeFont trades the old use for a new one.
 */
#include "graphics/fonts/CSharedFont.h"

namespace Orvel::Graphics {

CSharedFont::CSharedFont(CFontManager& manager) : mManager(manager) {
  GetChangeEvent().AddListener(&mDirtyListener);
}

CSharedFont::CSharedFont(CFontManager& manager, const IFontDescription& description)
    : CFontDescription(description), mManager(manager) {
  GetChangeEvent().AddListener(&mDirtyListener);
}

CSharedFont::CSharedFont(const CSharedFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), mManager(other.mManager) {
  GetChangeEvent().AddListener(&mDirtyListener);
}

CSharedFont::~CSharedFont() {
  // The flag decides, not the pointer, because the manager also counts uses of a font that is
  // null.
  if (mHoldsFont) mManager.ReleaseFont(mAcquired);
  GetChangeEvent().RemoveAllListener(&mDirtyListener);
}

IFont* CSharedFont::Clone() const {
  return new CSharedFont(*this);
}

PlatformFont* CSharedFont::GetNativeFont() const {
  if (!mDirty) return mNativeFont;
  // Given back under mAcquired, as the description already holds the new values and may name
  // another entry.
  if (mHoldsFont) mManager.ReleaseFont(mAcquired);
  mNativeFont = mManager.AcquireFont(*this);
  mHoldsFont = true;
  // Only the key counts when the use is given back.
  mAcquired.SetDescription(static_cast<const IFontDescription&>(*this));
  mDirty = false;
  return mNativeFont;
}

PlatformFont* CSharedFont::GetNativeFont() {
  return static_cast<const CSharedFont*>(this)->GetNativeFont();
}

}  // namespace Orvel::Graphics
