#pragma once
// The native event over one X event; the event stays the caller's and must outlive the wrapper.
#include <X11/Xlib.h>

#include "platform/windowing/InputReader.h"
#include "platform/windowing/events/IEvent.h"

namespace Orvel::GUI::X11 {

class CXNativeEvent : public WindowSystem::CNativeEvent {
 public:
  explicit CXNativeEvent(const XEvent& event) : CNativeEvent(&event) {}
};

}  // namespace Orvel::GUI::X11
