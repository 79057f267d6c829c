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

// A skin's font file joins the process's fonts (fontconfig's application fonts, which pango draws
// with) until it is unloaded. Its faces are added once, by the first load of the path; later loads only count
// one more user. False, with nothing added, for a file that is not a regular file of 1 byte to
// kMaxFontFileBytes or that holds no font.
constexpr long long kMaxFontFileBytes = 32LL << 20;
bool LoadFontFile(const char* path);
// One user of the path fewer; its faces leave with the last. Users are counted across every build of ours
// in the process, and fonts that others added (the host) are never touched. Unknown paths are ignored.
void UnloadFontFile(const char* path);
// The users of the path's faces, and how many faces of the process's set it added (0 and 0 when not loaded).
int GetFontFileUsers(const char* path);
int GetFontFileFaces(const char* path);
// Skins open at once may have at most this many distinct files among the process's fonts, counted across every build
// of ours: four skins' worth.
constexpr int kMaxLoadedFontFiles = 64;
// Whether a load of path would stay within that bound (true when the path is loaded already). limit, when not 0,
// replaces the bound (for tests).
bool HasRoomForFontFile(const char* path, int limit = 0);

}  // namespace Orvel::Graphics
