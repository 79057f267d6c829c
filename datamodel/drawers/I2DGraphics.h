#pragma once
// Drawers: objects with a size that paint themselves onto a surface through a clip region, answer
// hit tests, say whether they leave parts of their area see-through, and announce the rectangles
// to paint again. Coordinates are the drawer's own: (0, 0) is its top-left corner. They sit below the
// graphics library because actions carry, and may own, the drawing that shows them.
#include <cstdint>

#include "core/events/CEventProvider.h"
#include "core/events/TArgEventProvider.h"
#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DRectangle.h"
#include "core/geometry/C2DSize.h"
#include "core/geometry/I2DSize.h"

namespace Orvel::Graphics {

class IDrawSurface;
class ISimple2DRegion;

class I2DDrawer {
 public:
  // region may be null: the whole drawer.
  virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* region) = 0;
  virtual bool HitTest(const Core::C2DPoint& point) = 0;
  virtual ~I2DDrawer() = default;
};

using AreaChangedEvent = Core::TArgEventProvider<const Core::C2DRectangle&>;

class I2DGraphics : public I2DDrawer, public virtual I2DSize {
 public:
  // Notifications carry the rectangle to paint again.
  virtual AreaChangedEvent& GetAreaChangedEvent() = 0;
  // True when what lies below must be painted first.
  virtual bool IsTransparent() const = 0;
  // What Draw gives in a clear layer with the surface's origin and clip, that layer then laid over the surface at
  // opacity alpha, drawn without the layer, to the bit; true. False, and nothing drawn, where the drawer cannot
  // promise that (most drawers: pixels they write more than once, or a surface that cannot).
  virtual bool DrawFaded(IDrawSurface& /*surface*/, const ISimple2DRegion* /*region*/, std::uint8_t /*alpha*/) {
    return false;
  }
};

}  // namespace Orvel::Graphics
