/*
 * Makes, counts and frees the cairo drawing contexts that surfaces draw through. A context for a
 * bitmap draws straight into the bitmap's cairo surface, or into a 32-bit shadow image when the
 * bitmap has none, and it holds a reference on the bitmap until its own count falls to zero.
 */
#include "graphics/surface/PlatformContext.h"

#include <new>

#include "graphics/bitmaps/CairoBitmapContext.h"
#include "graphics/bitmaps/PixelFormats.h"
#include "graphics/surface/CairoContext.h"

namespace Orvel::Graphics {

PlatformContext* CreateCairoContext(cairo_t* cairo) {
  if (cairo == nullptr || cairo_status(cairo) != CAIRO_STATUS_SUCCESS) return nullptr;
  auto* context = new (std::nothrow) PlatformContext;
  if (context == nullptr) return nullptr;
  // The context takes a reference of its own, so the caller still has to drop the one it came
  // with.
  context->cairo = cairo_reference(cairo);
  return context;
}

PlatformContext* CreateBitmapDrawingContext(PlatformBitmap* bitmap) {
  if (bitmap == nullptr || bitmap->data == nullptr) return nullptr;
  cairo_surface_t* shadow = nullptr;
  if (bitmap->surface == nullptr) {
    // The stand-in takes 4 bytes a pixel; it obeys the same memory limit as the bitmaps.
    if (PixelFormat::ImageBytes(32, bitmap->width, bitmap->height) == 0) return nullptr;
    shadow = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap->width, bitmap->height);
    if (cairo_surface_status(shadow) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(shadow);
      return nullptr;
    }
  }
  // cairo_create reports failure through the status of a non-null object, which CreateCairoContext
  // rejects; the local reference is dropped either way.
  cairo_t* cairo = cairo_create(shadow != nullptr ? shadow : bitmap->surface);
  PlatformContext* context = CreateCairoContext(cairo);
  cairo_destroy(cairo);
  if (context == nullptr) {
    cairo_surface_destroy(shadow);
    return nullptr;
  }
  context->bitmap = RetainBitmapContext(bitmap);
  context->shadow = shadow;
  context->unclipped = true;
  return context;
}

void ReleasePlatformContext(PlatformContext* context) {
  if (context == nullptr || --context->refCount > 0) return;
  // The bitmap is released after this, because the cairo context and the flush still use its
  // surface.
  cairo_destroy(context->cairo);
  // Drawing reaches the pixel memory before anybody reads it without cairo.
  if (context->bitmap != nullptr && context->bitmap->surface != nullptr) cairo_surface_flush(context->bitmap->surface);
  cairo_surface_destroy(context->shadow);
  ReleaseBitmapContext(context->bitmap);
  delete context;
}

PlatformBitmap* GetContextBitmap(const PlatformContext* context) {
  return context != nullptr ? context->bitmap : nullptr;
}

}  // namespace Orvel::Graphics
