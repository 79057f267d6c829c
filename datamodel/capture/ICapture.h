#pragma once
// The edit gesture: an editor begins a capture when the user grabs a value and ends it on release.
#include "core/events/CEventProvider.h"

namespace Orvel::Core {

class IConstCapture {
 public:
  virtual IEventProvider& GetCaptureBegunEvent() const = 0;
  virtual IEventProvider& GetCaptureEndedEvent() const = 0;
  virtual bool IsCaptured() const = 0;
  virtual ~IConstCapture() = default;
};

// Captures do not nest and are not counted: a second begin is ignored and one end closes the gesture.
class ICapture : public virtual IConstCapture {
 public:
  virtual void BeginCapture() = 0;
  virtual void EndCapture() = 0;
};

}  // namespace Orvel::Core
