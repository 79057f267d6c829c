#pragma once
// What a native widget draws: its graphics object, asked for drawing, hit tests and transparency. The
// widget does not own it.
#include "core/geometry/C2DRectangle.h"

namespace Orvel::Graphics {
class IDrawSurface;
class ISimple2DRegion;
}  // namespace Orvel::Graphics

namespace Orvel::GUI {

class IWidgetGraphics {
 public:
  // Draws in the widget's own top-left coordinates; nothing outside clip needs to be drawn.
  virtual void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) = 0;
  virtual bool HitTest(const Core::C2DPoint& point) = 0;
  virtual bool IsTransparent() const = 0;
  virtual void SetSize(const Core::C2DSize& size) = 0;

 protected:
  virtual ~IWidgetGraphics() = default;
};

}  // namespace Orvel::GUI
