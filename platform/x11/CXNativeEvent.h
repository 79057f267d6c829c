#pragma once
// The native event over one X event; the event stays the caller's and must outlive the wrapper.
#include <X11/Xlib.h>

#include "platform/windowing/events/IEvent.h"

namespace Orvel::GUI::X11 {

class CXNativeEvent : public virtual IEvent, public virtual INativeEvent {
 public:
  explicit CXNativeEvent(const XEvent& event) : mEvent(event) {}

  INativeEvent* GetNativeEvent() const override { return const_cast<CXNativeEvent*>(this); }
  // Nothing: X has no default handling to hand a message to, and nothing is ever sent on to
  // another client's window.
  void CallSuperclass() override {}
  std::uintptr_t GetReceiver() const override { return mEvent.xany.window; }
  int GetSelector() const override { return mEvent.type; }
  const PlatformEvent* GetPlatformEvent() const override { return reinterpret_cast<const PlatformEvent*>(&mEvent); }
  const void* GetArguments() const override { return nullptr; }

  const XEvent& GetXEvent() const { return mEvent; }

 private:
  const XEvent& mEvent;
};

// The X event behind a native event of this layer, or null.
inline const XEvent* ToXEvent(const PlatformEvent* event) {
  return reinterpret_cast<const XEvent*>(event);
}

}  // namespace Orvel::GUI::X11
