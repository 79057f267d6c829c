/*
 * Stores the nine font fields, tells listeners about real changes, and defines the equality and
 * the hash by which descriptions are matched. The same equality decides whether SetDescription
 * copies anything. The hash covers only the face name, which the equality also compares, so equal
 * keys hash alike.
 */
#include "graphics/fonts/CFontDescription.h"

#include <cmath>
#include <cstring>

namespace Orvel::Graphics {

namespace {

bool SameEscapement(float a, float b) {
  // Ordered comparisons with a NaN are false, so without this line a NaN would equal every number
  // and the relation would not be transitive.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return !(a < b) && !(a > b);
}

const char* Text(const char* name) {
  return name != nullptr ? name : "";
}

}  // namespace

bool IsSameFontKey(const IFontDescription& a, const IFontDescription& b) {
  return std::strcmp(Text(a.GetFaceName()), Text(b.GetFaceName())) == 0 && a.GetHeight() == b.GetHeight() &&
         a.GetWeight() == b.GetWeight() && a.IsItalic() == b.IsItalic() &&
         SameEscapement(a.GetEscapement(), b.GetEscapement());
}

unsigned long long HashFontDescription(const IFontDescription& description) {
  unsigned long long h = 0;
  // "AB" gives 5 * 65 + 66 = 391. Descriptions that differ only in height or weight share a hash
  // and are told apart by IsSameFontKey.
  for (const char* p = Text(description.GetFaceName()); *p != '\0'; ++p) {
    // Sign-extended, as the byte is read as a signed 8-bit value.
    h = 5 * h + static_cast<unsigned long long>(static_cast<long long>(static_cast<signed char>(*p)));
  }
  return h;
}

// mChanged is not copied: listeners registered on the source do not hear of changes to the copy.
CFontDescription::CFontDescription(const CFontDescription& other)
    : IFontDescription(),
      mFaceName(other.mFaceName),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mQuality(other.mQuality),
      mWeight(other.mWeight),
      mItalic(other.mItalic),
      mUnderline(other.mUnderline),
      mThirdStyleFlag(other.mThirdStyleFlag),
      mEscapement(other.mEscapement) {}

CFontDescription::CFontDescription(const IFontDescription& source) {
  SetDescription(source);
}

void CFontDescription::SetFaceName(const char* name) {
  if (mFaceName == Text(name)) return;
  mFaceName = Text(name);
  NotifyChanged();
}

// The value is stored before the event fires, so a listener already reads the new one.
#define ORVEL_FONT_SETTER(Name, field, Type) \
  void CFontDescription::Name(Type value) {  \
    if (field == value) return;              \
    field = value;                           \
    NotifyChanged();                         \
  }

ORVEL_FONT_SETTER(SetWidth, mWidth, int)
ORVEL_FONT_SETTER(SetHeight, mHeight, int)
ORVEL_FONT_SETTER(SetQuality, mQuality, int)
ORVEL_FONT_SETTER(SetWeight, mWeight, int)
ORVEL_FONT_SETTER(SetItalic, mItalic, bool)
ORVEL_FONT_SETTER(SetUnderline, mUnderline, bool)
ORVEL_FONT_SETTER(SetThirdStyleFlag, mThirdStyleFlag, bool)

#undef ORVEL_FONT_SETTER

void CFontDescription::SetEscapement(float degrees) {
  if (!(degrees < mEscapement) && !(degrees > mEscapement)) return;
  mEscapement = degrees;
  NotifyChanged();
}

void CFontDescription::SetDescription(const IFontDescription& source) {
  if (IsSameFontKey(*this, source)) return;
  // The fields are written directly, not through the setters, so listeners are called once and see
  // all of them updated.
  mEscapement = source.GetEscapement();
  mFaceName = Text(source.GetFaceName());
  mHeight = source.GetHeight();
  mItalic = source.IsItalic();
  mQuality = source.GetQuality();
  mThirdStyleFlag = source.GetThirdStyleFlag();
  mUnderline = source.IsUnderline();
  mWeight = source.GetWeight();
  mWidth = source.GetWidth();
  NotifyChanged();
}

void CFontDescription::SetDescription(const CFontDescription& source) {
  // The cast picks the interface overload; without it this method would call itself forever.
  SetDescription(static_cast<const IFontDescription&>(source));
}

}  // namespace Orvel::Graphics
