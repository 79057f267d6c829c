// Images, bitmaps and layers on the drawing surface.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// The copy of an opaque picture to whole pixels, (x, y, w, h) in user space and the picture shifted by (dx, dy): where
// both are ARGB32 image surfaces and the clip is whole-pixel rectangles, its rows are copied as they are, the bytes
// cairo's copy would write, without composing a path. clipIsBox: the clip is known to be its extents. False when
// cairo has to do it.
bool CopyRows(cairo_t* cairo, cairo_surface_t* source, double x, double y, double w, double h, double dx, double dy,
              bool clipIsBox) {
  cairo_surface_t* target = cairo_get_target(cairo);
  if (cairo_get_group_target(cairo) != target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
      cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32)
    return false;
  double offsetX = 0.0;
  double offsetY = 0.0;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  if (offsetX != 0.0 || offsetY != 0.0) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cairo, &m);
  // Every bound in device pixels, all whole: the caller's are whole-pixel and the clip's are checked.
  const auto whole = [](double v) { return v == static_cast<double>(static_cast<long long>(v)) && std::fabs(v) < 1e9; };
  if (!whole(x) || !whole(y) || !whole(w) || !whole(h) || !whole(dx) || !whole(dy)) return false;
  // cairo's copy clears what the picture does not reach; the caller's rectangle lies on it, but if not, cairo does it.
  if (x < dx || y < dy || x + w > dx + cairo_image_surface_get_width(source) ||
      y + h > dy + cairo_image_surface_get_height(source))
    return false;
  // The list cairo would give for a box is the box: its extents, asked for without an allocation.
  cairo_rectangle_t box{};
  cairo_rectangle_list_t known{CAIRO_STATUS_SUCCESS, &box, 1};
  cairo_rectangle_list_t* clip = &known;
  if (clipIsBox) {
    double right = 0.0;
    double bottom = 0.0;
    cairo_clip_extents(cairo, &box.x, &box.y, &right, &bottom);
    box.width = right - box.x;
    box.height = bottom - box.y;
  } else {
    clip = cairo_copy_clip_rectangle_list(cairo);
  }
  // Only a list of cairo's own is destroyed.
  const auto release = [&] {
    if (clip != &known) cairo_rectangle_list_destroy(clip);
  };
  bool copied = clip->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; copied && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    copied = whole(r.x) && whole(r.y) && whole(r.width) && whole(r.height);
  }
  if (!copied) {
    release();
    return false;
  }
  const unsigned char* from = cairo_image_surface_get_data(source);
  unsigned char* to = cairo_image_surface_get_data(target);
  const auto fromStride = static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(source));
  const auto toStride = static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(target));
  const auto targetWidth = static_cast<double>(cairo_image_surface_get_width(target));
  const auto targetHeight = static_cast<double>(cairo_image_surface_get_height(target));
  // Pixels drawn onto themselves are cairo's to copy, from a snapshot.
  const auto begin = [](const unsigned char* p) { return reinterpret_cast<std::uintptr_t>(p); };
  if (from == nullptr || to == nullptr ||
      (begin(from) < begin(to) + static_cast<std::uintptr_t>(toStride * cairo_image_surface_get_height(target)) &&
       begin(to) < begin(from) + static_cast<std::uintptr_t>(fromStride * cairo_image_surface_get_height(source)))) {
    release();
    return false;
  }
  // Only the target: a picture is not drawn into, and pictures of the shared cache are read by other threads too.
  cairo_surface_flush(target);
  for (int i = 0; i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    // In user space: the part inside this clip rectangle.
    const double left = std::max(x, r.x);
    const double top = std::max(y, r.y);
    double right = std::min(x + w, r.x + r.width);
    double bottom = std::min(y + h, r.y + r.height);
    // Then in device space, inside the target.
    const double deviceLeft = std::max(left + m.x0, 0.0);
    const double deviceTop = std::max(top + m.y0, 0.0);
    right = std::min(right + m.x0, targetWidth);
    bottom = std::min(bottom + m.y0, targetHeight);
    if (!(right > deviceLeft && bottom > deviceTop)) continue;
    const auto columns = static_cast<std::size_t>(right - deviceLeft);
    const auto sourceX = static_cast<std::ptrdiff_t>(deviceLeft - m.x0 - dx);
    const auto sourceY = static_cast<std::ptrdiff_t>(deviceTop - m.y0 - dy);
    const auto targetX = static_cast<std::ptrdiff_t>(deviceLeft);
    const auto targetY = static_cast<std::ptrdiff_t>(deviceTop);
    const auto rows = static_cast<std::ptrdiff_t>(bottom - deviceTop);
    for (std::ptrdiff_t row = 0; row < rows; ++row) {
      std::memcpy(to + (targetY + row) * toStride + targetX * 4, from + (sourceY + row) * fromStride + sourceX * 4,
                  columns * 4);
    }
    cairo_surface_mark_dirty_rectangle(target, static_cast<int>(targetX), static_cast<int>(targetY),
                                       static_cast<int>(columns), static_cast<int>(rows));
  }
  release();
  return true;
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
  const bool oneToOne = crop.width == destination.width && crop.height == destination.height;
  if (oneToOne && alpha == kOpaque && IsPlatformImageOpaque(image) && OnWholePixels(cairo) &&
      CopyRows(cairo, surface, x, y, w, h, static_cast<double>(destination.x) - crop.x,
               static_cast<double>(destination.y) - crop.y, mClipIsBox && !mContext->handedOut))
    return;
  cairo_save(cairo);
  cairo_new_path(cairo);
  cairo_rectangle(cairo, x, y, w, h);
  if (oneToOne) {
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
