#pragma once
// Helpers shared by the clipboard's source files.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>

#include "platform/runloop/CRunLoop.h"

namespace Orvel::GUI::X11::ClipboardDetail {

inline Atom Intern(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

// The GUI run loop's clock (tests step it), the monotonic clock without a loop.
inline std::uint64_t Now() {
  if (CRunLoop* loop = CRunLoop::GetCurrent()) return loop->Now();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// Names other builds and processes of ours meet: never prefixed per copy.
constexpr const char* kMarkerName = "_CorvaneAudio_ClipboardStore";
constexpr const char* kInPropertyName = "ORVEL_CLIPBOARD_IN";

}  // namespace Orvel::GUI::X11::ClipboardDetail
