#pragma once
// The region that windows collect repaint rectangles into. Pixels are kept within +-(2^30 - 1) on
// both axes: enough for any view, and far enough from the int limits that no edge overflows.
// Whatever falls outside that range is dropped.
#include "graphics/region/ISimple2DRegion.h"

namespace Orvel::Graphics {

// The platform shape, opaque outside the region's code.
struct PlatformShape;

class CSimple2DRegion : public ISimple2DRegion {
 public:
  // Exactly the rectangle; an empty rectangle gives an empty region.
  explicit CSimple2DRegion(const Core::C2DRectangle& rect);
  CSimple2DRegion(const CSimple2DRegion&) = delete;
  CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;
  ~CSimple2DRegion() override;

  Core::C2DRectangle GetBounds() const override;
  bool IsEmpty() const override;
  bool IsRectangle() const override;
  ISimple2DRegion* Clone() const override;
  void IntersectWithRect(const Core::C2DRectangle& rect) override;
  void Offset(const Core::C2DPoint& delta) override;
  Core::C2DRectangle GetBoundsInRect(const Core::C2DRectangle& rect) const override;

  void UnionWithRect(const Core::C2DRectangle& rect);

 private:
  explicit CSimple2DRegion(PlatformShape* shape) : mShape(shape) {}

  // Null only when the platform could not make it; the region then behaves as an empty one.
  PlatformShape* mShape;
};

}  // namespace Orvel::Graphics
