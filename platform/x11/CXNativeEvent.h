#pragma once
// The native event over one X event; the event stays the caller's and must outlive the wrapper.
#include <X11/Xlib.h>

#include "platform/windowing/InputReader.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/events/IEvent.h"

namespace Orvel::GUI::X11 {

class CXNativeEvent : public WindowSystem::CNativeEvent {
 public:
  explicit CXNativeEvent(const XEvent& event) : CNativeEvent(reinterpret_cast<const PlatformEvent*>(&event)) {}
};

// The X event behind a native event of ours.
inline const XEvent& XEventOf(const PlatformEvent& event) {
  return reinterpret_cast<const XEvent&>(event);
}

// What a native host and a pop-up menu read of one event.
WindowSystem::CHostEvent ReadHostEvent(const XEvent& event);
WindowSystem::CMenuInput ReadMenuInput(const XEvent& event);

}  // namespace Orvel::GUI::X11
