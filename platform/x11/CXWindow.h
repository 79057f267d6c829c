#pragma once
// The window primitive under native views and windows: one X11 window of ours, a child of a foreign
// window (the host's) or of the root, with its ARGB32 back buffer. Damage is gathered per window and,
// at the pump's redraw, painted into the back buffer and pushed rectangle by rectangle.
#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/IViewHost.h"
#include "platform/windowing/NativeWindow.h"
#include "platform/x11/CXBackBuffer.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXVisual.h"

namespace Orvel::GUI::X11 {

class CXWindow;

// Paints the damaged part of a window into its back buffer; X events other than exposure go here too.
class IXWindowPainter {
 public:
  virtual void Paint(CXWindow& window, const Core::C2DRectangle& area) = 0;
  virtual void OnXEvent(CXWindow& window, const XEvent& event) {}

 protected:
  virtual ~IXWindowPainter() = default;
};

class CXWindow final : public IXWindowClient, public IViewHost, public WindowSystem::INativeWindow {
 public:
  // Opens the library's connection when this is its first window. parent 0 makes a top-level window
  // on the root; otherwise parent is a foreign window id. Null without a server, for an empty size, or
  // when the parent does not exist. kindName names WM_CLASS (with the library's prefix). A top-level
  // window lies wholly inside the screen's work area, as near to rect as it can (its moves and growths too).
  static std::unique_ptr<CXWindow> Create(Window parent, const Core::C2DRectangle& rect, const char* kindName,
                                          IXWindowPainter* painter = nullptr);
  CXWindow(const CXWindow&) = delete;
  CXWindow& operator=(const CXWindow&) = delete;
  // Destroys the X window; the last window closes the connection.
  ~CXWindow() override;

  WindowSystem::WindowId GetId() const override { return Core::MakeWindowId(mWindow); }
  Window GetXId() const { return mWindow; }
  // False once the server or the X window is gone (a parent destroyed by its owner takes its children
  // along); the object then answers from its stored state only and sends nothing.
  bool IsAlive() const { return !mGone && mConnection && mConnection->IsAlive(); }
  const std::shared_ptr<CXConnection>& GetConnection() const { return mConnection; }

  Core::C2DPoint GetPosition() const override { return mRect.GetOrigin(); }
  Core::C2DSize GetSize() const override { return mRect.GetSize(); }
  // Unchanged values send nothing to the server.
  void SetPosition(const Core::C2DPoint& position) override;
  // A new size makes a new, cleared back buffer and damages the whole window.
  void SetSize(const Core::C2DSize& size) override;
  // Takes over a geometry the server reports (a window manager moved or resized the window) without
  // asking for it again.
  void AdoptGeometry(const Core::C2DRectangle& rect) override;
  void Show(bool show) override;
  bool IsShown() const { return mShown; }
  // Asks the server whether the window can be seen: shown itself and every ancestor too (a host may hide
  // the window it holds ours in).
  bool IsOnScreen() const;
  // Moves the window into another foreign window (0: the root) at position, keeping its content. False when
  // the window or the new parent is gone; the window then stays where it was (or gone).
  bool Reparent(WindowSystem::WindowId parent, const Core::C2DPoint& position) override;
  void Raise() override;
  void SetTitle(const char* utf8);
  // The window's top-left corner in root coordinates (its stored position when the server is gone).
  Core::C2DPoint GetScreenPosition() const override;

  std::uint8_t* GetPixels() const override { return mBuffer.GetPixels(); }
  int GetStride() const { return mBuffer.GetStride(); }
  bool UsesSharedMemory() const { return mBuffer.UsesSharedMemory(); }
  // The window's visual and depth, which pushes convert the ARGB32 pixels to.
  const CXPixelLayout& GetPixelLayout() const { return mVisual.layout; }
  // Pushes these rectangles of the back buffer now.
  bool Push(const Core::C2DRectangle* rects, int count);

  void Invalidate(const Core::C2DRectangle& area) override;
  bool HasDamage() const { return !mDamage.empty(); }

  // A window of this library still alive, or null (null, foreign and freed handles alike).
  static CXWindow* FromHandle(void* handle);
  static CXWindow* FromHandle(WindowSystem::WindowHandle handle) { return FromHandle(static_cast<void*>(handle)); }
  // The window as a handle (ours, unchecked: a relation may hold it after the window is gone).
  static WindowSystem::WindowHandle ToHandle(CXWindow* window) {
    return static_cast<WindowSystem::WindowHandle>(static_cast<void*>(window));
  }
  static CXWindow* FromHandleUnchecked(WindowSystem::WindowHandle handle) {
    return static_cast<CXWindow*>(static_cast<void*>(handle));
  }
  const std::string& GetTitle() const { return mTitle; }
  // Stored, and handed to a compositor through _NET_WM_WINDOW_OPACITY.
  void SetAlpha(float alpha);
  float GetAlpha() const { return mAlpha; }
  // A child of the root (not of a foreign window): its opacity is ours to set.
  bool IsTopLevel() const { return mTopLevel; }
  // Made on this thread while a run loop was bound here, or on a thread without one (any thread's).
  bool IsOnThisThread() const { return mThread == std::thread::id() || mThread == std::this_thread::get_id(); }
  // Key: our own top-level while it has the keyboard focus; a window inside a host's while the host's top-level
  // that holds it is the active one (asks the server).
  bool IsKey() const;
  // The keyboard focus is on this window itself.
  bool HasInputFocus() const { return mKey; }
  void MakeKey();
  // The cursor shown over the window (an X cursor id; 0: the parent's).
  void DefineCursor(unsigned long cursor);

  // INativeWindow
  WindowSystem::WindowHandle GetHandle() override { return ToHandle(this); }
  IViewHost* GetViewHost() override { return this; }

  // IViewHost: a tree of view nodes drawn into this window.
  WindowSystem::WindowHandle GetHostHandle() override { return ToHandle(this); }
  void InvalidateHostRect(const Core::C2DRectangle& rect) override { Invalidate(rect); }
  Core::C2DPoint GetHostScreenPosition() const override { return GetScreenPosition(); }
  void OnContentSizeChanged(const Core::C2DSize& size) override { SetSize(size); }
  bool IsHostKey() const override { return IsKey(); }
  bool HasHostInputFocus() const override { return mKey; }
  void MakeHostKey() override { MakeKey(); }

  // IXWindowClient
  void OnXEvent(const XEvent& event) override;
  void Redraw() override;

 private:
  // Makes windows for portable painters, which get the events through an adapter the window owns.
  friend class WindowSystem::INativeWindow;
  class CPortablePainter;

  CXWindow(std::shared_ptr<CXConnection> connection, Window window, const Core::C2DRectangle& rect,
           IXWindowPainter* painter);
  // Where a top-level window of ours goes to lie wholly inside the screen's work area (others stay where asked).
  Core::C2DRectangle OnScreen(const Core::C2DRectangle& rect) const;

  std::shared_ptr<CXConnection> mConnection;
  Window mWindow;
  Core::C2DRectangle mRect;
  IXWindowPainter* mPainter;
  std::unique_ptr<CPortablePainter> mPortablePainter;
  CXWindowVisual mVisual;
  CXBackBuffer mBuffer;
  std::vector<Core::C2DRectangle> mDamage;
  std::vector<Core::C2DRectangle> mSpareDamage;
  std::string mTitle;
  float mAlpha = 1.0f;
  bool mTopLevel = false;
  bool mShown = false;
  bool mWasShown = false;
  // Since the server said so; a window that shows again is exposed (and so drawn) again.
  bool mFullyObscured = false;
  bool mKey = false;
  bool mKeyOnceMapped = false;  // asked for the keyboard before the server showed it
  bool mGone = false;
  std::thread::id mThread;
};

}  // namespace Orvel::GUI::X11
