/*
 * Keeps a platform font in step with an editable description. Setters fire the change event, the
 * listener marks the font dirty, and GetNativeFont rebuilds it on the next request, so several
 * edits in a row cost one rebuild.
 */
#include "graphics/fonts/CFont.h"

#include "graphics/fonts/FontConversion.h"

namespace Orvel::Graphics {

CFont::CFont(PlatformFont* font) : mDirty(false) {
  if (font != nullptr) FillFontDescription(font, *this);
  mNativeFont = font;
  // Added only after the description is filled, so the setters called by FillFontDescription do
  // not mark the adopted font dirty.
  GetChangeEvent().AddListener(&mDirtyListener);
}

CFont::CFont(const IFontDescription& description) : CFontDescription(description), mDirty(true) {
  GetChangeEvent().AddListener(&mDirtyListener);
}

CFont::CFont(const CFont& other) : IFontDescription(), IFont(), CFontDescription(other), mDirty(true) {
  GetChangeEvent().AddListener(&mDirtyListener);
}

CFont::~CFont() {
  ReleasePlatformFont(mNativeFont);
  GetChangeEvent().RemoveAllListener(&mDirtyListener);
}

IFont* CFont::Clone() const {
  return new CFont(*this);
}

PlatformFont* CFont::GetNativeFont() const {
  if (mDirty) {
    ReleasePlatformFont(mNativeFont);
    mNativeFont = CreateNativeFont(*this);
    mDirty = false;
  }
  return mNativeFont;
}

PlatformFont* CFont::GetNativeFont() {
  return static_cast<const CFont*>(this)->GetNativeFont();
}

void CFont::SetNativeFont(PlatformFont* font) {
  ReleasePlatformFont(mNativeFont);
  mNativeFont = font;
  if (font != nullptr) {
    FillFontDescription(font, *this);
  } else {
    SetDescription(CFontDescription());
    // Fields outside the key are reset too.
    SetWidth(0);
    SetQuality(kQualityAntiAlias);
    SetUnderline(false);
    SetThirdStyleFlag(false);
  }
  // Must come last: the setters above fire the change event, and a font left dirty would be
  // replaced at the next request.
  mDirty = false;
}

PlatformFont* CFont::DetachNativeFont() {
  PlatformFont* font = GetNativeFont();
  mNativeFont = nullptr;
  mDirty = false;
  return font;
}

}  // namespace Orvel::Graphics
