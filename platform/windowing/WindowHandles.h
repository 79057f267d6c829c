#pragma once
// The window system's objects as the code above it holds them: one type per kind, none converting into another,
// from a number or from an untyped pointer. Only the window system's library sees what stands behind them.
#include "core/windowing/WindowId.h"

namespace Orvel::GUI::WindowSystem {

// Any window of the window system's connection, ours or a foreign one (a host's).
using Core::WindowId;

// One of our window objects.
struct CWindowObject;
using WindowHandle = CWindowObject*;

// The toolkit hands a window's native handle around untyped (IWindow::GetNativeHandle): this names it a window
// object on purpose. The window system checks every handle before use, so one that is none answers as absent.
inline WindowHandle AsWindowHandle(void* nativeHandle) {
  return static_cast<WindowHandle>(nativeHandle);
}

// A foreign window followed on the library's connection.
struct CForeignWindowFollow;
using FollowHandle = CForeignWindowFollow*;

}  // namespace Orvel::GUI::WindowSystem
