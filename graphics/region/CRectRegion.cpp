/*
 * Cuts and moves a single rectangle as a region, working on its edges in 64 bits so that sums near
 * the int limits cannot overflow. Construction, intersection and moves pass through one clipping
 * helper, which narrows back to int only after limiting the edges. CRegionCopy builds on this,
 * holding a one-rectangle region inline and cloning other shapes.
 */
#include "graphics/region/CRectRegion.h"

#include <algorithm>
#include <cstdint>

namespace Orvel::Graphics {

using Core::C2DRectangle;

namespace {

// CSimple2DRegion's kept edges.
constexpr std::int64_t kKeptEdge = (std::int64_t{1} << 30) - 1;

// The pixels of left..right, top..bottom inside the kept range and inside the other edges given.
C2DRectangle KeptPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  left = std::max(left, -kKeptEdge);
  top = std::max(top, -kKeptEdge);
  right = std::min(right, kKeptEdge);
  bottom = std::min(bottom, kKeptEdge);
  // Disjoint or merely touching inputs end here: 0..10 and 10..20 give left = right = 10, so no
  // pixels.
  if (right <= left || bottom <= top) return {};
  // The widest result is 2 * kKeptEdge = 2^31 - 2, which still fits an int.
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

C2DRectangle CommonPixels(const C2DRectangle& a, const C2DRectangle& b) {
  if (a.IsEmpty() || b.IsEmpty()) return {};
  return KeptPixels(std::max<std::int64_t>(a.x, b.x), std::max<std::int64_t>(a.y, b.y),
                    std::min(a.GetRight(), b.GetRight()), std::min(a.GetBottom(), b.GetBottom()));
}

}  // namespace

CRectRegion::CRectRegion(const C2DRectangle& rect)
    : mRect(rect.IsEmpty() ? C2DRectangle() : KeptPixels(rect.x, rect.y, rect.GetRight(), rect.GetBottom())) {}

void CRectRegion::IntersectWithRect(const C2DRectangle& rect) {
  mRect = CommonPixels(mRect, rect);
}

void CRectRegion::Offset(const Core::C2DPoint& delta) {
  if (mRect.IsEmpty()) return;
  // As CSimple2DRegion moves: in two halves, what leaves the kept range after a half does not come back.
  const std::int64_t dx = std::clamp<std::int64_t>(delta.x, -2 * kKeptEdge, 2 * kKeptEdge);
  const std::int64_t dy = std::clamp<std::int64_t>(delta.y, -2 * kKeptEdge, 2 * kKeptEdge);
  // The second half takes the remainder, so odd moves stay exact: 5 becomes 2 and 3, -5 becomes -2
  // and -3.
  const std::int64_t halves[2][2] = {{dx / 2, dy / 2}, {dx - dx / 2, dy - dy / 2}};
  for (const auto& half : halves) {
    mRect = KeptPixels(mRect.x + half[0], mRect.y + half[1], mRect.GetRight() + half[0], mRect.GetBottom() + half[1]);
    if (mRect.IsEmpty()) return;
  }
}

C2DRectangle CRectRegion::GetBoundsInRect(const C2DRectangle& rect) const {
  return CommonPixels(mRect, rect);
}

CRegionCopy::CRegionCopy(const ISimple2DRegion& region)
    : mInPlace(region.IsRectangle() ? region.GetBounds() : C2DRectangle()) {
  // Owns the clone; a non-null mSpilled makes get() pass over mInPlace, left empty in this case.
  if (!region.IsRectangle()) mSpilled.reset(region.Clone());
}

}  // namespace Orvel::Graphics
