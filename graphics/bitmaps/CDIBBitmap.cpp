/*
 * Remembers the requested depth, so that Resize can allocate again after the bitmap has been left
 * without pixels.
 */
#include "graphics/bitmaps/CDIBBitmap.h"

namespace Orvel::Graphics {

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel)
    : CSharedBitmap(CreateBitmapContext(size, bitsPerPixel)), mBitsPerPixel(bitsPerPixel) {}

int CDIBBitmap::GetBitsPerPixel() const {
  const PlatformBitmap* context = GetPlatformBitmap();
  return context != nullptr ? GetBitmapContextBitsPerPixel(context) : mBitsPerPixel;
}

}  // namespace Orvel::Graphics
