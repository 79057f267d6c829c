/*
 * Detaching drops the adapter's own reference, so the returned pointer carries none.
 */
#include "graphics/bitmaps/CBitmapAdapter.h"

namespace Orvel::Graphics {

PlatformBitmap* CBitmapAdapter::DetachPlatformBitmap() {
  PlatformBitmap* context = mHolder->DetachContext();
  ReleaseBitmapContext(context);
  return context;
}

}  // namespace Orvel::Graphics
