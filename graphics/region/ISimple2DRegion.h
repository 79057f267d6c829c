#pragma once
// The set of pixels a drawing operation may touch: a union of integer rectangles in the
// coordinates of the view that draws, y pointing down.
#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DRectangle.h"

namespace Orvel::Graphics {

class ISimple2DRegion {
 public:
  // The smallest rectangle holding the region; (0, 0, 0, 0) when it is empty.
  virtual Core::C2DRectangle GetBounds() const = 0;
  virtual bool IsEmpty() const = 0;
  // Whether the region holds every pixel of its bounds (an empty one does).
  virtual bool IsRectangle() const = 0;
  // An independent region with the same pixels, owned by the caller.
  virtual ISimple2DRegion* Clone() const = 0;
  virtual void IntersectWithRect(const Core::C2DRectangle& rect) = 0;
  // Moves every pixel by delta (x right, y down).
  virtual void Offset(const Core::C2DPoint& delta) = 0;
  // The bounds of the part of the region inside rect; the region does not change.
  virtual Core::C2DRectangle GetBoundsInRect(const Core::C2DRectangle& rect) const = 0;
  virtual ~ISimple2DRegion() = default;
};

}  // namespace Orvel::Graphics
