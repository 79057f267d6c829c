/*
 * Checks proxies that mirror a source value by re-reading it on a timer tick. A source change only
 * marks the value as pending; the next tick reads once, replaces the cached copy and raises its
 * events in the order begun, value, ended, while a write through the proxy reaches the source and
 * notifies at once. The tests tick by hand, so none waits for real time, and the text source's
 * read and write counters show which path was taken. A proxy belongs to the thread that built it,
 * which the last test checks.
 */
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "SkinEngine/model/InterfaceIds.h"
#include "plugin/timed/TCaptureObjectTimerProxy.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/proxies/ProxyFakes.h"
#include "tests/proxies/TimerProxyFakes.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::DataModel {
namespace {

using Objects::IConstCurveInfo;
using Objects::IConstStringInfo;
using OrvelTest::CCountedLine;
using OrvelTest::CCurveSource;
using OrvelTest::CTextSource;
using OrvelTest::EventCounter;

using TextProxy = TCaptureObjectTimerProxy<const char*, IConstStringInfo>;
using CurveProxy = TCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo>;
using ConstCurveProxy = TConstCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo>;

// A text proxy on a manually ticked provider, with counters on its three events. The order of every
// notification is logged as 'b' (begun), 'v' (value), 'e' (ended).
class TextTimerProxy : public ::testing::Test {
 protected:
  TextTimerProxy() {
    source.SetValue("a");
    Make();
  }
  void Make() {
    // The counters go before the proxy whose events they listen to.
    begun.reset();
    changed.reset();
    ended.reset();
    proxy = std::make_unique<TextProxy>(source, timer);
    begun = std::make_unique<EventCounter>(proxy->GetCaptureBegunEvent(), [this] { log += 'b'; });
    changed = std::make_unique<EventCounter>(proxy->GetValueChangedEvent(), [this] { log += 'v'; });
    ended = std::make_unique<EventCounter>(proxy->GetCaptureEndedEvent(), [this] { log += 'e'; });
    // Building the proxy reads the source, so the counters restart here and tests see only what
    // happens later.
    source.reads = 0;
    source.writes = 0;
  }
  // Building a std::string from a null pointer is undefined, so null gets a readable text instead.
  std::string Text() const { return proxy->GetValue() ? proxy->GetValue() : "(null)"; }

  // Declaration order matters: the proxy is destroyed before the source and the timer it is
  // registered with, and the timer before its clock.
  OrvelTest::CFakeClock clock;
  OrvelTest::CTickingTimerProvider timer{clock};
  CTextSource source;
  std::unique_ptr<TextProxy> proxy;
  std::unique_ptr<EventCounter> begun, changed, ended;
  std::string log;
};

TEST_F(TextTimerProxy, ManyChangesInOnePeriodGiveOneReadAndOneNotification) {
  EXPECT_EQ(Text(), "a");
  // The period in force when SetRefreshTime was not called.
  EXPECT_EQ(timer.OnlyPeriod(), 50);
  for (int i = 0; i < 10; ++i) source.SetValue(std::to_string(i).c_str());
  EXPECT_EQ(Text(), "a");  // nothing before the tick
  timer.Tick();
  EXPECT_EQ(source.reads, 1);
  EXPECT_EQ(log, "v");
  EXPECT_EQ(Text(), "9");
  timer.Tick();  // idle: no read
  EXPECT_EQ(source.reads, 1);
  EXPECT_EQ(log, "v");
}

TEST_F(TextTimerProxy, PausedChangeStaysPending) {
  proxy->SetPaused(true);
  EXPECT_TRUE(proxy->IsPaused());
  source.SetValue("b");
  // Paused ticks neither read nor clear the pending mark, so the first tick after resuming
  // delivers the change.
  timer.Tick();
  timer.Tick();
  EXPECT_EQ(source.reads, 0);
  EXPECT_EQ(Text(), "a");
  proxy->SetPaused(false);
  timer.Tick();
  EXPECT_EQ(source.reads, 1);
  EXPECT_EQ(Text(), "b");
  EXPECT_EQ(log, "v");
}

TEST_F(TextTimerProxy, GestureWithUpdatesDisabledIsPublishedWithoutValue) {
  // Disabling holds back only the value; gestures still go out on the tick.
  proxy->SetUpdateEnabled(false);
  source.BeginCapture();
  source.SetValue("b");
  timer.Tick();
  EXPECT_TRUE(proxy->IsCaptured());
  source.EndCapture();
  timer.Tick();
  EXPECT_EQ(log, "be");
  EXPECT_EQ(source.reads, 0);
  proxy->UpdateValue();  // still disabled
  EXPECT_EQ(source.reads, 0);
  proxy->SetUpdateEnabled(true);
  timer.Tick();
  EXPECT_EQ(log, "bev");
  EXPECT_EQ(Text(), "b");
}

TEST_F(TextTimerProxy, GestureBetweenTicksSendsOnlyTheValue) {
  source.BeginCapture();
  source.SetValue("b");
  source.EndCapture();
  // The tick sees the same uncaptured state as the one before, so there is no begun or ended to
  // send.
  timer.Tick();
  EXPECT_EQ(log, "v");
  EXPECT_FALSE(proxy->IsCaptured());
}

TEST_F(TextTimerProxy, BegunComesBeforeTheValueAndEndedAfter) {
  source.BeginCapture();
  source.SetValue("b");
  timer.Tick();
  source.SetValue("c");
  source.EndCapture();
  timer.Tick();
  // The first tick sends begun and "b", the second "c" and ended.
  EXPECT_EQ(log, "bvve");
}

TEST_F(TextTimerProxy, SameTextReadAgainStillNotifies) {
  source.SetValue("b");
  // Back to the cached text before the tick: the change mark counts, not a comparison of texts.
  source.SetValue("a");
  timer.Tick();
  EXPECT_EQ(source.reads, 1);
  EXPECT_EQ(log, "v");
}

TEST_F(TextTimerProxy, WritingTheCachedTextWritesOnceNotifiesOnceAndIsNotReadBack) {
  proxy->SetValue(proxy->GetValue());  // the proxy's own array
  proxy->SetValue("a");
  EXPECT_EQ(source.writes, 2);
  EXPECT_EQ(log, "vv");
  proxy->SetValue("b");
  EXPECT_EQ(Text(), "b");
  timer.Tick();
  // The change raised by the proxy's own write is absorbed, so the tick finds nothing pending.
  EXPECT_EQ(source.reads, 0);
  EXPECT_EQ(log, "vvv");
}

TEST_F(TextTimerProxy, ChangePendingBeforeAWriteIsStillRead) {
  source.SetValue("x");
  proxy->SetValue("b");
  // Only the proxy's own change is absorbed. The mark left by "x" stays, so the tick reads once
  // more although the source already holds "b".
  timer.Tick();
  EXPECT_EQ(source.reads, 1);
}

TEST_F(TextTimerProxy, EditGestureGoesToTheSourceAndIsAnnouncedOnce) {
  proxy->BeginCapture();
  proxy->BeginCapture();  // source called again, nothing announced
  EXPECT_EQ(source.begins, 2);
  EXPECT_EQ(log, "b");
  // Adds nothing to the log, as the proxy announced the begin itself when it was called.
  timer.Tick();
  proxy->EndCapture();
  timer.Tick();
  EXPECT_EQ(log, "be");
  EXPECT_EQ(source.ends, 1);
}

TEST_F(TextTimerProxy, RefreshTimeIsReRegisteredAndNeverBelowOneMillisecond) {
  const int adds = timer.adds;
  proxy->SetRefreshTime(50);
  // Even an unchanged period is removed and added again.
  EXPECT_EQ(timer.adds, adds + 1);
  EXPECT_EQ(timer.removes, 1);
  // Pairs of requested and resulting period: 0 and -5 are both raised to 1.
  for (const auto& [asked, got] : std::vector<std::pair<int, int>>{{100, 100}, {0, 1}, {-5, 1}, {1, 1}}) {
    proxy->SetRefreshTime(asked);
    EXPECT_EQ(proxy->GetRefreshTime(), got);
    EXPECT_EQ(timer.OnlyPeriod(), got);
  }
}

TEST_F(TextTimerProxy, ListenerMayRetimeTheProxyDuringItsTick) {
  // This replaces the timer registration from inside the tick that is calling it; the second
  // change shows that the new one still ticks.
  EventCounter retime(proxy->GetValueChangedEvent(), [this] { proxy->SetRefreshTime(100); });
  source.SetValue("b");
  timer.Tick();
  EXPECT_EQ(timer.OnlyPeriod(), 100);
  source.SetValue("c");
  timer.Tick();
  EXPECT_EQ(Text(), "c");
}

// A listener that does not unsubscribe: its event goes with the proxy it destroys.
class Killer : public Core::ICommand {
 public:
  Killer(Core::IEventProvider& event, std::function<void()> action) : mAction(std::move(action)) {
    event.AddListener(this);
  }
  // The action may destroy the event that is calling this. The listener itself lives in the test's
  // scope, so its function outlasts the call.
  void Execute() override { mAction(); }

 private:
  std::function<void()> mAction;
};

TEST_F(TextTimerProxy, ListenerMayDestroyTheProxyDuringItsNotification) {
  for (char event : {'v', 'b', 'e'}) {
    // The previous round destroyed the proxy, so each round builds a new one.
    Make();
    log.clear();
    auto& target = event == 'v'   ? proxy->GetValueChangedEvent()
                   : event == 'b' ? proxy->GetCaptureBegunEvent()
                                  : proxy->GetCaptureEndedEvent();
    // The counters go first: their events go with the proxy.
    Killer kill(target, [this] {
      begun.reset();
      changed.reset();
      ended.reset();
      proxy.reset();
    });
    // Ended is sent only if begun was published, hence the extra tick here. In the 'v' round the
    // gesture closes before the tick, so the value comes first; in the 'b' round it stays open,
    // and the proxy dies with its value still pending.
    if (event == 'e') {
      source.BeginCapture();
      timer.Tick();
      source.SetValue("e");
      source.EndCapture();
    } else {
      source.BeginCapture();
      source.SetValue(event == 'v' ? "v" : "b");
      if (event == 'v') source.EndCapture();
    }
    timer.Tick();
    EXPECT_EQ(proxy, nullptr) << event;
    // The 'b' round leaves the source captured, which would spoil the start of the 'e' round.
    if (source.IsCaptured()) source.EndCapture();
    // The proxy has removed its timer registration even though it died inside the tick.
    EXPECT_TRUE(timer.periods.empty());
  }
}

// Curves: objects are copied with Clone; a proxy never holds a null copy.
class CurveTimerProxy : public ::testing::Test {
 protected:
  CurveTimerProxy() { source.SetValue(CCountedLine(2)); }
  // Runs after the locals of the test are gone, so a clone leaked by any curve test shows up here.
  ~CurveTimerProxy() override {
    proxy.reset();
    EXPECT_EQ(OrvelTest::gLiveValues, 1);  // the source's own copy only
  }
  OrvelTest::CFakeClock clock;
  OrvelTest::CTickingTimerProvider timer{clock};
  CCurveSource source;
  std::unique_ptr<CurveProxy> proxy;
};

TEST_F(CurveTimerProxy, ReadsCopiesAndNeverAdoptsNull) {
  proxy = std::make_unique<CurveProxy>(source, timer);
  EXPECT_DOUBLE_EQ(proxy->GetValue().GetValue(1), 2);
  EXPECT_EQ(&proxy->GetInfo(), &source.info);
  source.SetValue(CCountedLine(3));
  // A null read on the tick leaves the old curve in place: f(1) = 2·1 = 2, not 3.
  source.nullNextRead = true;
  timer.Tick();
  EXPECT_DOUBLE_EQ(proxy->GetValue().GetValue(1), 2);
  source.nullNextRead = false;
  source.SetValue(CCountedLine(4));
  timer.Tick();
  EXPECT_DOUBLE_EQ(proxy->GetValue().GetValue(1), 4);
}

TEST_F(CurveTimerProxy, NullAtConstructionAnswersWithANeutralCurve) {
  source.nullNextRead = true;
  auto constProxy = std::make_unique<ConstCurveProxy>(source, timer);
  // With no earlier copy to keep, the proxy answers 0, where the source's curve would give 2·5 =
  // 10.
  EXPECT_DOUBLE_EQ(constProxy->GetValue().GetValue(5), 0);
}

TEST_F(CurveTimerProxy, WritingItsOwnCurveBackIsSafe) {
  proxy = std::make_unique<CurveProxy>(source, timer);
  // The argument refers to the proxy's own copy, so it must be cloned before that copy is freed.
  proxy->SetValue(proxy->GetValue());
  EXPECT_DOUBLE_EQ(proxy->GetValue().GetValue(1), 2);
  proxy->SetValue(CCountedLine(7));
  EXPECT_DOUBLE_EQ(source.Held().GetValue(1), 7);
}

// The four kinds are what a skin model takes as timer proxies.
namespace Skin = AppEngine::SkinObject;
using SurfaceProxy = TCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using PropertyProxy =
    TCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
// Checked at compile time: the build fails if a proxy no longer converts to the interface for its
// kind.
static_assert(std::is_convertible_v<TextProxy*, TICaptureObjectTimerProxy<Skin::ConstString, Skin::String>*>);
static_assert(std::is_convertible_v<CurveProxy*, TICaptureObjectTimerProxy<Skin::ConstCurve, Skin::Curve>*>);
static_assert(std::is_convertible_v<SurfaceProxy*, TICaptureObjectTimerProxy<Skin::ConstSurface, Skin::Surface>*>);
static_assert(
    std::is_convertible_v<PropertyProxy*, TICaptureObjectTimerProxy<Skin::ConstCustomProperty, Skin::CustomProperty>*>);
static_assert(std::is_convertible_v<ConstCurveProxy*, TIConstCaptureObjectTimerProxy<Skin::ConstCurve>*>);

TEST(ObjectTimerProxyKinds, SurfacesAndCustomPropertiesAreCopiedOnTheTick) {
  OrvelTest::CFakeClock clock;
  OrvelTest::CTickingTimerProvider timer{clock};
  {
    // The inner scope destroys the proxies, then the sources, before the checks below look for
    // leaked values and timer registrations.
    OrvelTest::CSurfaceSource surfaces;
    OrvelTest::CPropertySource properties;
    surfaces.SetValue(OrvelTest::CCountedPlane(1));
    properties.SetValue(OrvelTest::CCountedProperty(1));
    SurfaceProxy surface(surfaces, timer);
    PropertyProxy property(properties, timer);
    surfaces.SetValue(OrvelTest::CCountedPlane(3));
    properties.SetValue(OrvelTest::CCountedProperty(3));
    EXPECT_DOUBLE_EQ(surface.GetValue().GetValue(1, 0), 1);
    timer.Tick();
    EXPECT_DOUBLE_EQ(surface.GetValue().GetValue(1, 0), 3);
    EXPECT_DOUBLE_EQ(dynamic_cast<const OrvelTest::CCountedProperty&>(property.GetValue()).Get(), 3);
    // A write needs no tick: the source holds the 5 at once.
    property.SetValue(OrvelTest::CCountedProperty(5));
    EXPECT_DOUBLE_EQ(dynamic_cast<const OrvelTest::CCountedProperty&>(properties.Held()).Get(), 5);
  }
  EXPECT_EQ(OrvelTest::gLiveValues, 0);
  EXPECT_TRUE(timer.periods.empty());
}

// Ticks and destruction belong to the thread that built the proxy.
std::vector<std::string> gThreadReports;
// A plain function has no state of its own, so messages go to a global that the test clears first.
void RecordThreadReport(const char* message) {
  gThreadReports.emplace_back(message);
}

TEST(ObjectTimerProxyThread, ProxyBuiltOnAnotherThreadIsCaught) {
  OrvelTest::CFakeClock clock;
  OrvelTest::CTickingTimerProvider timer{clock};
  CTextSource source;
  const auto previous = TimerProxyThreadCheck::SetHandler(&RecordThreadReport);
  gThreadReports.clear();
  std::unique_ptr<TextProxy> proxy;
  // Joined at once, so nothing runs in parallel; the proxy simply belongs to a thread other than
  // the one that ticks and destroys it.
  std::thread([&] { proxy = std::make_unique<TextProxy>(source, timer); }).join();
  timer.Tick();
  // Destroyed by hand while the recording handler is still installed, to catch the second report.
  proxy.reset();
  // Restored before the assertions, because a failing ASSERT_EQ leaves the test immediately.
  TimerProxyThreadCheck::SetHandler(previous);
  ASSERT_EQ(gThreadReports.size(), 2u);
  EXPECT_NE(gThreadReports[0].find("ticked"), std::string::npos);
  EXPECT_NE(gThreadReports[1].find("destroyed"), std::string::npos);
}

}  // namespace
}  // namespace Orvel::DataModel
