#pragma once
// The common part of every drawer: its size (never negative) with the size-changed event, and the
// area-changed event that setters fire only on a real change.
#include "datamodel/drawers/I2DGraphics.h"

namespace Orvel::Graphics {

class C2DGraphicsBase : public virtual I2DGraphics {
 public:
  C2DGraphicsBase() = default;
  C2DGraphicsBase(const C2DGraphicsBase&) = delete;
  C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;

  AreaChangedEvent& GetAreaChangedEvent() override { return mAreaChanged; }
  // A different size is stored with negative components as 0, then the size-changed event fires
  // (also when clamping makes it equal to the old one).
  void SetSize(const Core::C2DSize& size) override;
  Core::C2DSize GetSize() const override { return mSize; }
  Core::CEventProvider& GetSizeChangedEvent() override { return mSizeChanged; }

 protected:
  // Asks the listeners to paint the whole drawer again.
  void NotifyRedraw();
  // What Draw paints: the region's bounds, or the whole drawer without one.
  Core::C2DRectangle GetDrawArea(const ISimple2DRegion* region) const;

 private:
  Core::C2DSize mSize;
  Core::CEventProvider mSizeChanged;
  AreaChangedEvent mAreaChanged;
};

}  // namespace Orvel::Graphics
