#pragma once
// The window a tree of native views draws into, as the views see it: implemented by the window system's
// windows, so that the views need nothing of the window system itself.
#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI {

// The window a tree of views draws into.
class IViewHost {
 public:
  // Handle of the window (for the window utilities).
  virtual WindowSystem::WindowHandle GetHostHandle() = 0;
  // Marks this part of the window (window coordinates) for the next redraw.
  virtual void InvalidateHostRect(const Core::C2DRectangle& rect) = 0;
  // The window's top-left corner in global coordinates.
  virtual Core::C2DPoint GetHostScreenPosition() const = 0;
  // The window takes the size of its content view.
  virtual void OnContentSizeChanged(const Core::C2DSize& size) = 0;
  // The window the user works in (for a window inside a host's: the host's top-level is the active one).
  virtual bool IsHostKey() const = 0;
  // The keyboard focus is on this window itself, so its keys come to us.
  virtual bool HasHostInputFocus() const { return IsHostKey(); }
  virtual void MakeHostKey() = 0;

 protected:
  virtual ~IViewHost() = default;
};

}  // namespace Orvel::GUI
