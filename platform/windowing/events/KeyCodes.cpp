/*
 * Turns one unshifted character unit into a framework key code without keeping state: keys with a
 * code of their own leave through the switch, the rest are sorted by range.
 */
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI {

std::uint8_t TranslateKeyUnit(int unit, bool functionKey) {
  switch (unit) {
    case -1:
      return KeyCodes::kNone;
    case 0x0D:
      return KeyCodes::kReturn;
    case 0x20:
      return KeyCodes::kSpace;
    case 0x09:
      return KeyCodes::kTab;
    case 0x1B:
      return KeyCodes::kEscape;
    case KeyUnit::kMenu:
      return KeyCodes::kOption;
    case KeyUnit::kUp:
      return KeyCodes::kUp;
    case KeyUnit::kDown:
      return KeyCodes::kDown;
    case KeyUnit::kLeft:
      return KeyCodes::kLeft;
    case KeyUnit::kRight:
      return KeyCodes::kRight;
    case KeyUnit::kPageUp:
      return KeyCodes::kPageUp;
    case KeyUnit::kPageDown:
      return KeyCodes::kPageDown;
    case KeyUnit::kBackspace:
    case KeyUnit::kDeleteFunction:
      // The flag alone decides, whichever unit came: 0x7F with it set gives kDelete, 0xF728
      // without it gives kBackspace.
      return functionKey ? KeyCodes::kDelete : KeyCodes::kBackspace;
    default:
      break;
  }
  if (unit < 0 || unit > 0xFFFF) return KeyCodes::kNone;
  // Function keys that stand for no key the framework knows.
  if ((unit >= 0xF736 && unit <= 0xF73B) || (unit >= KeyUnit::kPrev && unit <= KeyUnit::kModeSwitch)) {
    return KeyCodes::kNone;
  }
  // Function keys outside those ranges end here too: Home (0xF729) gives kCharacter just as 0x41
  // does.
  return KeyCodes::kCharacter;
}

}  // namespace Orvel::GUI
