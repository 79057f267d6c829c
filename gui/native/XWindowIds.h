#pragma once

#include <cstdint>

namespace Orvel::GUI {

// X window ids fit in 29 bits; a handle above this is not one (and not a pointer we could follow).
inline constexpr std::uintptr_t kMaxXId = 0x1FFFFFFF;

}  // namespace Orvel::GUI
