#pragma once
// Receivers of mouse and keyboard input. Controls chain them: each handles what it wants and passes
// the rest to the next target; the end of every chain does nothing and refuses keys.
#include "gui/events/IInputEvents.h"

namespace Orvel::GUI {

class IMouseTarget {
 public:
  virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
  virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
  virtual void OnLeftClick(const IMouseEvent& event) = 0;
  virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
  virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
  virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
  virtual void OnRightClick(const IMouseEvent& event) = 0;
  virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
  virtual void OnMouseEnter(const IMouseEvent& event) = 0;
  virtual void OnMouseMove(const IMouseEvent& event) = 0;
  // No event source sends hover reports; targets forward them.
  virtual void OnMouseHover(const IMouseEvent& event) = 0;
  // The event may carry no position.
  virtual void OnMouseLeave(const IEvent& event) = 0;
  virtual void OnMouseDrag(const IMouseEvent& event) = 0;
  virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;

  virtual ~IMouseTarget() = default;
};

class IKeyboardTarget {
 public:
  virtual void OnKeyDown(const IKeyEvent& event) = 0;
  virtual void OnKeyUp(const IKeyEvent& event) = 0;
  // A third key notification that targets forward; the native dispatcher does not send it.
  virtual void OnKeyEvent2(const IKeyEvent& event) = 0;
  // Asked before OnKeyDown and OnKeyUp; false leaves the key to the platform's default handling.
  virtual bool AcceptsKey(const IKeyEvent& event) = 0;
  virtual void OnFocus(const IEvent& event) = 0;
  virtual void OnLostFocus(const IEvent& event) = 0;

  virtual ~IKeyboardTarget() = default;
};

}  // namespace Orvel::GUI
