#pragma once
// An object of a 3D view's scene tree: visibility, opacity, an offset, children it owns and a change
// event that asks the view to repaint.
#include "core/events/IEventProvider.h"

namespace Orvel::GUI::OpenGL {

class I3DObject {
 public:
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetOpacity(float opacity) = 0;
  virtual float GetOpacity() const = 0;
  virtual void SetPosition(float x, float y, float z) = 0;
  // Draws the object and its visible children through the GL seam.
  virtual void Draw() = 0;
  // Takes ownership of the child.
  virtual void AddObject(I3DObject* child) = 0;
  virtual Core::IEventProvider& GetChangedEvent() = 0;
  virtual ~I3DObject() = default;
};

}  // namespace Orvel::GUI::OpenGL
