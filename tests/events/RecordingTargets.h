#pragma once
// Targets that write down every call with what its event reported.
#include <string>
#include <vector>

#include "gui/targets/IInputTargets.h"

namespace OrvelTest {

using namespace Orvel::GUI;

struct CRecordingMouse : IMouseTarget {
  std::vector<std::string> calls;
  std::vector<const void*> events;  // the event objects, in call order
  // Left and right button states of each mouse event, "LR" for both down, "--" for none.
  std::vector<std::string> buttons;

  void Note(const char* name, const IMouseEvent& event) {
    calls.push_back(name);
    events.push_back(&event);
    buttons.push_back(std::string(event.IsButtonDown(0) ? "L" : "-") + (event.IsButtonDown(1) ? "R" : "-"));
  }
  void OnLeftButtonDown(const IMouseEvent& e) override { Note("LeftDown", e); }
  void OnLeftButtonUp(const IMouseEvent& e) override { Note("LeftUp", e); }
  void OnLeftClick(const IMouseEvent& e) override { Note("LeftClick", e); }
  void OnLeftDoubleClick(const IMouseEvent& e) override { Note("LeftDoubleClick", e); }
  void OnRightButtonDown(const IMouseEvent& e) override { Note("RightDown", e); }
  void OnRightButtonUp(const IMouseEvent& e) override { Note("RightUp", e); }
  void OnRightClick(const IMouseEvent& e) override { Note("RightClick", e); }
  void OnRightDoubleClick(const IMouseEvent& e) override { Note("RightDoubleClick", e); }
  void OnMouseEnter(const IMouseEvent& e) override { Note("Enter", e); }
  void OnMouseMove(const IMouseEvent& e) override { Note("Move", e); }
  void OnMouseHover(const IMouseEvent& e) override { Note("Hover", e); }
  void OnMouseLeave(const IEvent& e) override {
    calls.push_back("Leave");
    events.push_back(&e);
  }
  void OnMouseDrag(const IMouseEvent& e) override { Note("Drag", e); }
  void OnMouseWheel(const IMouseWheelEvent& e) override {
    calls.push_back("Wheel " + std::to_string(e.GetDelta()));
    events.push_back(&e);
  }
};

struct CRecordingKeyboard : IKeyboardTarget {
  bool accepts = true;
  std::vector<std::string> calls;
  std::vector<const void*> events;
  // Per call: the event's native event (valid only during the call, kept for comparison) and
  // whether it carries a platform message.
  std::vector<const void*> natives;
  std::vector<bool> carriesMessage;
  int asked = 0;

  void Note(const char* name, const IKeyEvent& e) {
    calls.push_back(std::string(name) + " " + std::to_string(e.GetKey()));
    events.push_back(&e);
    natives.push_back(e.GetNativeEvent());
    carriesMessage.push_back(e.GetNativeEvent() && e.GetNativeEvent()->GetPlatformEvent());
  }
  void OnKeyDown(const IKeyEvent& e) override { Note("KeyDown", e); }
  void OnKeyUp(const IKeyEvent& e) override { Note("KeyUp", e); }
  void OnKeyEvent2(const IKeyEvent& e) override { Note("KeyEvent2", e); }
  bool AcceptsKey(const IKeyEvent&) override {
    ++asked;
    return accepts;
  }
  void OnFocus(const IEvent& e) override {
    calls.push_back("Focus");
    events.push_back(&e);
  }
  void OnLostFocus(const IEvent& e) override {
    calls.push_back("LostFocus");
    events.push_back(&e);
  }
};

}  // namespace OrvelTest
