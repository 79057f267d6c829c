#pragma once
#include <cstdint>

namespace Orvel::System {

// The stopwatches' time source, in nanoseconds of a monotonic clock. Tests replace it to drive time by hand.
class IMonotonicClock {
 public:
  virtual uint64_t NowNanoseconds() const = 0;
  virtual ~IMonotonicClock() = default;
};

// A stopwatch on the monotonic tick clock. Ticks × numerator / denominator are nanoseconds.
class CPreciseCPUWatch {
 public:
  CPreciseCPUWatch();
  virtual ~CPreciseCPUWatch() = default;

  static uint64_t Now();
  // Every stopwatch reads this clock from now on; null restores the system's monotonic clock. The clock must
  // outlive its use.
  static void SetClock(const IMonotonicClock* clock);
  // Now() reads CLOCK_MONOTONIC itself (no clock of a test's), so its readings are deadlines a system wait takes.
  static bool IsSystemClock();

  // running, start = now
  void Start();
  // stop = now, not running
  void Stop();
  // Elapsed time 0 and stopped (start = stop = now).
  void ResetStopped();

  bool IsRunning() const { return mRunning; }
  uint64_t GetElapsedTicks() const;
  // The same with the clock already read: now is a reading of Now().
  uint64_t GetElapsedTicksAt(uint64_t now) const;
  double GetElapsedMilliseconds() const;

  uint32_t GetNumerator() const { return mNumerator; }
  uint32_t GetDenominator() const { return mDenominator; }
  uint64_t MillisecondsToTicks(int milliseconds) const;
  double TicksToMilliseconds(uint64_t ticks) const;

 private:
  uint64_t mStart = 0;
  uint64_t mStop = 0;
  bool mRunning = false;
  uint32_t mNumerator = 1;
  uint32_t mDenominator = 1;
};

}  // namespace Orvel::System
