/*
 * Converts both ways between font descriptions and platform fonts, at 0.75 points per pixel.
 * Reading back resets the fields that are not taken from the platform font to fixed values.
 */
#include "graphics/fonts/FontConversion.h"

#include <algorithm>
#include <cmath>

namespace Orvel::Graphics {

namespace {

bool IsAscii(const char* text) {
  for (; *text != '\0'; ++text) {
    // Where char is signed, a byte such as 0xC3 would be negative without the cast and pass as
    // ASCII.
    if (static_cast<unsigned char>(*text) > 0x7F) return false;
  }
  return true;
}

}  // namespace

PlatformFont* CreateNativeFont(const IFontDescription& description) {
  const int height = std::clamp(description.GetHeight(), 0, kMaxFontHeight);
  // Height 16 gives 12 points; height 0, and a negative one clamped to it, gives 13.
  const double size = height == 0 ? kSystemFontSize : height * 0.75;
  return CreatePlatformFont(description.GetFaceName(), size, description.GetWeight() == IFontDescription::kWeightBold,
                            description.IsItalic());
}

void FillFontDescription(const PlatformFont* font, IFontDescription& description) {
  if (font == nullptr) return;
  description.SetUnderline(false);
  description.SetThirdStyleFlag(false);
  description.SetQuality(IFontDescription::kQualityClearType);
  description.SetEscapement(0.0f);
  description.SetWidth(0);
  // Cleared first, so a family name that is not ASCII leaves the face name empty instead of
  // keeping the previous one.
  description.SetFaceName("");
  const Core::CCharString family = GetPlatformFontFamily(font);
  if (IsAscii(family.GetText())) description.SetFaceName(family.GetText());
  // Sizes are at most 750 points here, so the product fits an int.
  description.SetHeight(static_cast<int>(std::trunc(GetPlatformFontSize(font) * 1.3333333333333333)));
  description.SetItalic(IsPlatformFontItalic(font));
  description.SetWeight(IsPlatformFontBold(font) ? IFontDescription::kWeightBold : IFontDescription::kWeightNormal);
}

}  // namespace Orvel::Graphics
