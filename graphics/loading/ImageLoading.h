#pragma once
// Image files named by skins, decoded into premultiplied 32-bit pictures. Every file is treated as
// hostile: only regular files are read, sides are limited to 1..32767, and any failure gives null
// with the alpha flag false.
#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/images/PlatformImage.h"

namespace Orvel::Graphics {

// A 32-bit premultiplied bitmap context (count 1, the caller's) of the PNG file, or null.
// translucent tells whether some pixel is less than opaque.
PlatformBitmap* LoadPNGFile(const char* path, bool& translucent);

// Only PNG is decoded here; every other format gives null with alpha false.
PlatformImage* LoadPlatformImageFile(const char* path, bool& alpha);

// PNG files (by the ".png" extension in any case) through LoadPNGFile, others through
// LoadPlatformImageFile. Null for a null or empty path.
PlatformImage* LoadImageFile(const char* path, bool& alpha);

}  // namespace Orvel::Graphics
