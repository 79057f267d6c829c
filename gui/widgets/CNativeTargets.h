#pragma once
// The targets every native widget owns and answers when no subclass supplies its own. "Default" hands
// the message to the owner's default handling (IWindowProc), which here does nothing and sends
// nothing on to the host's window: what nobody handles is dropped.
#include "gui/targets/IInputTargets.h"
#include "gui/widgets/IWidget.h"
#include "gui/widgets/IWidgetEventsTarget.h"

namespace Orvel::GUI {

class CNativeMouseTarget : public IMouseTarget {
 public:
  explicit CNativeMouseTarget(IWindowProc* owner) : mOwner(owner) {}

  void OnLeftButtonDown(const IMouseEvent& event) override;
  void OnLeftButtonUp(const IMouseEvent& event) override;
  void OnLeftClick(const IMouseEvent& event) override;
  void OnLeftDoubleClick(const IMouseEvent& event) override;
  void OnRightButtonDown(const IMouseEvent& event) override;
  void OnRightButtonUp(const IMouseEvent& event) override;
  void OnRightClick(const IMouseEvent& event) override {}
  void OnRightDoubleClick(const IMouseEvent& event) override;
  void OnMouseEnter(const IMouseEvent& event) override {}
  void OnMouseMove(const IMouseEvent& event) override {}
  void OnMouseHover(const IMouseEvent& event) override;
  void OnMouseLeave(const IEvent& event) override {}
  void OnMouseDrag(const IMouseEvent& event) override;
  void OnMouseWheel(const IMouseWheelEvent& event) override;

 private:
  IWindowProc* mOwner;
};

class CNativeKeyboardTarget : public IKeyboardTarget {
 public:
  explicit CNativeKeyboardTarget(IWindowProc* owner) : mOwner(owner) {}

  void OnKeyDown(const IKeyEvent& event) override;
  void OnKeyUp(const IKeyEvent& event) override;
  void OnKeyEvent2(const IKeyEvent& event) override;
  // Keys are left to the default handling by the dispatcher itself.
  bool AcceptsKey(const IKeyEvent& event) override { return false; }
  void OnFocus(const IEvent& event) override;
  void OnLostFocus(const IEvent& event) override;

 private:
  IWindowProc* mOwner;
};

class CNativeWidgetEventsHandler : public virtual IWidgetEventsTarget {
 public:
  explicit CNativeWidgetEventsHandler(IWindowProc* owner) : mOwner(owner) {}

  void OnSize(const ISizeEvent& event) override {}
  void OnMove(const IPositionEvent& event) override {}
  void OnEnable(const IEnableEvent& event) override {}
  void OnOtherEvent(const IEvent& event) override {}
  bool OnOpen(const IWindowCreateEvent& event) override { return true; }
  void OnClose(const IEvent& event) override {}
  void OnMovedToWindow(const IEvent& event) override;
  void PassToDefault(const IEvent& event);

 private:
  IWindowProc* mOwner;
};

}  // namespace Orvel::GUI
