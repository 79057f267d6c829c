/*
 * Maps a key unit and a function-key flag to one of the framework's key codes, keeping no state: a
 * switch settles the units with a code of their own, and range checks settle what is left.
 */
#include "gui/events/KeyCodes.h"

namespace Orvel::GUI {

std::uint8_t TranslateKeyUnit(int unit, bool functionKey) {
  switch (unit) {
    case -1:
      return KeyCode::kNone;
    case 0x0D:
      return KeyCode::kReturn;
    case 0x20:
      return KeyCode::kSpace;
    case 0x09:
      return KeyCode::kTab;
    case 0x1B:
      return KeyCode::kEscape;
    case KeyUnit::kMenu:
      return KeyCode::kOption;
    case KeyUnit::kUp:
      return KeyCode::kUp;
    case KeyUnit::kDown:
      return KeyCode::kDown;
    case KeyUnit::kLeft:
      return KeyCode::kLeft;
    case KeyUnit::kRight:
      return KeyCode::kRight;
    case KeyUnit::kPageUp:
      return KeyCode::kPageUp;
    case KeyUnit::kPageDown:
      return KeyCode::kPageDown;
    case KeyUnit::kBackspace:
    case KeyUnit::kDeleteFunction:
      // For these two units the flag alone decides the code.
      return functionKey ? KeyCode::kDelete : KeyCode::kBackspace;
    default:
      break;
  }
  // A unit with its own case has returned by now, even if it lies in the ranges below.
  if (unit < 0 || unit > 0xFFFF) return KeyCode::kNone;
  // Function keys that stand for no key the framework knows.
  if ((unit >= 0xF736 && unit <= 0xF73B) || (unit >= KeyUnit::kPrev && unit <= KeyUnit::kModeSwitch)) {
    return KeyCode::kNone;
  }
  return KeyCode::kCharacter;
}

}  // namespace Orvel::GUI
