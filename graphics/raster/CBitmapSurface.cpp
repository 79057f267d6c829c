/*
 * Runs the drawing operations of CDrawSurface, taking a detour through the context's shadow
 * picture when it has one. A drawing override hands the base version to ThroughCairo, which lets
 * BeginShadow copy the bitmap into the shadow, runs the operation and lets EndShadow convert the
 * result back. The shadow is filled anew for every operation, so between calls the bitmap's own
 * pixels are what counts, and direct writes to them show up in the next one.
 */
#include "graphics/raster/CBitmapSurface.h"

#include "graphics/bitmaps/CairoBitmapContext.h"
#include "graphics/bitmaps/TDIBPixelAccess.h"
#include "graphics/surface/CairoContext.h"
#include "graphics/surface/SurfaceMath.h"

namespace Orvel::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// Copies pixel for pixel, so the shadow must be at least as wide and high as the bitmap.
template <class Format>
void Seed(const PlatformBitmap& bitmap, std::uint8_t* target, int stride) {
  const TDIBPixelAccess<Format> pixels(bitmap.data, bitmap.width, bitmap.height, bitmap.rowBytes);
  for (int y = 0; y < bitmap.height; ++y) {
    // Widened before multiplying: row 20000 at a stride of 120000 bytes starts at 2.4 billion,
    // past the range of int.
    std::uint8_t* row = target + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    for (int x = 0; x < bitmap.width; ++x) {
      const std::uint32_t rgb = pixels.GetPixel({x, y});
      // GetPixel keeps blue in bits 16 to 23 and red in the lowest byte, while the shadow's bytes
      // run B, G, R, A: 0x00102030 becomes 10 20 30 FF.
      row[4 * x] = static_cast<std::uint8_t>(rgb >> 16);
      row[4 * x + 1] = static_cast<std::uint8_t>(rgb >> 8);
      row[4 * x + 2] = static_cast<std::uint8_t>(rgb);
      // Opaque, so that cairo blends with the existing pixel as a solid background.
      row[4 * x + 3] = 0xFF;
    }
  }
}

// Premultiplied colour is the colour over black.
template <class Format>
void Store(PlatformBitmap& bitmap, const std::uint8_t* source, int stride) {
  TDIBPixelAccess<Format> pixels(bitmap.data, bitmap.width, bitmap.height, bitmap.rowBytes);
  for (int y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* row = source + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    for (int x = 0; x < bitmap.width; ++x) {
      // The alpha byte is dropped: half-covered white over nothing, 80 80 80 80, is stored as mid
      // grey.
      pixels.SetPixel({x, y}, CRGBColor{row[4 * x + 2], row[4 * x + 1], row[4 * x]});
    }
  }
}

// Turns the run-time depth into a compile-time pixel format. The visitor gets an empty-handed
// format object and uses only its type; false means that no format matched and visit was not
// called.
template <class Visit>
bool ForFormat(int bitsPerPixel, Visit visit) {
  switch (bitsPerPixel) {
    case 8:
      visit(CDIB8MonoIterator{});
      return true;
    case 16:
      visit(CDIB16BGRIterator{});
      return true;
    case 24:
      visit(CDIB24BGRIterator{});
      return true;
    default:
      return false;
  }
}

}  // namespace

// Read back from cairo's current matrix instead of a copy kept here, so it follows any change made
// to that matrix.
Core::C2DVector CBitmapSurface::GetOrigin() const {
  cairo_t* cairo = GetCairo(GetPlatformContext());
  if (cairo == nullptr) return {};
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  return {SurfaceMath::TruncateToInt(matrix.x0 + 0.5), SurfaceMath::TruncateToInt(matrix.y0 + 0.5)};
}

void CBitmapSurface::BeginDirectAccess() {
  PlatformBitmap* bitmap = GetContextBitmap(GetPlatformContext());
  if (bitmap != nullptr && bitmap->surface != nullptr) cairo_surface_flush(bitmap->surface);
}

void CBitmapSurface::EndDirectAccess() {
  PlatformBitmap* bitmap = GetContextBitmap(GetPlatformContext());
  if (bitmap != nullptr && bitmap->surface != nullptr) cairo_surface_mark_dirty(bitmap->surface);
}

// True only when the shadow holds the bitmap's pixels, which is what permits EndShadow to write it
// back. A context with a shadow must also have a bitmap, as that pointer is not tested.
bool CBitmapSurface::BeginShadow() {
  PlatformContext* context = GetPlatformContext();
  if (context == nullptr || context->shadow == nullptr || context->bitmap->data == nullptr) return false;
  cairo_surface_flush(context->shadow);
  std::uint8_t* data = cairo_image_surface_get_data(context->shadow);
  const int stride = cairo_image_surface_get_stride(context->shadow);
  const PlatformBitmap& bitmap = *context->bitmap;
  const bool known = ForFormat(bitmap.bitsPerPixel, [&](auto format) { Seed<decltype(format)>(bitmap, data, stride); });
  // The bytes were written behind cairo's back, so it must drop whatever it cached of them before
  // the operation draws.
  cairo_surface_mark_dirty(context->shadow);
  return known;
}

// Call only after BeginShadow returned true; otherwise stale shadow contents would overwrite the
// bitmap.
void CBitmapSurface::EndShadow() {
  PlatformContext* context = GetPlatformContext();
  if (context == nullptr || context->shadow == nullptr) return;
  // Drawing still pending in cairo has to reach memory before the bytes are read.
  cairo_surface_flush(context->shadow);
  const std::uint8_t* data = cairo_image_surface_get_data(context->shadow);
  const int stride = cairo_image_surface_get_stride(context->shadow);
  PlatformBitmap& bitmap = *context->bitmap;
  ForFormat(bitmap.bitsPerPixel, [&](auto format) { Store<decltype(format)>(bitmap, data, stride); });
}

// The qualified call matters here and in the overrides below: a virtual one would come back to
// this override and recurse without end.
void CBitmapSurface::DrawRectangle(const C2DRectangle& rect) {
  ThroughCairo([&] { CDrawSurface::DrawRectangle(rect); });
}

void CBitmapSurface::FillRectangle(const C2DRectangle& rect) {
  ThroughCairo([&] { CDrawSurface::FillRectangle(rect); });
}

// Shadow and bitmap share pixel coordinates, so the arguments pass through unchanged.
void CBitmapSurface::DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                               const C2DSize& size) {
  ThroughCairo([&] { CDrawSurface::DrawImage(image, source, destination, size); });
}

void CBitmapSurface::DrawImageWithAlpha(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                                        const C2DSize& size, std::uint8_t alpha) {
  ThroughCairo([&] { CDrawSurface::DrawImageWithAlpha(image, source, destination, size, alpha); });
}

void CBitmapSurface::StretchImage(const IImage& image, const C2DRectangle& source, const C2DRectangle& destination) {
  ThroughCairo([&] { CDrawSurface::StretchImage(image, source, destination); });
}

void CBitmapSurface::DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                                const C2DSize& size) {
  ThroughCairo([&] { CDrawSurface::DrawBitmap(bitmap, source, destination, size); });
}

void CBitmapSurface::DrawBitmapWithAlpha(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                                         const C2DSize& size, std::uint8_t alpha) {
  ThroughCairo([&] { CDrawSurface::DrawBitmapWithAlpha(bitmap, source, destination, size, alpha); });
}

void CBitmapSurface::StretchBitmap(const IBitmap& bitmap, const C2DRectangle& source, const C2DRectangle& destination) {
  ThroughCairo([&] { CDrawSurface::StretchBitmap(bitmap, source, destination); });
}

void CBitmapSurface::DrawLayer(const IDrawLayer& layer, const C2DPoint& destination) {
  ThroughCairo([&] { CDrawSurface::DrawLayer(layer, destination); });
}

void CBitmapSurface::DrawLayerWithAlpha(const IDrawLayer& layer, const C2DPoint& destination, std::uint8_t alpha) {
  ThroughCairo([&] { CDrawSurface::DrawLayerWithAlpha(layer, destination, alpha); });
}

void CBitmapSurface::StretchLayer(const IDrawLayer& layer, const C2DRectangle& destination) {
  ThroughCairo([&] { CDrawSurface::StretchLayer(layer, destination); });
}

// Even a short text converts the whole bitmap both ways when there is a shadow, since ThroughCairo
// does not know which area is touched.
void CBitmapSurface::DrawText(const char* text, const C2DPoint& p) {
  ThroughCairo([&] { CDrawSurface::DrawText(text, p); });
}

void CBitmapSurface::DrawTextInRect(const char* text, const C2DRectangle& rect, const CTextFormat& format) {
  ThroughCairo([&] { CDrawSurface::DrawTextInRect(text, rect, format); });
}

}  // namespace Orvel::Graphics
