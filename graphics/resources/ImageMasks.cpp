/*
 * Derives masks and masked pictures by working on bitmap rows directly. Each bitmap is checked
 * with HasPixels before its bytes are touched, and rows are stepped by their real byte length,
 * which may exceed the width. CreateAlphaMaskBitmap copies alpha straight from memory when it can
 * and otherwise draws the picture first; ComposeImageWithMask renders picture and mask to 32-bit
 * bitmaps and joins them through ApplyAlphaMask.
 */
#include "graphics/resources/ImageMasks.h"

#include <memory>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/images/CImage.h"
#include "graphics/images/CairoImage.h"
#include "graphics/surface/IDrawSurface.h"

namespace Orvel::Graphics {

namespace {

bool HasPixels(const IBitmap& bitmap, int bitsPerPixel) {
  return bitmap.GetPlatformBitmap() != nullptr && bitmap.GetBits() != nullptr &&
         GetBitmapContextBitsPerPixel(bitmap.GetPlatformBitmap()) == bitsPerPixel;
}

std::size_t RowBytes(const IBitmap& bitmap) {
  return GetBitmapContextRowBytes(bitmap.GetPlatformBitmap());
}

}  // namespace

// A bitmap that gives no surface is left undrawn, and the caller is not told.
void RenderImage(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& destination) {
  const std::unique_ptr<IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  if (surface != nullptr) surface->DrawImage(image, {0, 0}, destination, image.GetSize());
}

namespace {

// The alpha bytes of a picture held as premultiplied ARGB32 in memory (every decoded PNG): drawing it over
// transparent black would give the very same bytes. Null for pictures held otherwise.
ISharedBitmap* AlphaMaskOfMemoryImage(const IImage& image, const Core::C2DSize& size) {
  cairo_surface_t* surface = ToCairoSurface(image.GetPlatformImage());
  // The size must match as well, because the loops below run over size and would otherwise read
  // past the surface's rows.
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 ||
      cairo_image_surface_get_width(surface) != size.width || cairo_image_surface_get_height(surface) != size.height)
    return nullptr;
  // cairo requires a flush before the pixels are read directly, so that pending drawing reaches
  // memory.
  cairo_surface_flush(surface);
  const std::uint8_t* source = cairo_image_surface_get_data(surface);
  if (source == nullptr) return nullptr;
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  auto mask = std::make_unique<CDIBBitmap>(size, 1);
  if (!HasPixels(*mask, 8)) return nullptr;
  std::uint8_t* target = mask->GetBits();
  for (int y = 0; y < size.height; ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(source + static_cast<std::size_t>(y) * stride);
    std::uint8_t* to = target + static_cast<std::size_t>(y) * RowBytes(*mask);
    // ARGB32 is a native-endian 32-bit value with alpha on top, so the shift works in either byte
    // order: 0x80402010 gives 0x80.
    for (int x = 0; x < size.width; ++x) to[x] = static_cast<std::uint8_t>(from[x] >> 24);
  }
  return mask.release();
}

}  // namespace

ISharedBitmap* CreateAlphaMaskBitmap(const IImage& image) {
  const Core::C2DSize size = image.GetSize();
  if (ISharedBitmap* mask = AlphaMaskOfMemoryImage(image, size)) return mask;
  CDIBBitmap colours(size, 32);
  if (!HasPixels(colours, 32)) return nullptr;
  // Alpha left from earlier contents would mix into the levels read back below.
  colours.Clear();
  {
    // The inner block destroys the surface before the bitmap's bytes are read.
    const std::unique_ptr<IAdaptedDrawSurface> surface(colours.CreateSurface());
    if (surface == nullptr) return nullptr;
    surface->DrawImageWithAlpha(image, {0, 0}, {0, 0}, size, 255);
  }
  auto mask = std::make_unique<CDIBBitmap>(size, 1);
  if (!HasPixels(*mask, 8)) return nullptr;
  // The grey level is the alpha byte: an opaque grey of that level drawn into the grey bitmap.
  const std::uint8_t* source = colours.GetBits();
  std::uint8_t* target = mask->GetBits();
  for (int y = 0; y < size.height; ++y) {
    const std::uint8_t* from = source + static_cast<std::size_t>(y) * RowBytes(colours);
    std::uint8_t* to = target + static_cast<std::size_t>(y) * RowBytes(*mask);
    // Alpha is the last of a pixel's four bytes: for x = 2 it is from[11].
    for (int x = 0; x < size.width; ++x) to[x] = from[4 * x + 3];
  }
  return mask.release();
}

ISharedBitmap* ApplyAlphaMask(const IBitmap& bitmap, const IBitmap& mask) {
  if (!HasPixels(bitmap, 32)) return nullptr;
  const Core::C2DSize size = bitmap.GetSize();
  auto result = std::make_unique<CDIBBitmap>(size, 32);
  if (!HasPixels(*result, 32)) return nullptr;
  // An unusable mask is treated as one of size 0 by 0, so every level is 0 and the result is fully
  // transparent rather than null.
  const bool maskUsable = HasPixels(mask, 32);
  const Core::C2DSize maskSize = maskUsable ? mask.GetSize() : Core::C2DSize{0, 0};
  for (int y = 0; y < size.height; ++y) {
    const std::uint8_t* from = bitmap.GetBits() + static_cast<std::size_t>(y) * RowBytes(bitmap);
    std::uint8_t* to = result->GetBits() + static_cast<std::size_t>(y) * RowBytes(*result);
    const std::uint8_t* maskRow =
        y < maskSize.height ? mask.GetBits() + static_cast<std::size_t>(y) * RowBytes(mask) : nullptr;
    for (int x = 0; x < size.width; ++x) {
      unsigned level = 0;
      if (maskRow != nullptr && x < maskSize.width) {
        const std::uint8_t* m = maskRow + 4 * x;
        // The weights 1, 2, 1 add up to 4, so the shift keeps the level within 0..255: white gives
        // 1020 >> 2 = 255, pure red 255 >> 2 = 63.
        level = (static_cast<unsigned>(m[2]) + 2u * m[1] + m[0]) >> 2;
      }
      // Leaves premultiplied colours, never above the alpha: 200 at level 128 becomes 25600 / 255
      // = 100, rounded down.
      for (int c = 0; c < 3; ++c) to[4 * x + c] = static_cast<std::uint8_t>(from[4 * x + c] * level / 255u);
      to[4 * x + 3] = static_cast<std::uint8_t>(level);
    }
  }
  return result.release();
}

ISharedImage* ComposeImageWithMask(const IImage& image, const IImage& mask) {
  const Core::C2DSize size = image.GetSize();
  CDIBBitmap colours(size, 32);
  // Takes the picture's size, not the mask's: the mask is drawn unscaled from the top-left corner,
  // and what sticks out is cut off.
  CDIBBitmap levels(size, 32);
  if (!HasPixels(colours, 32) || !HasPixels(levels, 32)) return nullptr;
  RenderImage(image, colours, {0, 0});
  RenderImage(mask, levels, {0, 0});
  const std::unique_ptr<ISharedBitmap> composed(ApplyAlphaMask(colours, levels));
  if (composed == nullptr) return nullptr;
  // composed lets go of its bitmap on return, so the picture is made from a reference retained for
  // it.
  PlatformImage* picture = CreateImageFromContext(RetainBitmapContext(composed->GetPlatformBitmap()));
  return picture != nullptr ? new CSharedImage(picture) : nullptr;
}

}  // namespace Orvel::Graphics
