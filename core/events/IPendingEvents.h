#pragma once
// Something holding notifications raised on a real-time thread, delivered later by a thread that may wait.

namespace Orvel::Core {

class IPendingEvents {
 public:
  // Runs the listeners of every notification raised since the last call, once each; true when there was one.
  virtual bool DeliverPendingEvents() = 0;
  virtual ~IPendingEvents() = default;
};

}  // namespace Orvel::Core
