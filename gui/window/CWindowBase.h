#pragma once
// A top-level window of ours made from the state the window root keeps: its widgets are view nodes
// drawn into it, the window manager's close button asks before it closes, moves and resizes are
// followed, owners close the windows they own, and child windows move along with their parent.
// GUI thread only.
#include <memory>

#include "gui/events/IInputEvents.h"
#include "gui/window/CWindowRoot.h"
#include "platform/windowing/events/InputMessage.h"

namespace Orvel::GUI {

class CWindowBase : public CWindowRoot {
 public:
  // Window styles: titled panel without minimise and maximise, the same closable, and a titled,
  // closable window.
  static constexpr int kPanelStyle = 17;
  static constexpr int kClosablePanelStyle = 19;
  static constexpr int kWindowStyle = 3;

  CWindowBase();
  // Closes the window without notifying anything of its own; windows it owns still close.
  ~CWindowBase() override;

  // ISystemObject
  System::ITimerProvider* GetTimerProvider() override;
  System::IThreadInvoker* GetThreadInvoker() override;
  void DefaultProc(INativeEvent& event) override { OnNativeEvent(event); }

  // IWindow
  IWidget* GetContent() override;
  // With a window, the widget's view (made now when the widget has none) fills the window, and the
  // window takes the widget's size.
  void SetContent(IWidget* widget, bool owned) override;
  void SetOwnerWindow(WindowSystem::WindowHandle owner) override { SetParentWindow(owner, false); }
  void Destroy() override { Close(); }
  void SetSize(const Core::C2DSize& size) override;
  void SetPosition(const Core::C2DPoint& position) override;
  void Move(const Core::C2DVector& displacement) override;
  // The window it belongs to: its owner, else the parent of a child window, else null.
  WindowSystem::WindowHandle GetOwnerWindow() const override;

  // Nothing without a window. Windows it owns close first; then the user-close event when the user
  // asked, the close event, OnNativeDestroy; the window is gone afterwards and can be made again.
  virtual void Close();
  // What the last Close left to the run loop's next round (the platform window, its server resources) goes now.
  // For a modal run that closed its own window after its loop ended: nothing of the window is on the stack then,
  // and a host that stops calling in leaves nothing behind.
  void FinishClose();
  // The view node widgets are made in to appear in the window (null without one).
  Core::ViewHandle GetContentView() const;
  // parent: a native window handle (anything else: none). A child moves along with its parent; an
  // owned window closes with its owner. Either is kept above other windows when the parent is.
  virtual void SetParentWindow(WindowSystem::WindowHandle parent, bool asChild);
  void BindToCurrentThread();

 protected:
  // Makes the platform window from the stored state (an existing one is closed first) and asks
  // OnOpenWindow, which may refuse it. True when the window exists afterwards.
  bool CreateNativeWindow(WindowSystem::WindowHandle parent, int style);
  virtual bool OnOpenWindow(const IWindowCreateEvent& event) { return true; }
  // The window manager's close button: true lets the window close.
  virtual bool OnShouldClose() { return true; }
  // A key no widget of the window took; true when the window used it.
  virtual bool OnWindowKey(const CInputMessage& message) { return false; }
  // The window it belongs to closes, or its host hid it: it closes too (a box as cancelled, where it tells).
  virtual void OnOwnerClosed() { Close(); }
  virtual void OnNativeDestroy(INativeEvent& event);
  // What nobody handled ends here; X has no default handling.
  virtual void OnNativeEvent(INativeEvent& event) {}
  virtual void OnResized() {}
  virtual void OnMoved() {}
  virtual void OnWillClose() {}
  // False once the object is being destroyed (kept by loops that may outlive it).
  std::shared_ptr<const bool> GetAliveToken() const;

 private:
  struct Impl;
  friend struct CWindowBaseTestAccess;
  void Resized();
  void Moved(const Core::C2DPoint& before);
  void AttachContent();
  void UnsubscribeContent();
  void StopNotifications();

  std::unique_ptr<Impl> mImpl;
};

}  // namespace Orvel::GUI
