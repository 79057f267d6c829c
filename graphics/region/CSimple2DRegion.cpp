#include "graphics/region/CSimple2DRegion.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace Orvel::Graphics {

using Core::C2DRectangle;

namespace {

// Kept edges; with them every width, height and sum of two edges fits an int.
constexpr std::int64_t kLimit = (std::int64_t{1} << 30) - 1;
constexpr cairo_rectangle_int_t kNoPixels{0, 0, 0, 0};

cairo_region_t* Cairo(PlatformShape* shape) {
  return reinterpret_cast<cairo_region_t*>(shape);
}

// Takes over the region; an errored one is destroyed and gives null.
PlatformShape* Shape(cairo_region_t* region) {
  if (cairo_region_status(region) == CAIRO_STATUS_SUCCESS) return reinterpret_cast<PlatformShape*>(region);
  cairo_region_destroy(region);
  return nullptr;
}

// The part of rect inside the kept range; false when nothing of it remains.
bool ToCairo(const C2DRectangle& rect, cairo_rectangle_int_t& out) {
  if (rect.IsEmpty()) return false;
  const std::int64_t left = std::clamp<std::int64_t>(rect.x, -kLimit, kLimit);
  const std::int64_t top = std::clamp<std::int64_t>(rect.y, -kLimit, kLimit);
  const std::int64_t right = std::clamp<std::int64_t>(rect.GetRight(), -kLimit, kLimit);
  const std::int64_t bottom = std::clamp<std::int64_t>(rect.GetBottom(), -kLimit, kLimit);
  if (right <= left || bottom <= top) return false;
  out = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top)};
  return true;
}

C2DRectangle Bounds(cairo_region_t* region) {
  if (cairo_region_is_empty(region)) return {};
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(region, &extents);
  return {extents.x, extents.y, extents.width, extents.height};
}

}  // namespace

CSimple2DRegion::CSimple2DRegion(const C2DRectangle& rect) {
  cairo_rectangle_int_t r;
  mShape = Shape(ToCairo(rect, r) ? cairo_region_create_rectangle(&r) : cairo_region_create());
}

CSimple2DRegion::~CSimple2DRegion() {
  if (mShape != nullptr) cairo_region_destroy(Cairo(mShape));
}

C2DRectangle CSimple2DRegion::GetBounds() const {
  return mShape != nullptr ? Bounds(Cairo(mShape)) : C2DRectangle();
}

bool CSimple2DRegion::IsEmpty() const {
  return mShape == nullptr || cairo_region_is_empty(Cairo(mShape));
}

bool CSimple2DRegion::IsRectangle() const {
  return mShape == nullptr || cairo_region_num_rectangles(Cairo(mShape)) <= 1;
}

ISimple2DRegion* CSimple2DRegion::Clone() const {
  if (mShape == nullptr) return new CSimple2DRegion(C2DRectangle());
  return new CSimple2DRegion(Shape(cairo_region_copy(Cairo(mShape))));
}

void CSimple2DRegion::IntersectWithRect(const C2DRectangle& rect) {
  if (mShape == nullptr) return;
  cairo_rectangle_int_t r;
  if (!ToCairo(rect, r)) r = kNoPixels;
  if (cairo_region_intersect_rectangle(Cairo(mShape), &r) != CAIRO_STATUS_SUCCESS) {
    // Out of memory: the shape's content is undefined, so the region becomes the empty one.
    cairo_region_destroy(Cairo(mShape));
    mShape = nullptr;
  }
}

void CSimple2DRegion::UnionWithRect(const C2DRectangle& rect) {
  cairo_rectangle_int_t r;
  if (mShape == nullptr || !ToCairo(rect, r)) return;
  if (cairo_region_union_rectangle(Cairo(mShape), &r) != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(Cairo(mShape));
    mShape = nullptr;
  }
}

void CSimple2DRegion::Offset(const Core::C2DPoint& delta) {
  if (mShape == nullptr) return;
  // Moved in two halves of at most kLimit each, every edge stays inside the int range, and what
  // leaves the kept range after a half never comes back. A larger move takes every pixel out.
  const int dx = static_cast<int>(std::clamp<std::int64_t>(delta.x, -2 * kLimit, 2 * kLimit));
  const int dy = static_cast<int>(std::clamp<std::int64_t>(delta.y, -2 * kLimit, 2 * kLimit));
  const int halves[2][2] = {{dx / 2, dy / 2}, {dx - dx / 2, dy - dy / 2}};
  const C2DRectangle kept(-static_cast<int>(kLimit), -static_cast<int>(kLimit), static_cast<int>(2 * kLimit),
                          static_cast<int>(2 * kLimit));
  for (const auto& half : halves) {
    cairo_region_translate(Cairo(mShape), half[0], half[1]);
    const C2DRectangle bounds = GetBounds();
    if (bounds.Intersect(kept) != bounds) IntersectWithRect(kept);
    if (mShape == nullptr) return;
  }
}

C2DRectangle CSimple2DRegion::GetBoundsInRect(const C2DRectangle& rect) const {
  cairo_rectangle_int_t r;
  if (mShape == nullptr || !ToCairo(rect, r)) return {};
  cairo_region_t* part = cairo_region_create_rectangle(&r);
  C2DRectangle bounds;
  if (cairo_region_intersect(part, Cairo(mShape)) == CAIRO_STATUS_SUCCESS) bounds = Bounds(part);
  cairo_region_destroy(part);
  return bounds;
}

}  // namespace Orvel::Graphics
