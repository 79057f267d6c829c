/*
 * Ties one context reference to the holder's own count of users.
 */
#include "graphics/bitmaps/CPlatformBitmapHolder.h"

namespace Orvel::Graphics {

CPlatformBitmapHolder::~CPlatformBitmapHolder() {
  ReleaseBitmapContext(mContext);
}

PlatformBitmap* CPlatformBitmapHolder::DetachContext() {
  PlatformBitmap* context = mContext;
  // Cleared so that the destructor does not release the reference just handed out.
  mContext = nullptr;
  return context;
}

void CPlatformBitmapHolder::Release() {
  if (--mCount == 0) delete this;
}

void CPlatformBitmapHolder::ReleaseFromImage(void* info) {
  static_cast<CPlatformBitmapHolder*>(info)->Release();
}

}  // namespace Orvel::Graphics
