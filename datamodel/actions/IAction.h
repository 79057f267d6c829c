#pragma once
// Actions: data-model objects that run a command (menu items, action buttons, a window's right-click action).
#include "core/commands/ICommand.h"
#include "core/loop/IEnable.h"
#include "core/runtime/IConstObjectInfo.h"
#include "datamodel/links/IDisconnectAndPause.h"

namespace Orvel::Graphics {
class I2DGraphics;
}

namespace Orvel::DataModel::Objects {

// Name, description and an optional drawing that stands for the action.
class IConstActionInfo : public virtual IConstObjectInfo {
 public:
  // Null when the action has no drawing.
  virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo {
 public:
  // ownership 1 hands the drawing over; otherwise its owner keeps it alive while the info shows it. An owned
  // drawing replaced by another is deleted; handing back the held one keeps it.
  virtual void SetGraphics(const Graphics::I2DGraphics* graphics, int ownership) = 0;
};

class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand {
 public:
  virtual const IConstActionInfo& GetInfo() const = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable {};

// An action that can drop its command, so that a command bound to a closing skin never runs again.
class IConstActionWrapper : public virtual IAction, public virtual Core::IDisconnect {};

}  // namespace Orvel::DataModel::Objects
