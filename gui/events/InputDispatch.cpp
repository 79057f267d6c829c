/*
 * Turns one input message into calls on a mouse or keyboard target and keeps the caller's button
 * and modifier state up to date. A result of true means the message is still to be handed on: a
 * refused key, a modifier change or a kind with no handler here. State is written before the
 * handlers run, and the optional guard is asked before a further call that an earlier handler may
 * have made impossible.
 */
#include "gui/events/InputDispatch.h"

#include "gui/events/CInputEvents.h"

namespace Orvel::GUI {

namespace {

// Click counts alternate: odd ones act as a single press or click, even ones as the second half of
// a double click. Zero is not odd.
bool IsOdd(int count) {
  return count % 2 != 0;
}

bool DispatchKey(const IKeyEvent& event, bool down, IKeyboardTarget& keyboard) {
  // A refused key reaches neither handler, and the caller learns that it was not used.
  if (!keyboard.AcceptsKey(event)) return true;
  if (down) {
    keyboard.OnKeyDown(event);
  } else {
    keyboard.OnKeyUp(event);
  }
  return false;
}

// Alt before Shift, so that both going up at once reports Alt first.
void DispatchModifiers(const CInputMessage& message, CInputState& state, IKeyboardTarget& keyboard,
                       const IDispatchGuard* guard) {
  static constexpr struct {
    std::uint32_t flag;
    std::uint8_t key;
  } kKeys[] = {{ModifierFlag::kOption, KeyCodes::kOption}, {ModifierFlag::kShift, KeyCodes::kShift}};
  // The state is written before any handler runs: a handler may destroy whatever holds it.
  const std::uint32_t before = state.modifiers;
  state.modifiers = message.modifiers;
  for (const auto& key : kKeys) {
    // The XOR leaves only the bits that changed: if Shift is held and Alt goes down, only Alt is
    // reported.
    if (((message.modifiers ^ before) & key.flag) == 0) continue;
    // Asked before each key, as the Alt handler may have destroyed the target that Shift would go
    // to.
    if (guard && !guard->TargetsAlive()) break;
    CModifierKeyEvent event(message, key.key);
    DispatchKey(event, (message.modifiers & key.flag) != 0, keyboard);
  }
}

}  // namespace

bool DispatchInput(const CInputMessage& message, CInputState& state, IMouseTarget& mouse, IKeyboardTarget& keyboard,
                   const IDispatchGuard* guard) {
  // A release handler may destroy its widget: its click is then never sent.
  const auto gone = [guard] { return guard && !guard->TargetsAlive(); };
  const int count = message.clickCount;
  switch (message.kind) {
    case EInputKind::kLeftDown: {
      state.left = true;
      CMouseEvent event(message, true, state.right, state.third);
      // The second press of a double click reports nothing; its release does.
      if (IsOdd(count)) mouse.OnLeftButtonDown(event);
      return false;
    }
    case EInputKind::kLeftUp: {
      // A release whose press this state never saw still reports the button up, but makes no
      // click.
      const bool wasDown = state.left;
      state.left = false;
      CMouseEvent event(message, false, state.right, state.third);
      mouse.OnLeftButtonUp(event);
      if (wasDown && !gone()) {
        // Counts 1 and 3 give a click, 2 and 4 a double click, and 0 neither.
        if (IsOdd(count)) {
          mouse.OnLeftClick(event);
        } else if (count != 0) {
          mouse.OnLeftDoubleClick(event);
        }
      }
      return false;
    }
    case EInputKind::kRightDown: {
      // The press's own event still reports the right button up.
      CMouseEvent event(message, state.left, state.right, state.third);
      state.right = true;
      if (IsOdd(count)) mouse.OnRightButtonDown(event);
      return false;
    }
    case EInputKind::kRightUp: {
      const bool wasDown = state.right;
      state.right = false;
      CMouseEvent event(message, state.left, false, state.third);
      mouse.OnRightButtonUp(event);
      if (wasDown && !gone()) {
        if (IsOdd(count)) {
          mouse.OnRightClick(event);
        } else if (count == 2) {
          // Unlike the left button, only a count of exactly 2 makes a double click; 4 gives just
          // the button up.
          mouse.OnRightDoubleClick(event);
        }
      }
      return false;
    }
    case EInputKind::kDrag: {
      CMouseEvent event(message, state.left, state.right, state.third);
      mouse.OnMouseDrag(event);
      return false;
    }
    case EInputKind::kKeyDown:
    case EInputKind::kKeyUp: {
      CKeyEvent event(message);
      return DispatchKey(event, message.kind == EInputKind::kKeyDown, keyboard);
    }
    case EInputKind::kModifiersChanged:
      DispatchModifiers(message, state, keyboard, guard);
      // Handed on whether or not the keyboard target accepted the keys.
      return true;
    case EInputKind::kWheel: {
      CMouseWheelEvent event(message);
      mouse.OnMouseWheel(event);
      return false;
    }
    case EInputKind::kNone:
    case EInputKind::kOtherDown:
    case EInputKind::kOtherUp:
    case EInputKind::kMove:
    case EInputKind::kEnter:
    case EInputKind::kLeave:
      break;
  }
  return true;
}

}  // namespace Orvel::GUI
