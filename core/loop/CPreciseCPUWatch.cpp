/*
 * Measures time in nanosecond ticks, read from the system's monotonic clock or from a replacement
 * set for the whole process. Start and Stop only store readings, and the elapsed time is their
 * difference. The 1/1 ratio set at construction enters the conversions to and from milliseconds.
 */
#include "core/loop/CPreciseCPUWatch.h"

#include <time.h>

#include <atomic>

namespace Orvel::System {

CPreciseCPUWatch::CPreciseCPUWatch() {
  // CLOCK_MONOTONIC counts nanoseconds already.
  mNumerator = 1;
  mDenominator = 1;
}

namespace {
std::atomic<const IMonotonicClock*> gClock{nullptr};
}

void CPreciseCPUWatch::SetClock(const IMonotonicClock* clock) {
  // The pointer is borrowed, so the clock must outlive its use; null brings the system clock back.
  // Release pairs with the acquire in Now, which then sees a fully built clock.
  gClock.store(clock, std::memory_order_release);
}

bool CPreciseCPUWatch::IsSystemClock() {
  return gClock.load(std::memory_order_acquire) == nullptr;
}

[[gnu::hot]] uint64_t CPreciseCPUWatch::Now() {
  if (const IMonotonicClock* clock = gClock.load(std::memory_order_acquire)) return clock->NowNanoseconds();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

[[gnu::hot]] void CPreciseCPUWatch::Start() {
  mRunning = true;
  mStart = Now();
}

void CPreciseCPUWatch::Stop() {
  mStop = Now();
  mRunning = false;
}

[[gnu::hot]] void CPreciseCPUWatch::ResetStopped() {
  mStart = mStop = Now();
  mRunning = false;
}

uint64_t CPreciseCPUWatch::GetElapsedTicks() const {
  return GetElapsedTicksAt(mRunning ? Now() : mStop);
}

[[gnu::hot]] uint64_t CPreciseCPUWatch::GetElapsedTicksAt(uint64_t now) const {
  const uint64_t end = mRunning ? now : mStop;
  // A reading earlier than mStart gives 0; the unsigned subtraction would wrap to a huge value.
  return end >= mStart ? end - mStart : 0;
}

double CPreciseCPUWatch::GetElapsedMilliseconds() const {
  return TicksToMilliseconds(GetElapsedTicks());
}

uint64_t CPreciseCPUWatch::MillisecondsToTicks(int milliseconds) const {
  // Casting a negative double to unsigned is undefined, so it ends here as 0; 5 ms gives 5000000
  // ticks.
  if (milliseconds <= 0) return 0;
  return static_cast<uint64_t>(static_cast<double>(milliseconds) * 1000000.0 * mDenominator / mNumerator);
}

double CPreciseCPUWatch::TicksToMilliseconds(uint64_t ticks) const {
  return static_cast<double>(ticks) * mNumerator / (static_cast<double>(mDenominator) * 1000000.0);
}

}  // namespace Orvel::System
