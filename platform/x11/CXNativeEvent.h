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

// The X event behind a native event of this layer, or null.
inline const XEvent* ToXEvent(const PlatformEvent* event) {
  return reinterpret_cast<const XEvent*>(event);
}

}  // namespace Orvel::GUI::X11
