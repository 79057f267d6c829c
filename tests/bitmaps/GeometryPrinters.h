#pragma once
// Readable geometry in test failure messages.
#include <ostream>

#include "core/geometry/C2DRectangle.h"

namespace Orvel::Core {

inline void PrintTo(const C2DSize& s, std::ostream* os) {
  *os << "(" << s.width << ", " << s.height << ")";
}

inline void PrintTo(const C2DRectangle& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

}  // namespace Orvel::Core
