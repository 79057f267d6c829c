#include "datamodel/actions/CAction.h"

namespace Orvel::DataModel::Objects {

void CAction::SetEnabled(bool enabled) {
  if (enabled == mEnabled) return;
  mEnabled = enabled;
  mEnableChangedEvent.Notify();
}

void CAction::Execute() {
  Core::ICommand* command = mCommand.Get();
  if (mEnabled && command != nullptr) command->Execute();
}

void CAction::SetCommand(Core::ICommand* command, int ownership) {
  mCommand.Set(command, ownership);
}

void CAction::Disconnect() {
  mCommand.Set(nullptr, 0);
}

}  // namespace Orvel::DataModel::Objects
