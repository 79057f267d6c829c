#pragma once
// A top-level window that is made under a parent after the object exists: how the openers of small
// floating windows (the fine-edit dialogs) reach them.
#include "gui/native/IChildCreate.h"
#include "gui/native/IWindow.h"

namespace Orvel::GUI {

class ICreatableWindow : public virtual IWindow, public virtual IChildCreate {
 public:
  ~ICreatableWindow() override = default;
};

}  // namespace Orvel::GUI
