// Images, bitmaps and layers on the drawing surface.
#include "graphics/images/CairoImage.h"
#include "graphics/surface/CDrawSurface.h"
#include "graphics/surface/CairoBounds.h"
#include "graphics/surface/CairoContext.h"
#include "graphics/surface/SurfaceMath.h"

namespace Orvel::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

constexpr std::uint8_t kOpaque = 255;

C2DRectangle ImageBounds(PlatformImage* image) {
  return {C2DPoint(), GetPlatformImageSize(image)};
}

// Whether user space maps to device pixels by a whole-pixel shift only.
bool OnWholePixels(cairo_t* cairo) {
  cairo_matrix_t m;
  cairo_get_matrix(cairo, &m);
  return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0 && m.x0 == static_cast<int>(m.x0) &&
         m.y0 == static_cast<int>(m.y0);
}

// A platform image over the bitmap's pixels, without taking a reference to them: it lives only
// for one drawing call. Other layouts give a copy.
PlatformImage* BitmapImage(const IBitmap& bitmap) {
  bool shares = false;
  return CreatePlatformImage(bitmap.GetPlatformBitmap(), nullptr, nullptr, shares);
}

}  // namespace

void CDrawSurface::PaintImage(PlatformImage* image, const C2DRectangle& crop, const C2DRectangle& destination,
                              std::uint8_t alpha) {
  cairo_t* cairo = GetCairo(mContext);
  cairo_surface_t* surface = ToCairoSurface(image);
  const double opacity = SurfaceMath::Component(alpha);
  double x = destination.x;
  double y = destination.y;
  double w = destination.width;
  double h = destination.height;
  if (!CairoBounds::CutRectangle(CairoBounds::ClipBox(cairo), x, y, w, h)) return;
  cairo_save(cairo);
  cairo_new_path(cairo);
  cairo_rectangle(cairo, x, y, w, h);
  if (crop.width == destination.width && crop.height == destination.height) {
    // One to one: the image itself, shifted so the crop lands on the destination; the rectangle
    // keeps the rest of it out.
    cairo_set_source_surface(cairo, surface, static_cast<double>(destination.x) - crop.x,
                             static_cast<double>(destination.y) - crop.y);
    if (alpha == kOpaque) {
      // An opaque picture on whole pixels replaces what lies beneath: copied, not blended, to the same pixels.
      if (IsPlatformImageOpaque(image) && OnWholePixels(cairo)) cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
      cairo_fill(cairo);
    } else {
      cairo_clip(cairo);
      cairo_paint_with_alpha(cairo, opacity);
    }
  } else {
    // Scaled: the crop as an image of its own, so its edge pixels repeat outward instead of
    // fading to transparent or blending in their neighbours outside the crop.
    cairo_clip(cairo);
    cairo_surface_t* part = cairo_surface_create_for_rectangle(surface, crop.x, crop.y, crop.width, crop.height);
    cairo_translate(cairo, destination.x, destination.y);
    cairo_scale(cairo, static_cast<double>(destination.width) / crop.width,
                static_cast<double>(destination.height) / crop.height);
    cairo_set_source_surface(cairo, part, 0.0, 0.0);
    cairo_pattern_t* pattern = cairo_get_source(cairo);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cairo, opacity);
    cairo_surface_destroy(part);
  }
  cairo_restore(cairo);
}

void CDrawSurface::DrawImagePart(PlatformImage* image, const C2DPoint& source, const C2DPoint& destination,
                                 const C2DSize& size, std::uint8_t alpha) {
  if (GetCairo(mContext) == nullptr || image == nullptr || size.width <= 0 || size.height <= 0) return;
  const C2DRectangle bounds = ImageBounds(image);
  const C2DRectangle crop = C2DRectangle(source, size).Intersect(bounds);
  if (crop.IsEmpty()) return;
  PaintImage(image, crop, C2DRectangle(destination, size), alpha);
}

void CDrawSurface::StretchImagePart(PlatformImage* image, const C2DRectangle& source, const C2DRectangle& destination,
                                    std::uint8_t alpha) {
  if (GetCairo(mContext) == nullptr || image == nullptr || source.IsEmpty() || destination.IsEmpty()) return;
  const C2DRectangle crop = source.Intersect(ImageBounds(image));
  if (crop.IsEmpty()) return;
  PaintImage(image, crop, destination, alpha);
}

void CDrawSurface::DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                             const C2DSize& size) {
  DrawImagePart(image.GetPlatformImage(), source, destination, size, kOpaque);
}

void CDrawSurface::DrawImageWithAlpha(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                                      const C2DSize& size, std::uint8_t alpha) {
  DrawImagePart(image.GetPlatformImage(), source, destination, size, alpha);
}

void CDrawSurface::StretchImage(const IImage& image, const C2DRectangle& source, const C2DRectangle& destination) {
  StretchImagePart(image.GetPlatformImage(), source, destination, kOpaque);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                              const C2DSize& size) {
  DrawBitmapWithAlpha(bitmap, source, destination, size, kOpaque);
}

void CDrawSurface::DrawBitmapWithAlpha(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                                       const C2DSize& size, std::uint8_t alpha) {
  if (GetCairo(mContext) == nullptr || size.width <= 0 || size.height <= 0) return;
  PlatformImage* image = BitmapImage(bitmap);
  DrawImagePart(image, source, destination, size, alpha);
  ReleasePlatformImage(image);
}

void CDrawSurface::StretchBitmap(const IBitmap& bitmap, const C2DRectangle& source, const C2DRectangle& destination) {
  if (GetCairo(mContext) == nullptr || source.IsEmpty() || destination.IsEmpty()) return;
  PlatformImage* image = BitmapImage(bitmap);
  StretchImagePart(image, source, destination, kOpaque);
  ReleasePlatformImage(image);
}

void CDrawSurface::DrawLayer(const IDrawLayer& layer, const C2DPoint& destination) {
  DrawImagePart(layer.GetPlatformLayer(), C2DPoint(), destination, layer.GetSize(), kOpaque);
}

void CDrawSurface::DrawLayerWithAlpha(const IDrawLayer& layer, const C2DPoint& destination, std::uint8_t alpha) {
  DrawImagePart(layer.GetPlatformLayer(), C2DPoint(), destination, layer.GetSize(), alpha);
}

void CDrawSurface::StretchLayer(const IDrawLayer& layer, const C2DRectangle& destination) {
  PlatformImage* image = layer.GetPlatformLayer();
  StretchImagePart(image, ImageBounds(image), destination, kOpaque);
}

}  // namespace Orvel::Graphics
