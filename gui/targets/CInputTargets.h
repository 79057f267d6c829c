#pragma once
// Forwarding targets: the base of every control in a target chain. The next target is not owned
// and may be null, which makes the target the end of its chain.
#include "gui/targets/IInputTargets.h"

namespace Orvel::GUI {

class CMouseTarget : public IMouseTarget {
 public:
  explicit CMouseTarget(IMouseTarget* target = nullptr) : mTarget(target) {}

  void OnLeftButtonDown(const IMouseEvent& event) override;
  void OnLeftButtonUp(const IMouseEvent& event) override;
  void OnLeftClick(const IMouseEvent& event) override;
  void OnLeftDoubleClick(const IMouseEvent& event) override;
  void OnRightButtonDown(const IMouseEvent& event) override;
  void OnRightButtonUp(const IMouseEvent& event) override;
  void OnRightClick(const IMouseEvent& event) override;
  void OnRightDoubleClick(const IMouseEvent& event) override;
  void OnMouseEnter(const IMouseEvent& event) override;
  void OnMouseMove(const IMouseEvent& event) override;
  void OnMouseHover(const IMouseEvent& event) override;
  void OnMouseLeave(const IEvent& event) override;
  void OnMouseDrag(const IMouseEvent& event) override;
  void OnMouseWheel(const IMouseWheelEvent& event) override;

 private:
  IMouseTarget* mTarget;
};

class CKeyboardTarget : public IKeyboardTarget {
 public:
  explicit CKeyboardTarget(IKeyboardTarget* target = nullptr) : mTarget(target) {}

  void OnKeyDown(const IKeyEvent& event) override;
  void OnKeyUp(const IKeyEvent& event) override;
  void OnKeyEvent2(const IKeyEvent& event) override;
  // The next target's answer; false at the end of the chain.
  bool AcceptsKey(const IKeyEvent& event) override;
  void OnFocus(const IEvent& event) override;
  void OnLostFocus(const IEvent& event) override;

 private:
  IKeyboardTarget* mTarget;
};

}  // namespace Orvel::GUI
