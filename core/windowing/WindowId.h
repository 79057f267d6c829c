#pragma once
// A window by the window system's id, as a host hands it to an editor and the window system names its windows:
// its own type, made from a number and read back only on purpose.
#include <cstdint>

namespace Orvel::Core {

enum class WindowId : std::uintptr_t { kNone = 0 };

constexpr WindowId MakeWindowId(std::uintptr_t id) {
  return static_cast<WindowId>(id);
}
constexpr std::uintptr_t GetWindowIdValue(WindowId id) {
  return static_cast<std::uintptr_t>(id);
}

}  // namespace Orvel::Core
