#pragma once
// The fonts used when a skin names none, and the font-file hooks of the skin's LOAD_FONT element.
#include "graphics/fonts/IFont.h"

namespace Orvel::Graphics {

// "Sans" at kSystemFontSize points, made once; every call adds a reference the caller releases.
PlatformFont* GetSystemUIFont();
// A shared font of the font manager described from the system UI font (face "Sans", height 17,
// quality 2); its platform font is acquired once and kept for the process lifetime. Not owned by
// the caller.
IFont& GetDefaultSharedFont();
// The same object as its description.
IFontDescription& GetDefaultFont();

// Private font files are not registered on this platform: false, and the skin logs it.
bool LoadFontFile(const char* path);
void UnloadFontFile(const char* path);

}  // namespace Orvel::Graphics
