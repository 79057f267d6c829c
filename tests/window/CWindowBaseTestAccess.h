#pragma once
// What the window tests read of a window: which window it belongs to.
#include "gui/window/CWindowBase.h"
#include "gui/window/CWindowBaseImpl.h"

namespace Orvel::GUI {

struct CWindowBaseTestAccess {
  // The owner window, else the parent of a child window, else null.
  static WindowSystem::WindowHandle GetOwningWindow(const CWindowBase& window) {
    if (window.mImpl->owner) return window.mImpl->owner;
    return window.mImpl->childOf ? window.mImpl->childOf->GetNativeHandle() : nullptr;
  }
};

}  // namespace Orvel::GUI
