#pragma once

#include "graphics/bitmaps/CDIBBitmap.h"

namespace Orvel::Tools {

// Writes a 32-bit bitmap as a PNG file. On failure says "TOOL: cannot write PATH" on stderr and returns false.
bool WriteBitmapPng(Graphics::CDIBBitmap& bitmap, const char* path, const char* tool);

// The same for a picture without transparency: written without an alpha channel, so that readers need no mask.
bool WriteOpaqueBitmapPng(Graphics::CDIBBitmap& bitmap, const char* path, const char* tool);

}  // namespace Orvel::Tools
