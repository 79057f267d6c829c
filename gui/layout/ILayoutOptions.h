#pragma once
// How one child sits in its parent: alignment, a fixed position, ratios of the parent's room, flex.
#include "core/events/IEventProvider.h"
#include "core/geometry/Align.h"

namespace Orvel::Layout {

class ILayoutOptions {
 public:
  virtual void SetVAlign(Core::Align::EVAlign align) = 0;
  virtual void SetHAlign(Core::Align::EHAlign align) = 0;
  // A position that differs from the stored one also marks that axis as set.
  virtual void SetHPosition(int position) = 0;
  virtual void SetVPosition(int position) = 0;
  // >= 0: a fraction of the parent's inner extent; negative: the child's natural extent.
  virtual void SetWidth(float width) = 0;
  virtual void SetHeight(float height) = 0;
  // The child's share of the free space along the arranging axis.
  virtual void SetFlex(float flex) = 0;
  virtual Core::Align::EVAlign GetVAlign() const = 0;
  virtual Core::Align::EHAlign GetHAlign() const = 0;
  virtual int GetHPosition() const = 0;
  virtual int GetVPosition() const = 0;
  virtual float GetWidth() const = 0;
  virtual float GetHeight() const = 0;
  virtual float GetFlex() const = 0;
  // Fires after a setter changed its value.
  virtual Core::IEventProvider& GetChangedEvent() = 0;
  virtual ~ILayoutOptions() = default;
};

}  // namespace Orvel::Layout
