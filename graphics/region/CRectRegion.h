#pragma once
// A region of at most one rectangle, held in place: what a draw hands down to a part of itself is most often its
// damaged rectangle moved and cut, and a copy of it on the heap for every part drawn would cost more than the
// drawing of a small part. Its pixels obey CSimple2DRegion's kept range.
#include <memory>

#include "graphics/region/ISimple2DRegion.h"

namespace Orvel::Graphics {

class CRectRegion : public ISimple2DRegion {
 public:
  // Exactly the rectangle's pixels inside the kept range; an empty rectangle gives an empty region.
  explicit CRectRegion(const Core::C2DRectangle& rect);

  Core::C2DRectangle GetBounds() const override { return mRect; }
  bool IsEmpty() const override { return mRect.IsEmpty(); }
  bool IsRectangle() const override { return true; }
  ISimple2DRegion* Clone() const override { return new CRectRegion(*this); }
  void IntersectWithRect(const Core::C2DRectangle& rect) override;
  void Offset(const Core::C2DPoint& delta) override;
  Core::C2DRectangle GetBoundsInRect(const Core::C2DRectangle& rect) const override;

 private:
  // (0, 0, 0, 0) when empty.
  Core::C2DRectangle mRect;
};

// A copy of a region for the caller to change: in place when the region is one rectangle, else a clone on the heap.
class CRegionCopy {
 public:
  explicit CRegionCopy(const ISimple2DRegion& region);

  ISimple2DRegion* get() { return mSpilled != nullptr ? mSpilled.get() : &mInPlace; }
  ISimple2DRegion* operator->() { return get(); }

 private:
  CRectRegion mInPlace;
  std::unique_ptr<ISimple2DRegion> mSpilled;
};

}  // namespace Orvel::Graphics
