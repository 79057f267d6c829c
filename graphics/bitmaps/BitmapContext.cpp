/*
 * Pairs a block of pixel memory with a count, a layout and, for 32 bits, a cairo surface that
 * draws into the same bytes. Both creators check the size through PixelFormat before MakeContext
 * fills in the handle. A context starts at count 1, and the release that brings the count to 0
 * tears down the surface, then owned memory, then the handle. The getters answer a null context
 * with empty values.
 */
#include "graphics/bitmaps/BitmapContext.h"

#include <cstdlib>
#include <new>

#include "graphics/bitmaps/CairoBitmapContext.h"
#include "graphics/bitmaps/PixelFormats.h"

namespace Orvel::Graphics {

namespace {

// On failure this returns null and leaves data alone, even with ownsData set, so the caller still
// has to free it.
PlatformBitmap* MakeContext(std::uint8_t* data, bool ownsData, const Core::C2DSize& size, int bitsPerPixel) {
  auto* context = new (std::nothrow) PlatformBitmap;
  if (context == nullptr) return nullptr;
  context->width = size.width;
  context->height = size.height;
  context->bitsPerPixel = bitsPerPixel;
  context->rowBytes = PixelFormat::RowBytes(bitsPerPixel, size.width);
  context->data = data;
  context->ownsData = ownsData;
  if (bitsPerPixel == 32) {
    context->surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, size.width, size.height,
                                                           static_cast<int>(context->rowBytes));
    if (cairo_surface_status(context->surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(context->surface);
      delete context;
      return nullptr;
    }
  }
  return context;
}

}  // namespace

PlatformBitmap* CreateBitmapContext(const Core::C2DSize& size, int bitsPerPixel) {
  const int format = PixelFormat::ForRequest(bitsPerPixel);
  // A 10 x 10 request for 24 bits becomes format 32 and takes 400 bytes; an unsupported depth
  // became 0 above and yields 0 bytes here.
  const std::size_t bytes = PixelFormat::ImageBytes(format, size.width, size.height);
  if (bytes == 0) return nullptr;
  // calloc: large pictures come zeroed from the system, with no pass over memory a decoder fills anyway.
  auto* data = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
  if (data == nullptr) return nullptr;
  PlatformBitmap* context = MakeContext(data, true, size, format);
  if (context == nullptr) std::free(data);
  return context;
}

PlatformBitmap* CreateBitmapContextForData(std::uint8_t* data, const Core::C2DSize& size, int bitsPerPixel) {
  // The depth is taken literally, without ForRequest, because the caller's bytes already have a
  // layout; a request for 1 bit is therefore refused.
  if (data == nullptr || PixelFormat::ImageBytes(bitsPerPixel, size.width, size.height) == 0) return nullptr;
  return MakeContext(data, false, size, bitsPerPixel);
}

PlatformBitmap* RetainBitmapContext(PlatformBitmap* context) {
  if (context != nullptr) ++context->refCount;
  return context;
}

void ReleaseBitmapContext(PlatformBitmap* context) {
  if (context == nullptr || --context->refCount > 0) return;
  if (context->surface != nullptr) {
    // Pending cairo work reaches the memory before it goes.
    cairo_surface_finish(context->surface);
    // Finishing first also cuts any other holder of the surface off from the memory, which
    // destroying alone would not do.
    cairo_surface_destroy(context->surface);
  }
  if (context->ownsData) std::free(context->data);
  delete context;
}

std::uint8_t* GetBitmapContextData(const PlatformBitmap* context) {
  return context != nullptr ? context->data : nullptr;
}

Core::C2DSize GetBitmapContextSize(const PlatformBitmap* context) {
  return context != nullptr ? Core::C2DSize(context->width, context->height) : Core::C2DSize();
}

int GetBitmapContextBitsPerPixel(const PlatformBitmap* context) {
  return context != nullptr ? context->bitsPerPixel : 0;
}

std::size_t GetBitmapContextRowBytes(const PlatformBitmap* context) {
  return context != nullptr ? context->rowBytes : 0;
}

}  // namespace Orvel::Graphics
