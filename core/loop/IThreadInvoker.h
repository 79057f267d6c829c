#pragma once
#include "core/commands/ICommand.h"

namespace Orvel::System {

// Runs a command on one particular thread. With owned = true the invoker deletes the command after running it,
// and also when it cannot run it; with owned = false the caller keeps it alive until it has run.
class IThreadInvoker {
 public:
  // Runs the command and returns once it has run. False when it could not be run.
  virtual bool InvokeSync(Core::ICommand* command, bool owned) = 0;
  // Queues the command and returns at once.
  virtual bool InvokeAsync(Core::ICommand* command, bool owned) = 0;
  virtual ~IThreadInvoker() = default;
};

}  // namespace Orvel::System
