#pragma once
// Time for tests of timer-driven objects: a clock the test advances and a timer provider whose ticks the test
// runs, advancing the clock first. Nothing sleeps.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/loop/CPreciseCPUWatch.h"
#include "core/loop/ITimerProvider.h"
#include "datamodel/objects/CCaptureParam.h"
#include "tests/loop/ManualTimerProvider.h"

namespace OrvelTest {

class CFakeClock : public Orvel::System::IMonotonicClock {
 public:
  uint64_t NowNanoseconds() const override { return mNow.load(); }
  void AdvanceMilliseconds(int ms) { mNow += static_cast<uint64_t>(ms) * 1000000u; }

 private:
  std::atomic<uint64_t> mNow{1000000000000u};
};

// Installs the clock for every stopwatch while it lives.
class CClockScope {
 public:
  explicit CClockScope(const CFakeClock& clock) { Orvel::System::CPreciseCPUWatch::SetClock(&clock); }
  ~CClockScope() { Orvel::System::CPreciseCPUWatch::SetClock(nullptr); }
  CClockScope(const CClockScope&) = delete;
  CClockScope& operator=(const CClockScope&) = delete;
};

class CTickingTimerProvider : public LoopTest::CManualTimerProvider {
 public:
  explicit CTickingTimerProvider(CFakeClock& clock) : mClock(clock) {}
  // Advances the clock, then runs every registered target once (a target removed meanwhile is skipped).
  void Tick(int milliseconds = 50) {
    mClock.AdvanceMilliseconds(milliseconds);
    TickAll();
  }
  // The one registered period (or -1).
  int OnlyPeriod() const { return periods.size() == 1 ? periods.begin()->second : -1; }

 private:
  CFakeClock& mClock;
};

// A parameter with a real range.
inline std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> MakeRangeParam(double min, double max, double value,
                                                                                double defaultValue = 0) {
  auto param = std::make_unique<Orvel::DataModel::Objects::CCaptureParam>();
  param->GetInfo().SetMax(max);
  param->GetInfo().SetMin(min);
  param->GetInfo().SetDefault(defaultValue);
  param->SetValue(value);
  return param;
}

}  // namespace OrvelTest
