#pragma once
// The window system's input events of one window read as the toolkit's input messages, and the native event
// a message carries. Events are the window system's own, passed through untouched (const void*).
#include <memory>

namespace Orvel::GUI {
struct CInputMessage;
class INativeEvent;
}  // namespace Orvel::GUI

namespace Orvel::GUI::WindowSystem {

// Keeps what reading needs of earlier events (click counts follow the presses before).
class IInputReader {
 public:
  virtual ~IInputReader() = default;
  // The message for one event, with native as its native event. Events that are not input give kNone.
  virtual CInputMessage Read(const void* event, INativeEvent* native) = 0;
};

// Typed text is read through the input method of window's connection (window: one of our window objects);
// without one through the plain lookup.
std::unique_ptr<IInputReader> CreateInputReader(void* window);

// The native event over one event, which must outlive it.
using NativeEventPtr = std::unique_ptr<INativeEvent, void (*)(INativeEvent*)>;
NativeEventPtr MakeNativeEvent(const void* event);

}  // namespace Orvel::GUI::WindowSystem
