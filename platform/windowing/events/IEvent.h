#pragma once
// The framework's view of one input or notification message. Event objects live on the stack of the
// code that received the message and are handed on by reference; nobody keeps one after the call.
#include <variant>

#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI {

// The platform's own message, opaque outside the window system's library.
struct PlatformEvent;

// What a message carries beside itself: the area to draw or the point to test.
using EventArguments = std::variant<Core::C2DRectangle, Core::C2DPoint>;

class INativeEvent {
 public:
  // Hands the message to the platform's default handling. Nothing here: a message nobody handled is
  // dropped, never sent on to another client's window.
  virtual void CallSuperclass() = 0;
  // The window that received the message (kNone: none).
  virtual WindowSystem::WindowId GetReceiver() const = 0;
  // The kind of message (the platform's event type; 0: none).
  virtual int GetSelector() const = 0;
  // The platform message, or null when the wrapper carries none.
  virtual const PlatformEvent* GetPlatformEvent() const = 0;
  // Extra arguments of the message (a rectangle or a point), or null.
  virtual const EventArguments* GetArguments() const = 0;

 protected:
  virtual ~INativeEvent() = default;
};

class IEvent {
 public:
  virtual INativeEvent* GetNativeEvent() const = 0;

 protected:
  virtual ~IEvent() = default;
};

}  // namespace Orvel::GUI
