#pragma once
// A window of ours as the toolkit sees it: a child of a foreign window (the host's) or of the root, with an
// ARGB32 back buffer that its painter draws the gathered damage into at the pump's redraw. The window system's
// library (platform/x11) implements it.
#include <cstdint>
#include <memory>

#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/WindowHandles.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/events/IEvent.h"

namespace Orvel::GUI {
class IViewHost;
}

namespace Orvel::GUI::WindowSystem {

class INativeWindow;

// One event of a window as the toolkit reads it: what a native host and a pop-up menu read of it, and the native
// event itself (for the window's input reader and the input listeners), alive for the call.
struct CWindowEvent {
  CHostEvent host;
  CMenuInput menu;
  INativeEvent& native;
};

// Paints the damaged part of a window into its back buffer; the window system's events other than exposure go
// here too.
class INativeWindowPainter {
 public:
  virtual void Paint(INativeWindow& window, const Core::C2DRectangle& area) = 0;
  virtual void OnEvent(INativeWindow& window, const CWindowEvent& event) {}

 protected:
  virtual ~INativeWindowPainter() = default;
};

class INativeWindow {
 public:
  // parent kNone makes a top-level window; otherwise parent is a foreign window. Null without a server, for an
  // empty size, or when the parent does not exist. kindName names the window's class for window managers.
  static std::unique_ptr<INativeWindow> Create(WindowId parent, const Core::C2DRectangle& rect, const char* kindName,
                                               INativeWindowPainter* painter = nullptr);
  // A window of ours still alive, or null (null, foreign and freed handles alike).
  static INativeWindow* FromHandle(WindowHandle handle);
  virtual ~INativeWindow() = default;

  // The window object as the platform utilities take it.
  virtual WindowHandle GetHandle() = 0;
  // The view host that draws a tree of view nodes into this window.
  virtual IViewHost* GetViewHost() = 0;
  virtual WindowId GetId() const = 0;

  virtual Core::C2DPoint GetPosition() const = 0;
  virtual Core::C2DSize GetSize() const = 0;
  // Unchanged values send nothing to the window system.
  virtual void SetPosition(const Core::C2DPoint& position) = 0;
  // A new size makes a new, cleared back buffer and damages the whole window.
  virtual void SetSize(const Core::C2DSize& size) = 0;
  // Takes over a geometry the window system reports (a window manager moved or resized the window) without
  // asking for it again.
  virtual void AdoptGeometry(const Core::C2DRectangle& rect) = 0;
  virtual void Show(bool show) = 0;
  // Moves the window into another foreign window (kNone: the root) at position, keeping its content. False when the
  // window or the new parent is gone; the window then stays where it was (or gone).
  virtual bool Reparent(WindowId parent, const Core::C2DPoint& position) = 0;
  virtual void Raise() = 0;
  // The window's top-left corner in screen coordinates (its stored position when the server is gone).
  virtual Core::C2DPoint GetScreenPosition() const = 0;

  // The back buffer: ARGB32, rows of GetSize().width pixels.
  virtual std::uint8_t* GetPixels() const = 0;
  virtual void Invalidate(const Core::C2DRectangle& area) = 0;
  // Draws the damage gathered since the last redraw and pushes it; nothing when there is none.
  virtual void Redraw() = 0;
};

}  // namespace Orvel::GUI::WindowSystem
