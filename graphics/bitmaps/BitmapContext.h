#pragma once
// A bitmap context: pixel memory in one of the layouts of PixelFormats.h, with its size and format.
// It is reference counted; the memory it made itself is freed with the last reference, memory
// handed to it from outside stays its owner's. Callers see an opaque handle.
#include <cstddef>
#include <cstdint>

#include "core/geometry/C2DSize.h"

namespace Orvel::Graphics {

struct PlatformBitmap;

// New context (count 1) over zeroed memory of its own. A request for 1 bit gives the grey format,
// 24 bits the 32-bit premultiplied one. Null for a format without a layout, a size outside
// 1..32767 per side or above 256 MiB, or when memory runs out.
PlatformBitmap* CreateBitmapContext(const Core::C2DSize& size, int bitsPerPixel);
// New context (count 1) over memory that somebody else owns and keeps alive for the context's
// lifetime; rows use the stride of the layout (8, 16, 24 or 32 bits). Null on the same limits.
PlatformBitmap* CreateBitmapContextForData(std::uint8_t* data, const Core::C2DSize& size, int bitsPerPixel);

// Both accept null.
PlatformBitmap* RetainBitmapContext(PlatformBitmap* context);
void ReleaseBitmapContext(PlatformBitmap* context);

// Null, (0, 0) and 0 for a null context.
std::uint8_t* GetBitmapContextData(const PlatformBitmap* context);
Core::C2DSize GetBitmapContextSize(const PlatformBitmap* context);
int GetBitmapContextBitsPerPixel(const PlatformBitmap* context);
std::size_t GetBitmapContextRowBytes(const PlatformBitmap* context);

}  // namespace Orvel::Graphics
