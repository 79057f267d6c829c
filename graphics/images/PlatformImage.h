#pragma once
// A platform image: an immutable, reference-counted picture that drawing surfaces can paint.
// Callers see an opaque handle.
#include "core/geometry/C2DSize.h"
#include "graphics/bitmaps/BitmapContext.h"

namespace Orvel::Graphics {

struct PlatformImage;

// Called once when the last use of an image made over shared pixel memory ends.
using ImageReleaseCallback = void (*)(void* info);

// An image over the context's pixels. The 32-bit layout is shared: the image shows later drawing
// into the context, sharesMemory becomes true and release(info) runs when the image is finally
// destroyed. The other layouts give an opaque 32-bit copy (sharesMemory false, release never
// runs). Null for a null context or when memory runs out.
PlatformImage* CreatePlatformImage(PlatformBitmap* context, ImageReleaseCallback release, void* info,
                                   bool& sharesMemory);
// The same, taking over the caller's reference to the context: the image keeps the context alive
// as long as it shares its memory; a copy releases it at once.
PlatformImage* CreateImageFromContext(PlatformBitmap* context);

// Accepts null.
void ReleasePlatformImage(PlatformImage* image);
// Notes that every pixel of the image is opaque (a loaded picture without a translucent pixel, whose pixels
// nobody draws into): painted one to one at full alpha it is then copied instead of blended. Accepts null.
void MarkPlatformImageOpaque(PlatformImage* image);
bool IsPlatformImageOpaque(const PlatformImage* image);
// (0, 0) and 0 for a null image.
Core::C2DSize GetPlatformImageSize(const PlatformImage* image);
int GetPlatformImageBitsPerPixel(const PlatformImage* image);

}  // namespace Orvel::Graphics
