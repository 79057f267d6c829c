#pragma once
// Between font descriptions and platform fonts. A description of height h pixels gives a font of
// h x 0.75 points; a font of s points reads back as trunc(s x 4/3) pixels, so 12 points and
// 16 pixels convert exactly and 11 points give 14 pixels.
#include "graphics/fonts/IFontDescription.h"
#include "graphics/fonts/PlatformFont.h"

namespace Orvel::Graphics {

// Heights are kept to 0..kMaxFontHeight pixels when a font is made: larger ones come from broken
// skins, and a negative one means nothing here.
constexpr int kMaxFontHeight = 1000;
// The size of the system UI font, and of fonts whose height is 0: 13 points ("Sans" at 13 pixels),
// which reads back as height 17.
constexpr double kSystemFontSize = 13.0;

// A new platform font (count 1) for the face name, height, weight and italic flag: bold only at
// weight exactly 700 (600 and 800 stay regular); underline, width, quality and escapement are
// applied when drawing. Null when the face name is not valid UTF-8.
PlatformFont* CreateNativeFont(const IFontDescription& description);

// Through the setters, in this order: underline false, third flag false, quality 2, escapement 0,
// width 0, face "" then the font's family when it is ASCII, height from the size, italic, weight
// 700 when bold else 400. A null font leaves the description unchanged.
void FillFontDescription(const PlatformFont* font, IFontDescription& description);

}  // namespace Orvel::Graphics
