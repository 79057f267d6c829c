#pragma once
// An ordinary titled window with a close button (not a panel): the window that shows a hosted
// plug-in's editor derives from it.
#include "gui/window/CWindow.h"

namespace Orvel::GUI {

class CFrameWindow : public CWindow {
 protected:
  bool DoCreate(WindowSystem::WindowHandle parent) override { return CreateWindow(parent); }
};

}  // namespace Orvel::GUI
