#include "SkinEngine/model/CLinkQueue.h"

namespace Orvel::AppEngine {

CLinkQueue::~CLinkQueue() {
  for (Core::TIReturnCommand<bool>* command : mCommands) delete command;
}

void CLinkQueue::Add(Core::TIReturnCommand<bool>* command) {
  if (command != nullptr) mCommands.push_back(command);
}

bool CLinkQueue::Run(Core::IMessageLog* log) {
  if (log != nullptr) log->AddMessage(Core::kMessageInfo, "Linking objects...", 0);
  // Taken out first: a command that queues another one while it runs adds to the next phase.
  std::vector<Core::TIReturnCommand<bool>*> commands;
  commands.swap(mCommands);
  bool result = true;
  for (Core::TIReturnCommand<bool>* command : commands) {
    result = command->Execute() && result;
    delete command;
  }
  return result;
}

}  // namespace Orvel::AppEngine
