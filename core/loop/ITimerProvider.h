#pragma once
#include "core/commands/ICommand.h"

namespace Orvel::System {

// Calls a target's Execute periodically on the thread the provider serves. A provider never owns its targets.
class ITimerProvider {
 public:
  // Registers the target; a target that is already registered gets the new period instead.
  virtual void AddTimer(int milliseconds, Core::ICommand* target) = 0;
  // Stops the calls; deletes the target when deleteTarget is true, registered or not.
  virtual void RemoveTimer(Core::ICommand* target, bool deleteTarget) = 0;
  virtual ~ITimerProvider() = default;
};

}  // namespace Orvel::System
