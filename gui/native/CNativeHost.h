#pragma once
// The window of ours that holds a tree of view nodes (one per top level; the editor's is a child of
// the host's window): draws the tree's damage back to front into the window's back buffer and routes
// the pointer to the frontmost widget whose hit test agrees.
#include <memory>

#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/WindowHandles.h"
#include "platform/windowing/events/InputMessage.h"

namespace Orvel::Graphics {
class IBitmap;
}

namespace Orvel::GUI {

class CViewNode;
class IViewHost;
class CWidget;
class CWidgetBase;

// What a top-level window of ours hears from its window beyond its widgets' input.
class INativeHostListener {
 public:
  // A key or modifier change no widget took; true when the window used it.
  virtual bool OnUnhandledKey(const CInputMessage& message) = 0;
  // The window manager asks the window to close (its close button).
  virtual void OnCloseRequest() = 0;
  // The server moved or resized the window; the window has taken the new geometry over.
  virtual void OnGeometryChanged(bool moved, bool resized) = 0;
  // The window got or lost the keyboard focus.
  virtual void OnKeyWindowChanged() = 0;

 protected:
  virtual ~INativeHostListener() = default;
};

// Hears where the pointer is over one window of ours (the window's coordinates): moves, entries and
// exits (inside false), and presses. Tooltips use it.
class IPointerWatcher {
 public:
  virtual void OnPointer(const Core::C2DPoint& point, bool inside, bool pressed) = 0;

 protected:
  virtual ~IPointerWatcher() = default;
};

// Installs watcher (null: none) for the window whose view host is host (a node's GetWindowHost()).
// A window that goes forgets its watcher.
void SetPointerWatcher(const IViewHost* host, IPointerWatcher* watcher);

class CNativeHost {
 public:
  // A window under parent (a foreign window; kNone: the root) at rect whose content view is content. Null
  // without a server, for an empty rectangle, or when parent does not exist.
  static std::unique_ptr<CNativeHost> Create(WindowSystem::WindowId parent, const Core::C2DRectangle& rect,
                                             CViewNode* content, CWidget* owner, bool shown);
  CNativeHost(const CNativeHost&) = delete;
  CNativeHost& operator=(const CNativeHost&) = delete;
  ~CNativeHost();

  WindowSystem::WindowId GetWindowId() const;
  // The foreign window this one was made in (kNone: the root).
  WindowSystem::WindowId GetParentId() const;
  // The platform window object (a handle the window utilities take).
  WindowSystem::WindowHandle GetWindowHandle() const;
  void Show(bool show);
  void SetPosition(const Core::C2DPoint& position);
  // Moves the window with its content into another foreign window (kNone: the root). False when either
  // is gone.
  bool Reparent(WindowSystem::WindowId parent, const Core::C2DPoint& position);
  // Null: none. Also makes the window's geometry follow what the server reports (top-level windows).
  void SetListener(INativeHostListener* listener);

 private:
  struct Impl;
  friend struct CNativeHostTestAccess;
  explicit CNativeHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> mImpl;
};

// The frontmost widget at point (root's coordinates) whose view contains it and whose hit test is
// true; views where it is false let the point fall through to what lies behind. local receives the
// point in that widget's coordinates.
CWidgetBase* FindWidgetAt(CViewNode* root, const Core::C2DPoint& point, Core::C2DPoint* local = nullptr);

// Paints area (root's coordinates) of the tree into target (32-bit, the root's size): background
// first, then every shown node back to front, each clipped to its frame and its ancestors'. The background is
// left out where a view paints all of area opaquely.
// intoBackBuffer: target is a window's back buffer, shown only once the paint is done, so opaque buffered
// widgets draw into it straight, without a bitmap of their own in between.
void PaintViewTree(CViewNode* root, Graphics::IBitmap& target, const Core::C2DRectangle& area,
                   bool intoBackBuffer = false);

}  // namespace Orvel::GUI
