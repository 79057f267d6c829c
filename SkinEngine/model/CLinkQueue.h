#pragma once
// The deferred connections of a skin, run together once the objects they name exist.
#include <vector>

#include "core/commands/ICommand.h"
#include "core/log/IMessageLog.h"

namespace Orvel::AppEngine {

class CLinkQueue {
 public:
  CLinkQueue() = default;
  CLinkQueue(const CLinkQueue&) = delete;
  CLinkQueue& operator=(const CLinkQueue&) = delete;
  // Commands still queued are deleted without running.
  ~CLinkQueue();

  // Takes the command over; a null command is ignored.
  void Add(Core::TIReturnCommand<bool>* command);
  // Runs every command in queue order, also after a failure, deleting each right after it ran; true when all
  // succeeded. Reports the phase to log (may be null). The queue is empty afterwards.
  bool Run(Core::IMessageLog* log);
  int GetCount() const { return static_cast<int>(mCommands.size()); }

 private:
  std::vector<Core::TIReturnCommand<bool>*> mCommands;
};

}  // namespace Orvel::AppEngine
