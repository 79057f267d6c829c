#pragma once
// A hosted plug-in's own editor, opened inside a native view of ours (the window system's window id, as the host hands
// it on).
#include "core/geometry/I2DSize.h"
#include "core/windowing/WindowId.h"

namespace Orvel::Audio::Plugin {

class IPluginEditor : public virtual Graphics::IConst2DSize {
 public:
  virtual bool Open(Core::WindowId parent) = 0;
  virtual void Close() = 0;
  // Drives the editor's own work; called regularly on the GUI thread.
  virtual void Idle() = 0;
};

}  // namespace Orvel::Audio::Plugin
