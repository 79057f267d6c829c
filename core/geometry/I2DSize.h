#pragma once
// Something with a size that tells when it changes: drawers, widgets, layout cells.
#include "core/events/IEventProvider.h"
#include "core/geometry/C2DSize.h"

namespace Orvel::Graphics {

class IConst2DSize {
 public:
  virtual Core::C2DSize GetSize() const = 0;
  // Fires after the size changed.
  virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
  virtual ~IConst2DSize() = default;
};

class I2DSize : public virtual IConst2DSize {
 public:
  virtual void SetSize(const Core::C2DSize& size) = 0;
};

}  // namespace Orvel::Graphics
