#include "graphics/surface/PlatformContext.h"

#include <new>

#include "graphics/bitmaps/CairoBitmapContext.h"
#include "graphics/surface/CairoContext.h"

namespace Orvel::Graphics {

PlatformContext* CreateCairoContext(cairo_t* cairo) {
  if (cairo == nullptr || cairo_status(cairo) != CAIRO_STATUS_SUCCESS) return nullptr;
  auto* context = new (std::nothrow) PlatformContext;
  if (context == nullptr) return nullptr;
  context->cairo = cairo_reference(cairo);
  return context;
}

PlatformContext* CreateBitmapDrawingContext(PlatformBitmap* bitmap) {
  if (bitmap == nullptr || bitmap->surface == nullptr) return nullptr;
  cairo_t* cairo = cairo_create(bitmap->surface);
  PlatformContext* context = CreateCairoContext(cairo);
  cairo_destroy(cairo);
  if (context != nullptr) context->bitmap = RetainBitmapContext(bitmap);
  return context;
}

PlatformContext* RetainPlatformContext(PlatformContext* context) {
  if (context != nullptr) ++context->refCount;
  return context;
}

void ReleasePlatformContext(PlatformContext* context) {
  if (context == nullptr || --context->refCount > 0) return;
  cairo_destroy(context->cairo);
  // Drawing reaches the pixel memory before anybody reads it without cairo.
  if (context->bitmap != nullptr) cairo_surface_flush(context->bitmap->surface);
  ReleaseBitmapContext(context->bitmap);
  delete context;
}

PlatformBitmap* GetContextBitmap(const PlatformContext* context) {
  return context != nullptr ? context->bitmap : nullptr;
}

}  // namespace Orvel::Graphics
