#pragma once
// A platform font: a face, a size and the bold and italic traits, reference counted. Callers see
// an opaque handle; drawing surfaces lay text out with it.
#include "core/string/CCharString.h"

namespace Orvel::Graphics {

struct PlatformFont;

// New font (count 1) of the family at size points, where one point is one pixel on the drawing
// surface. Null for a family that is not valid UTF-8, or a size that is not finite and positive.
// An empty family asks for the system's default face.
PlatformFont* CreatePlatformFont(const char* family, double size, bool bold, bool italic);

// Both accept null.
PlatformFont* RetainPlatformFont(PlatformFont* font);
void ReleasePlatformFont(PlatformFont* font);

// What a font was made with; "", 0 and false for null.
Core::CCharString GetPlatformFontFamily(const PlatformFont* font);
double GetPlatformFontSize(const PlatformFont* font);
bool IsPlatformFontBold(const PlatformFont* font);
bool IsPlatformFontItalic(const PlatformFont* font);

}  // namespace Orvel::Graphics
