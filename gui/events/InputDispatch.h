#pragma once
// The native widget's dispatcher: one input message becomes calls on the widget's mouse and
// keyboard targets.
#include <cstdint>

#include "gui/targets/IInputTargets.h"
#include "platform/windowing/events/InputMessage.h"

namespace Orvel::GUI {

// Kept per native widget, all initially clear.
struct CInputState {
  bool left = false;
  bool right = false;
  bool third = false;           // no message sets it
  std::uint32_t modifiers = 0;  // the last modifier state seen, ModifierFlag bits
};

// Asked after each handler that may end its widget: false once the targets are gone (destroyed by
// their own handler), and then the dispatch calls them no further.
class IDispatchGuard {
 public:
  virtual bool TargetsAlive() const = 0;

 protected:
  ~IDispatchGuard() = default;
};

// Calls the targets for the message and updates the state (always before a handler runs). Answers true when the message
// goes on to the platform's default handling: keys the keyboard target does not accept, every modifier change, and
// every kind the table does not name (pointer moves, entries and exits included: the widget's pointer tracking handles
// those).
bool DispatchInput(const CInputMessage& message, CInputState& state, IMouseTarget& mouse, IKeyboardTarget& keyboard,
                   const IDispatchGuard* guard = nullptr);

}  // namespace Orvel::GUI
