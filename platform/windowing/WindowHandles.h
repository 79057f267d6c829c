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

// A foreign window followed on the library's connection.
struct CForeignWindowFollow;
using FollowHandle = CForeignWindowFollow*;

}  // namespace Orvel::GUI::WindowSystem
