#pragma once
// A node of the layout tree: a rectangle with a size, a position, an offset, a display flag and a
// parent. Leaves carry widgets; inner nodes are groups and tables.
#include "core/events/IEventProvider.h"
#include "core/geometry/C2DPoint.h"
#include "core/geometry/I2DSize.h"

namespace Orvel::Layout {

class IGroupLayoutCell;
class ILayoutOptions;

class ILayoutCell : public virtual Graphics::I2DSize {
 public:
  // Groups drop their children, whole subtrees.
  virtual void RemoveAllCells() = 0;
  // Places a root: UpdateSize, then Layout(position, (0, 0)).
  virtual void SetPosition(const Core::C2DPoint& position) = 0;
  virtual void UpdatePosition() = 0;
  // Brings the size up to date with the content.
  virtual void UpdateSize() = 0;
  // position: in the space of the nearest widget-bound cell; positionInParent: what GetPosition reports.
  virtual void Layout(const Core::C2DPoint& position, const Core::C2DPoint& positionInParent) = 0;
  virtual bool HasParent() const = 0;
  virtual void SetParent(IGroupLayoutCell* parent, ILayoutOptions* options) = 0;
  virtual void DetachFromParent() = 0;
  virtual void SetDisplay(bool display) = 0;
  virtual bool GetDisplay() const = 0;
  // Displayed itself and inside displayed groups up to the root.
  virtual bool IsDisplayed() const = 0;
  virtual void EnableLayout(bool enable) = 0;
  virtual bool IsLayoutEnabled() const = 0;
  virtual void Relayout() = 0;
  // Returns the previous state.
  virtual bool EnableEvents(bool enable) = 0;
  virtual Core::C2DPoint GetPosition() const = 0;
  virtual Core::IEventProvider& GetPositionChangedEvent() = 0;
  virtual void ForceSize(const Core::C2DSize& size) = 0;
  virtual void ForceHeight(const Core::C2DSize& size) = 0;
  virtual void ForceWidth(const Core::C2DSize& size) = 0;
  virtual Core::C2DVector GetOffset() const = 0;
  virtual void SetOffset(const Core::C2DVector& offset) = 0;
};

}  // namespace Orvel::Layout
