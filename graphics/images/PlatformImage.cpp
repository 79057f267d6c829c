/*
 * Makes cairo image surfaces from bitmap contexts and answers questions about them. A 32-bit
 * context is wrapped in place, with its release callback attached to the surface; the other
 * layouts are converted into memory that cairo owns. Either way the surface pointer itself is the
 * handle, so cairo's reference count is the image's count.
 */
#include "graphics/images/PlatformImage.h"

#include "graphics/bitmaps/CairoBitmapContext.h"
#include "graphics/bitmaps/TDIBPixelAccess.h"
#include "graphics/images/CairoImage.h"

namespace Orvel::Graphics {

namespace {

// Cairo tells user data slots apart by the key's address, not its content, so these must stay two
// separate objects.
const cairo_user_data_key_t kReleaseKey{};
const cairo_user_data_key_t kOpaqueKey{};

// Cairo reports a failed creation through an error surface, not a null pointer; this turns it into
// null so callers need one test.
cairo_surface_t* CheckedSurface(cairo_surface_t* surface) {
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_destroy(surface);
  return nullptr;
}

// On null the release callback has not run and never will, so the caller still owns whatever info
// stands for.
cairo_surface_t* ShareMemory(PlatformBitmap* context, ImageReleaseCallback release, void* info) {
  cairo_surface_t* surface = CheckedSurface(cairo_image_surface_create_for_data(
      context->data, CAIRO_FORMAT_ARGB32, context->width, context->height, static_cast<int>(context->rowBytes)));
  if (surface == nullptr) return nullptr;
  // Cairo calls release(info) when the surface is destroyed, which is after its last reference
  // goes, including those held by cairo itself.
  if (cairo_surface_set_user_data(surface, &kReleaseKey, info, release) != CAIRO_STATUS_SUCCESS) {
    // No callback was installed, so nothing is released on its behalf.
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

template <class Format>
void CopyRows(const PlatformBitmap* context, std::uint8_t* target, int targetStride) {
  const TDIBPixelAccess<Format> source(context->data, context->width, context->height, context->rowBytes);
  for (int y = 0; y < context->height; ++y) {
    std::uint8_t* row = target + static_cast<std::size_t>(y) * static_cast<std::size_t>(targetStride);
    for (int x = 0; x < context->width; ++x) {
      // The low byte of the value is red and goes to byte 2: 0xFF8040 is written as FF, 80, 40,
      // FF, which a little-endian machine reads as ARGB 0xFF4080FF. With alpha at 255,
      // premultiplied and plain colours are the same.
      const std::uint32_t rgb = source.GetPixel({x, y});
      row[4 * x] = static_cast<std::uint8_t>(rgb >> 16);
      row[4 * x + 1] = static_cast<std::uint8_t>(rgb >> 8);
      row[4 * x + 2] = static_cast<std::uint8_t>(rgb);
      row[4 * x + 3] = 0xFF;
    }
  }
}

// cairo has no grey, 5-5-5 or packed 24-bit layout: those become an opaque ARGB32 copy.
cairo_surface_t* CopyPixels(const PlatformBitmap* context) {
  cairo_surface_t* surface =
      CheckedSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, context->width, context->height));
  if (surface == nullptr) return nullptr;
  // Cairo requires a flush before its pixels are touched directly, and the mark_dirty below
  // afterwards, so that it does not go on using stale cached content.
  cairo_surface_flush(surface);
  std::uint8_t* target = cairo_image_surface_get_data(surface);
  // Cairo chooses this stride, so it is kept apart from the context's rowBytes.
  const int stride = cairo_image_surface_get_stride(surface);
  switch (context->bitsPerPixel) {
    case 8:
      CopyRows<CDIB8MonoIterator>(context, target, stride);
      break;
    case 16:
      CopyRows<CDIB16BGRIterator>(context, target, stride);
      break;
    case 24:
      CopyRows<CDIB24BGRIterator>(context, target, stride);
      break;
    default:
      break;
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

void ReleaseContextCallback(void* context) {
  ReleaseBitmapContext(static_cast<PlatformBitmap*>(context));
}

}  // namespace

PlatformImage* CreatePlatformImage(PlatformBitmap* context, ImageReleaseCallback release, void* info,
                                   bool& sharesMemory) {
  sharesMemory = false;
  if (context == nullptr || context->data == nullptr) return nullptr;
  if (context->bitsPerPixel == 32) {
    cairo_surface_t* surface = ShareMemory(context, release, info);
    // True exactly when the callback is installed; callers rely on this to know who releases the
    // context.
    sharesMemory = surface != nullptr;
    return FromCairoSurface(surface);
  }
  return FromCairoSurface(CopyPixels(context));
}

PlatformImage* CreateImageFromContext(PlatformBitmap* context) {
  bool shares = false;
  PlatformImage* image = CreatePlatformImage(context, &ReleaseContextCallback, context, shares);
  // Covers both a finished copy and a failure. When memory is shared, the surface's callback holds
  // this reference instead, and releasing here would free pixels still in use.
  if (!shares) ReleaseBitmapContext(context);
  return image;
}

void ReleasePlatformImage(PlatformImage* image) {
  if (image != nullptr) cairo_surface_destroy(ToCairoSurface(image));
}

void MarkPlatformImageOpaque(PlatformImage* image) {
  // The key's own address is the mark: there is nothing to free.
  if (image != nullptr)
    cairo_surface_set_user_data(ToCairoSurface(image), &kOpaqueKey, const_cast<cairo_user_data_key_t*>(&kOpaqueKey),
                                nullptr);
}

bool IsPlatformImageOpaque(const PlatformImage* image) {
  // The mark is a non-null pointer, so a null answer means it was never set.
  return image != nullptr && cairo_surface_get_user_data(ToCairoSurface(image), &kOpaqueKey) != nullptr;
}

Core::C2DSize GetPlatformImageSize(const PlatformImage* image) {
  if (image == nullptr) return {};
  cairo_surface_t* surface = ToCairoSurface(image);
  return {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
}

int GetPlatformImageBitsPerPixel(const PlatformImage* image) {
  if (image == nullptr) return 0;
  // Counts storage bits per pixel, so RGB24 gives 32. An image copied from an 8-bit context also
  // reports 32, since the copy is ARGB32.
  switch (cairo_image_surface_get_format(ToCairoSurface(image))) {
    case CAIRO_FORMAT_A1:
      return 1;
    case CAIRO_FORMAT_A8:
      return 8;
    case CAIRO_FORMAT_RGB16_565:
      return 16;
    case CAIRO_FORMAT_ARGB32:
    case CAIRO_FORMAT_RGB24:
    case CAIRO_FORMAT_RGB30:
      return 32;
    default:
      return 0;
  }
}

}  // namespace Orvel::Graphics
