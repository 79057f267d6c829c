// An engine text written on another thread while the real run loop ticks the proxy: the source side only
// stores a flag, the tick re-reads, and the last text always arrives.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/loop/CMessageLoop.h"
#include "plugin/mtobjects/MTObjects.h"
#include "plugin/timed/TCaptureObjectTimerProxy.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/proxies/TimerProxyFakes.h"
#include "tests/support/CallCommand.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::DataModel {
namespace {

using OrvelTest::CCallCommand;

void OnLoop(System::CMessageLoop& loop, std::function<void()> call) {
  CCallCommand command(std::move(call));
  ASSERT_TRUE(loop.InvokeSync(&command, false));
}

TEST(ObjectTimerProxyThreads, TextWrittenOnAnotherThreadReachesTheProxyWithoutRace) {
  using Proxy = TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
  System::CCriticalSection sourceLock;
  Audio::Plugin::CMTOutputString source;
  source.SetLock(&sourceLock);
  source.SetValue("start");
  System::CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::unique_ptr<Proxy> proxy;
  std::unique_ptr<OrvelTest::EventCounter> changed;
  // The proxy belongs to the loop's thread: built, read and destroyed there.
  OnLoop(loop, [&] {
    proxy = std::make_unique<Proxy>(source, loop);
    proxy->SetRefreshTime(1);
    changed = std::make_unique<OrvelTest::EventCounter>(proxy->GetValueChangedEvent());
  });

  constexpr int kWrites = 1000000;
  std::thread writer([&] {
    char text[16];
    for (int i = 1; i <= kWrites; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      source.SetValue(text);
    }
  });
  writer.join();

  const std::string last = std::to_string(kWrites);
  std::string seen;
  int notifications = 0;
  for (int attempt = 0; attempt < 2000 && seen != last; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    OnLoop(loop, [&] {
      seen = proxy->GetValue() ? proxy->GetValue() : "";
      notifications = changed->Count();
    });
  }
  EXPECT_EQ(seen, last);
  EXPECT_GE(notifications, 1);
  EXPECT_LT(notifications, kWrites);  // ticks, not writes

  OnLoop(loop, [&] {
    changed.reset();
    proxy.reset();
  });
  loop.Stop();
}

// Another thread's write that lands while the proxy writes, after its own, is what the source holds: the proxy
// must read it on the next tick, not keep showing its own.
TEST(ObjectTimerProxyThreads, AWriteFromAnotherThreadDuringTheProxysOwnWriteIsReadOnTheNextTick) {
  OrvelTest::CFakeClock clock;
  OrvelTest::CTickingTimerProvider timer{clock};
  OrvelTest::CTextSource source;
  source.SetValue("a");
  TCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo> proxy(source, timer);
  source.afterWrite = [&] { std::thread([&] { source.SetValue("other"); }).join(); };
  proxy.SetValue("mine");
  ASSERT_STREQ(source.Held(), "other");
  timer.Tick();
  EXPECT_STREQ(proxy.GetValue(), "other");
  // The proxy's own write alone is still absorbed: no read on the tick.
  const int reads = source.reads;
  proxy.SetValue("again");
  timer.Tick();
  EXPECT_EQ(source.reads, reads);
  EXPECT_STREQ(proxy.GetValue(), "again");
}

}  // namespace
}  // namespace Orvel::DataModel
