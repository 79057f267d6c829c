// A source changed on another thread while the proxy ticks: the source side only stores flags, the tick re-reads.
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "datamodel/objects/CMTCaptureParam.h"
#include "datamodel/timed/CCaptureParamTimerProxy.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::DataModel::Objects {
namespace {

TEST(TimerProxyThreads, ASourceWrittenOnAnotherThreadReachesTheProxyWithoutRaceOrFlood) {
  OrvelTest::CFakeClock clock;
  OrvelTest::CTickingTimerProvider timer{clock};
  CMTCaptureParam source;
  source.GetInfo().SetMax(1000000);
  CConstCaptureParamTimerProxy proxy(source, timer);
  OrvelTest::EventCounter changed(proxy.GetValueChangedEvent());
  OrvelTest::EventCounter begun(proxy.GetCaptureBegunEvent());
  OrvelTest::EventCounter ended(proxy.GetCaptureEndedEvent());

  constexpr int kWrites = 20000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 1; i <= kWrites; ++i) {
      if (i % 1000 == 1) source.BeginCapture();
      source.SetValue(i);
      if (i % 1000 == 0) source.EndCapture();
    }
    done = true;
  });
  int ticks = 0;
  while (!done) {
    timer.Tick();
    ++ticks;
    double seen = proxy.GetValue();
    EXPECT_GE(seen, 0);
    EXPECT_LE(seen, kWrites);
  }
  writer.join();
  timer.Tick();
  ++ticks;
  EXPECT_EQ(proxy.GetValue(), kWrites);
  EXPECT_FALSE(proxy.IsCaptured());
  EXPECT_LE(changed.Count(), ticks);  // never more than one notification per tick
  EXPECT_EQ(begun.Count(), ended.Count());
}

// A parameter that lets another thread write it right after the proxy's read of its value.
class CWrittenAfterReadParam : public CCaptureParam {
 public:
  double GetValue() const override {
    const double value = CCaptureParam::GetValue();
    if (afterRead) std::exchange(afterRead, nullptr)();
    return value;
  }
  mutable std::function<void()> afterRead;
};

TEST(TimerProxyThreads, AWriteFromAnotherThreadAfterTheProxysReadBackIsReadOnTheNextTick) {
  OrvelTest::CFakeClock clock;
  OrvelTest::CTickingTimerProvider timer{clock};
  CWrittenAfterReadParam source;
  source.GetInfo().SetMax(10);
  CCaptureParamTimerProxy proxy(source, timer);
  source.afterRead = [&] { std::thread([&] { source.SetValue(5); }).join(); };
  proxy.SetValue(7);
  ASSERT_EQ(source.CCaptureParam::GetValue(), 5);
  timer.Tick();
  EXPECT_EQ(proxy.GetValue(), 5);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
