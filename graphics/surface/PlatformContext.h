#pragma once
// A drawing context: the drawing state (transformation, clip, colours, anti-aliasing) over a
// target. A bitmap context draws into a bitmap context's pixels; a window's context into the
// window's back buffer. Reference counted; callers see an opaque handle.
#include "graphics/bitmaps/BitmapContext.h"

namespace Orvel::Graphics {

struct PlatformContext;

// New context (count 1) drawing into the bitmap, which it keeps alive; user space is the bitmap's
// pixels, top-down. Null for null, for a bitmap without pixels, or when memory runs out. Only
// 32-bit pixels are drawn directly; for the other layouts the context draws into a 32-bit stand-in
// that a bitmap surface keeps in step with the pixels (see CreateBitmapSurface).
PlatformContext* CreateBitmapDrawingContext(PlatformBitmap* bitmap);

// Accepts null.
void ReleasePlatformContext(PlatformContext* context);

// The bitmap a bitmap context draws into; null for other contexts and for null.
PlatformBitmap* GetContextBitmap(const PlatformContext* context);

}  // namespace Orvel::Graphics
