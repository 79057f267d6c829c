/*
 * Pairs an enabled flag with a replaceable command and forwards Execute only when the flag is on
 * and a command is set. Ownership holders decide whether a replaced drawing or command is deleted.
 */
#include "datamodel/actions/CAction.h"

#include "datamodel/drawers/I2DGraphics.h"

namespace Orvel::DataModel::Objects {

CActionInfo::CActionInfo(const char* name, const char* description, const Graphics::I2DGraphics* graphics,
                         int ownership)
    : CObjectInfo(name, description), mGraphics(graphics, ownership) {}

CActionInfo::~CActionInfo() = default;

void CActionInfo::SetGraphics(const Graphics::I2DGraphics* graphics, int ownership) {
  mGraphics.Set(graphics, ownership);
}

void CAction::SetEnabled(bool enabled) {
  if (enabled == mEnabled) return;
  // Written before the notification, so a listener that calls IsEnabled reads the new state.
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
