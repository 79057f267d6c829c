#pragma once
// Something holding notifications raised on a real-time thread, delivered later by a thread that may wait.
#include "core/events/CPendingMark.h"

namespace Orvel::Core {

class IPendingEvents {
 public:
  // Runs the listeners of every notification raised since the last call, once each; true when there was one.
  virtual bool DeliverPendingEvents() = 0;
  // From now on raises bits of mark after each notification it holds (null: no more), so that a drain asks it
  // only when it takes those bits; false when it cannot, and is then asked at every drain. The mark outlives
  // the raises.
  virtual bool SetPendingMark(CPendingMark* /*mark*/, CPendingMark::Bits /*bits*/) { return false; }
  virtual ~IPendingEvents() = default;
};

}  // namespace Orvel::Core
