#pragma once
// Input scripts for the widget tests (knob, button, drop-down, pad): each step an input message sent through
// the native dispatcher into one light widget of a tree hosted without a server, or a check the test makes.
#include <cstdint>
#include <vector>

#include "gui/events/InputDispatch.h"
#include "platform/windowing/events/KeyCodes.h"
#include "tests/widgets/KnobSupport.h"

namespace OrvelTest::InputSteps {

enum class EStep {
  kDown,
  kUp,
  kDrag,
  kMove,         // the pointer over the widget without a button (straight to the widget's mouse target)
  kDoubleClick,  // the second press and release of a double click (click count 2)
  kRightDown,
  kRightUp,
  kRightClick,  // press and release of the right button
  kWheel,       // arg: delta
  kKey,         // arg: key code, character: the character
  kKeyUp,
  kEnter,
  kLeave,
  kFocus,    // arg: 1 takes the focus, 0 gives it up
  kEnable,   // arg: 1 enables the widget, 0 disables it
  kRunLoop,  // runs what was posted to the run loop
  // Checks, read by each test.
  kPosition,   // expect: the (first) control's position
  kPosition2,  // expect: the second control's position
  kPosition3,  // expect: the third control's position
  kOpen,       // arg: a gesture is open (1) or not
  kState,      // arg: the drawn state
  kFrame,      // arg: the film strip's frame shown
  kRuns,       // arg: how often the action ran
};

struct CStep {
  EStep kind;
  int x = 0;
  int y = 0;
  std::uint32_t mods = 0;
  int arg = 0;
  int character = -1;
  double expect = 0.0;
};

inline CStep Press(int x = 5, int y = 5, std::uint32_t mods = 0) {
  return {EStep::kDown, x, y, mods};
}
inline CStep Release(int x = 5, int y = 5, std::uint32_t mods = 0) {
  return {EStep::kUp, x, y, mods};
}
inline CStep DragTo(int x, int y, std::uint32_t mods = 0) {
  return {EStep::kDrag, x, y, mods};
}
inline CStep MoveTo(int x, int y) {
  return {EStep::kMove, x, y};
}
inline CStep Wheel(int delta, std::uint32_t mods = 0) {
  return {EStep::kWheel, 0, 0, mods, delta};
}
inline CStep KeyDown(int key, int character = -1) {
  return {EStep::kKey, 0, 0, 0, key, character};
}
inline CStep KeyUp(int key, int character = -1) {
  return {EStep::kKeyUp, 0, 0, 0, key, character};
}
inline CStep Char(int character) {
  return {EStep::kKey, 0, 0, 0, Orvel::GUI::KeyCodes::kCharacter, character};
}
inline CStep CharUp(int character) {
  return {EStep::kKeyUp, 0, 0, 0, Orvel::GUI::KeyCodes::kCharacter, character};
}
inline CStep Do(EStep kind, int arg = 0) {
  return {kind, 5, 5, 0, arg};
}
inline CStep IsAt(double position, EStep which = EStep::kPosition) {
  return {which, 0, 0, 0, 0, -1, position};
}
inline CStep Is(EStep check, int value) {
  return {check, 0, 0, 0, value};
}

// A mouse event at a point with modifier bits, for the targets the dispatcher does not feed.
class CPointEvent final : public Orvel::GUI::IMouseEvent {
 public:
  CPointEvent(Orvel::Core::C2DPoint point, std::uint32_t mods) : mPoint(point), mMods(mods) {}
  Orvel::GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
  Orvel::Core::C2DPoint GetPosition() const override { return mPoint; }
  bool IsModifierDown(int index) const override { return (mMods >> index) & 1u; }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }

 private:
  Orvel::Core::C2DPoint mPoint;
  std::uint32_t mMods;
};

// Sends an input step to the widget; false for steps that are not input (checks, the run loop).
inline bool SendStep(KnobSupport::CLightDriver& driver, const CStep& step, Orvel::GUI::CLightWidget& widget,
                     const Orvel::GUI::IDispatchGuard* guard = nullptr) {
  using Orvel::GUI::EInputKind;
  Orvel::GUI::CInputMessage message;
  message.position = Orvel::Core::C2DPoint(step.x, step.y);
  message.modifiers = step.mods;
  message.clickCount = 1;
  switch (step.kind) {
    case EStep::kDown:
      message.kind = EInputKind::kLeftDown;
      break;
    case EStep::kUp:
      message.kind = EInputKind::kLeftUp;
      break;
    case EStep::kDrag:
      message.kind = EInputKind::kDrag;
      break;
    case EStep::kMove:
      widget.GetLightMouseTarget()->OnMouseMove(CPointEvent(message.position, step.mods));
      return true;
    case EStep::kDoubleClick:
      message.clickCount = 2;
      message.kind = EInputKind::kLeftDown;
      driver.Send(message, guard);
      message.kind = EInputKind::kLeftUp;
      break;
    case EStep::kRightDown:
      message.kind = EInputKind::kRightDown;
      break;
    case EStep::kRightUp:
      message.kind = EInputKind::kRightUp;
      break;
    case EStep::kRightClick:
      message.kind = EInputKind::kRightDown;
      driver.Send(message, guard);
      message.kind = EInputKind::kRightUp;
      break;
    case EStep::kWheel:
      message.kind = EInputKind::kWheel;
      message.wheelDelta = step.arg;
      break;
    case EStep::kKey:
    case EStep::kKeyUp:
      message.kind = step.kind == EStep::kKey ? EInputKind::kKeyDown : EInputKind::kKeyUp;
      message.key = static_cast<std::uint8_t>(step.arg);
      message.character = step.character;
      break;
    case EStep::kEnter:
      driver.Enter();
      return true;
    case EStep::kLeave:
      driver.Leave();
      return true;
    case EStep::kFocus:
      widget.SetFocus(step.arg != 0);
      return true;
    case EStep::kEnable:
      widget.Enable(step.arg != 0);
      return true;
    default:
      return false;
  }
  driver.Send(message, guard);
  return true;
}

}  // namespace OrvelTest::InputSteps
