#pragma once
// The list of deferred "open" commands of a skin: each creates one view once the whole file was read. The key
// is the object the command opens, so that an object destroyed before its turn can withdraw its command.
#include "core/commands/ICommand.h"

namespace Orvel::GUI {
class IChildCreate;
}

namespace Orvel::AppEngine {

class ISkinWidgetOpenList {
 public:
  // The list owns the command.
  virtual void AddOpenCommand(const GUI::IChildCreate* key, Core::ICommand* command) = 0;
  // Deletes the command of the first entry with the key, unrun; nothing when none has it.
  virtual void RemoveOpenCommand(const GUI::IChildCreate* key) = 0;
  virtual ~ISkinWidgetOpenList() = default;
};

}  // namespace Orvel::AppEngine
