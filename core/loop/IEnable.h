#pragma once
#include "core/events/IEventProvider.h"

namespace Orvel::Core {

class IConstEnable {
 public:
  virtual bool IsEnabled() const = 0;
  // Notified whenever the enabled state changes.
  virtual IEventProvider* GetEnableChangedEvent() = 0;
  virtual ~IConstEnable() = default;
};

class IEnable : public virtual IConstEnable {
 public:
  virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace Orvel::Core
