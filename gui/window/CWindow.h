#pragma once
// The window every dialog derives from: panels and windows under a parent window, the default
// events and keyboard targets, Escape closing it on request, and the modal run. Subclasses make the
// platform window in DoCreate through one of the creation routines.
#include "gui/native/CWidget.h"
#include "gui/widgets/CNativeTargets.h"
#include "gui/window/CWindowBase.h"
#include "gui/window/ICreatableWindow.h"

namespace Orvel::GUI {

class ILightWidget;

class CWindow : public CWindowBase, public virtual ICreatableWindow {
 public:
  CWindow();

  // Under parent (a native window handle; anything else: no owner). A panel is a utility window that
  // cannot be minimised or maximised; the closable panel adds the close button; a window has them all.
  bool CreatePanel(WindowSystem::WindowHandle parent) { return CreateNativeWindow(parent, kPanelStyle); }
  bool CreateClosablePanel(WindowSystem::WindowHandle parent) {
    return CreateNativeWindow(parent, kClosablePanelStyle);
  }
  bool CreateWindow(WindowSystem::WindowHandle parent) { return CreateNativeWindow(parent, kWindowStyle); }

  // Pumps the GUI thread's run loop until the window closes by any path (its owner closing, the
  // server going away and the object being destroyed included); meanwhile our other windows take
  // no input. Returns at once without a window or a run loop.
  void RunModal();
  bool IsModal() const { return mModal; }

  // IChildCreate: the parent is the window holding the widget.
  bool CreateInWidget(IWidget& parent) override { return CreateWithParent(parent.GetOwnerWindow()); }
  bool CreateInWindow(IWindow& parent) override { return CreateWithParent(parent.GetNativeHandle()); }
  // Under the window holding the light widget's host, placed at the light widget's place on the
  // screen. False without a host.
  bool CreateInLightWidget(ILightWidget& light) override;
  virtual bool CreateWithParent(WindowSystem::WindowHandle parent) { return DoCreate(parent); }

  virtual IWidgetEventsTarget* GetWidgetEventsTarget() { return &mEventsHandler; }
  virtual IKeyboardTarget* GetKeyboardTarget() { return &mKeyboardTarget; }

 protected:
  virtual bool DoCreate(WindowSystem::WindowHandle parent) = 0;
  bool OnOpenWindow(const IWindowCreateEvent& event) override { return GetWidgetEventsTarget()->OnOpen(event); }
  void OnNativeDestroy(INativeEvent& event) override;
  bool OnWindowKey(const CInputMessage& message) override;

 private:
  CNativeWidgetEventsHandler mEventsHandler;
  CNativeKeyboardTarget mKeyboardTarget;
  bool mModal = false;
};

// Places the window in the middle of the first screen.
void CenterWindow(IWindow& window);

}  // namespace Orvel::GUI
