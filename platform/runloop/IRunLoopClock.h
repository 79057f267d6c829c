#pragma once
#include <cstdint>

namespace Orvel::GUI {

// The run loop's time source, in nanoseconds of a monotonic clock. Tests replace it to drive timers by hand.
class IRunLoopClock {
 public:
  virtual uint64_t NowNanoseconds() const = 0;
  virtual ~IRunLoopClock() = default;
};

}  // namespace Orvel::GUI
