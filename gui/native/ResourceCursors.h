#pragma once
// Cursor objects for skins: system cursors by kind, and cursor files (which give none here, so
// callers fall back to a default cursor).
#include "gui/cursors/CCursor.h"

namespace Orvel::GUI {

// A new cursor owned by the caller, or null when the platform has no cursor of that kind (or no
// display).
CCursor* CreateSystemCursor(int kind);
// Always null on this platform.
CCursor* CreateCursorFromFile(const char* path);

}  // namespace Orvel::GUI
