#pragma once
// Cursor objects for skins: system cursors by kind, and cursor files.
#include "gui/cursors/CCursor.h"

namespace Orvel::GUI {

// A new cursor owned by the caller, or null when the platform has no cursor of that kind (or no
// display).
CCursor* CreateSystemCursor(int kind);
// A new cursor owned by the caller, or null (callers fall back on a default cursor) for a file
// that is no readable cursor file, or without a display.
CCursor* CreateCursorFromFile(const char* path);

}  // namespace Orvel::GUI
