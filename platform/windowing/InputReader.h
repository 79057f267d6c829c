#pragma once
// The window system's input events of one window read as the toolkit's input messages, and the native event
// a message carries (the window system's own event, opaque here).
#include <cstdint>
#include <memory>

#include "platform/windowing/events/IEvent.h"

namespace Orvel::GUI {
struct CInputMessage;
}  // namespace Orvel::GUI

namespace Orvel::GUI::WindowSystem {

// Keeps what reading needs of earlier events (click counts follow the presses before).
class IInputReader {
 public:
  virtual ~IInputReader() = default;
  // The message for one event, with it as the message's native event. Events that are not input give kNone.
  virtual CInputMessage Read(INativeEvent& event) = 0;
};

// Typed text is read through the input method of window's connection (window: one of our window objects);
// without one through the plain lookup.
std::unique_ptr<IInputReader> CreateInputReader(WindowHandle window);

// The native event over one event, which stays the caller's and must outlive it: a value made where the event is
// read, one for each pointer motion too, so nothing is allocated.
class CNativeEvent : public virtual IEvent, public virtual INativeEvent {
 public:
  explicit CNativeEvent(const PlatformEvent* event) : mEvent(event) {}

  INativeEvent* GetNativeEvent() const override { return const_cast<CNativeEvent*>(this); }
  // Nothing: the window system has no default handling to hand a message to, and nothing is ever sent on to
  // another client's window.
  void CallSuperclass() override {}
  WindowId GetReceiver() const override;
  int GetSelector() const override;
  const PlatformEvent* GetPlatformEvent() const override { return mEvent; }
  const EventArguments* GetArguments() const override { return nullptr; }

 private:
  const PlatformEvent* mEvent;
};

}  // namespace Orvel::GUI::WindowSystem
