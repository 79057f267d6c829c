#pragma once
// Cursor objects for skins: system cursors by kind, and cursor files.
#include <cstdint>

#include "gui/cursors/CCursor.h"

namespace Orvel::GUI {

// A new cursor owned by the caller, or null when the platform has no cursor of that kind (or no
// display).
CCursor* CreateSystemCursor(int kind);
// A new cursor owned by the caller, or null (callers fall back on a default cursor) for a file
// that is no readable cursor file, or without a display.
// maxDecodedBytes bounds what the file may decode; decodedBytes, when given, gets what a readable file within its
// own bounds would decode, else 0.
CCursor* CreateCursorFromFile(const char* path, std::uint64_t maxDecodedBytes = UINT64_MAX,
                              std::uint64_t* decodedBytes = nullptr);

}  // namespace Orvel::GUI
