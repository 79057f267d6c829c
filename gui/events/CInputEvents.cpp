/*
 * Answers the modifier and button queries of the input events; an unknown index or button number
 * gives false.
 */
#include "gui/events/CInputEvents.h"

namespace Orvel::GUI {

bool IsModifierDown(std::uint32_t modifiers, int index) {
  // The range test comes before the shift, since shifting by a negative or too large index is
  // undefined.
  if (index < ModifierIndex::kOption || index > ModifierIndex::kControl) return false;
  return (modifiers >> index) & 1u;
}

bool CMouseEvent::IsButtonDown(int button) const {
  switch (button) {
    case MouseButton::kLeft:
      return mLeft;
    case MouseButton::kRight:
      return mRight;
    case MouseButton::kThird:
      return mThird;
    default:
      return false;
  }
}

bool CMouseEvent::IsAnyButtonDown() const {
  for (int button = 0; button <= 3; ++button) {
    if (IsButtonDown(button)) return true;
  }
  return false;
}

}  // namespace Orvel::GUI
