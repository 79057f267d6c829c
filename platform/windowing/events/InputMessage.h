#pragma once
// One input message as the platform layer read it, in the framework's terms: what the dispatcher
// and the event objects built over it need, with the platform message kept as its native event.
#include <cstdint>

#include "core/geometry/C2DPoint.h"
#include "platform/windowing/events/IEvent.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI {

enum class EInputKind {
  kNone,  // not an input message the dispatcher knows
  kLeftDown,
  kLeftUp,
  kRightDown,
  kRightUp,
  kOtherDown,  // other buttons go to the default handling
  kOtherUp,
  kDrag,  // moved with the left, right or third button held
  // The pointer tracking of the native widget handles these three, not the dispatcher.
  kMove,
  kEnter,
  kLeave,
  kKeyDown,
  kKeyUp,
  kModifiersChanged,  // a Shift, Alt, Control or other modifier key went down or up
  kWheel,
};

struct CInputMessage {
  EInputKind kind = EInputKind::kNone;
  // The message itself; null when there is none.
  INativeEvent* native = nullptr;
  // Presses counted by the platform layer; a release carries the count of its press.
  int clickCount = 0;
  Core::C2DPoint position;
  // ModifierFlag bits the message reports; after the change for kModifiersChanged.
  std::uint32_t modifiers = 0;
  std::uint8_t key = KeyCodes::kNone;
  std::int32_t character = -1;
  // For a key with no text of its own (Home, End, Insert, the function keys): its unit of the function-key
  // block (KeyUnit), else -1.
  std::int32_t functionKey = -1;
  std::int32_t wheelDelta = 0;
};

}  // namespace Orvel::GUI
