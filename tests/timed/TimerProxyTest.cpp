/*
 * Tests of a proxy that watches a source parameter and passes its changes on when a timer ticks.
 * Most tests share a fixture that joins a fake clock, a hand-run timer, a source with range 0 to
 * 10 and value 1, the proxy, and a journal of what the proxy announced. A test changes the source
 * or calls the proxy, runs a tick, then compares the journal with the expected order of entries.
 * Changes made on the source stay hidden behind the proxy's cached value until a tick, while
 * writes and gestures made through the proxy are announced at once.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/commands/ICommand.h"
#include "datamodel/objects/CMTCaptureParam.h"
#include "datamodel/timed/CCaptureParamTimerProxy.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/timed/TimedFakes.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;

// Records the order of a proxy's notifications.
class CJournal {
 public:
  // The callbacks capture this, so a journal has to stay at the address where it was built.
  explicit CJournal(const IConstCaptureParam& proxy)
      : mValue(proxy.GetValueChangedEvent(), [this] { entries.push_back("value"); }),
        mBegun(proxy.GetCaptureBegunEvent(), [this] { entries.push_back("begun"); }),
        mEnded(proxy.GetCaptureEndedEvent(), [this] { entries.push_back("ended"); }) {}
  // Swapping leaves entries empty, so each check sees only what was announced since the one before
  // it.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(entries);
    return taken;
  }
  std::vector<std::string> entries;

 private:
  // Declared after entries and so destroyed before it: the callbacks append to that vector.
  EventCounter mValue, mBegun, mEnded;
};

using Entries = std::vector<std::string>;

class TimerProxyTest : public ::testing::Test {
 protected:
  // The order of these members matters: the timer refers to the clock, the proxy to the source and
  // the timer, and the journal to the proxy. Destruction runs the other way, so each one goes
  // before what it refers to.
  OrvelTest::CFakeClock clock;
  OrvelTest::CTickingTimerProvider timer{clock};
  std::unique_ptr<CCaptureParam> source = OrvelTest::MakeRangeParam(0, 10, 1);
  CCaptureParamTimerProxy proxy{*source, timer};
  CJournal journal{proxy};
};

TEST_F(TimerProxyTest, FiveSourceChangesBetweenTicksGiveOneNotificationWithTheLastValue) {
  EXPECT_EQ(timer.OnlyPeriod(), 50);
  for (double v : {2.0, 3.0, 4.0, 5.0, 6.0}) source->SetValue(v);
  // The source already holds 6, but the proxy answers from its cache, which still has the
  // fixture's starting 1.
  EXPECT_EQ(proxy.GetValue(), 1);
  EXPECT_TRUE(journal.entries.empty());
  timer.Tick();
  EXPECT_EQ(journal.Take(), Entries({"value"}));
  EXPECT_EQ(proxy.GetValue(), 6);
  timer.Tick();
  EXPECT_TRUE(journal.Take().empty());
}

TEST_F(TimerProxyTest, AGestureIsAnnouncedBeforeTheValueAndItsEndAfter) {
  source->BeginCapture();
  source->SetValue(2);
  timer.Tick();
  // At this tick the proxy goes from free to captured, so the begin comes ahead of the value. At
  // the next one it goes back to free, and the end comes last, so a listener sees both values
  // inside the gesture.
  EXPECT_EQ(journal.Take(), Entries({"begun", "value"}));
  EXPECT_TRUE(proxy.IsCaptured());
  source->SetValue(3);
  source->EndCapture();
  timer.Tick();
  EXPECT_EQ(journal.Take(), Entries({"value", "ended"}));
  EXPECT_FALSE(proxy.IsCaptured());
}

TEST_F(TimerProxyTest, AGestureBegunAndEndedBetweenTicksOnlyRefreshes) {
  source->BeginCapture();
  source->SetValue(2);
  source->EndCapture();
  timer.Tick();
  // The source is free at the tick, as it was when the proxy was built, so there is no change of
  // gesture state to announce.
  EXPECT_EQ(journal.Take(), Entries({"value"}));
}

TEST(TimerProxyDeferredSource, CoalescedMarksLeaveTheProxyInTheSourcesGestureState) {
  // A source that delivers its marks later, in one batch (begun, value, ended), as the engine's parameters do.
  struct Case {
    const char* name;
    bool capturedBefore;
    std::vector<bool> gestures;  // true: begin, false: end, in the order the source saw them
    Entries expected;
    bool capturedAfter;
  };
  // In the first row the source is captured before and after the batch. A batch in the fixed order
  // begun, value, ended would leave a proxy that merely followed the marks free, so it has to look
  // at the source's own state.
  const Case cases[] = {
      {"an end and a new begin in one period", true, {false, true}, {"value"}, true},
      {"a begin and an end in one period", false, {true, false}, {"value"}, false},
      {"a begin", false, {true}, {"begun", "value"}, true},
      {"an end", true, {false}, {"value", "ended"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrvelTest::CFakeClock clock;
    OrvelTest::CTickingTimerProvider timer{clock};
    CMTCaptureParam source;
    source.GetInfo().SetMax(10);
    source.SetEventsDeferred(true);
    if (c.capturedBefore) source.BeginCapture();
    // Delivers the opening begin before the proxy exists, so that the later batch holds only the
    // marks made by the loop below.
    source.DeliverPendingEvents();
    CCaptureParamTimerProxy proxy{source, timer};
    CJournal journal{proxy};
    for (bool begin : c.gestures) {
      if (begin) {
        source.BeginCapture();
      } else {
        source.EndCapture();
      }
      // Moves the value after each begin or end, which is why every row expects a "value" entry.
      source.SetValue(source.GetValue() + 1);
    }
    source.DeliverPendingEvents();
    timer.Tick();
    EXPECT_EQ(journal.Take(), c.expected);
    EXPECT_EQ(proxy.IsCaptured(), c.capturedAfter);
  }
}

TEST_F(TimerProxyTest, PausedTicksAreSilentAndOneTickAfterResumingCatchesUp) {
  proxy.SetPaused(true);
  EXPECT_TRUE(proxy.IsPaused());
  source->BeginCapture();
  source->SetValue(4);
  timer.Tick();
  timer.Tick();
  EXPECT_TRUE(journal.entries.empty());
  proxy.SetPaused(false);
  timer.Tick();
  // The marks set during the pause were kept, not dropped by the two silent ticks, so a single
  // tick announces both.
  EXPECT_EQ(journal.Take(), Entries({"begun", "value"}));
  EXPECT_EQ(proxy.GetValue(), 4);
}

TEST_F(TimerProxyTest, WithUpdatesDisabledTheValueWaitsButTheGestureFollows) {
  proxy.SetUpdateEnabled(false);
  source->BeginCapture();
  source->SetValue(5);
  timer.Tick();
  EXPECT_EQ(journal.Take(), Entries({"begun"}));
  EXPECT_EQ(proxy.GetValue(), 1);
  proxy.SetUpdateEnabled(true);
  // Fetches the waiting value directly; no tick is needed once updates are enabled again.
  proxy.UpdateValue();
  EXPECT_EQ(journal.Take(), Entries({"value"}));
  EXPECT_EQ(proxy.GetValue(), 5);
}

TEST_F(TimerProxyTest, ANotificationThatLeavesTheValueStillRefreshesOnce) {
  // Raises the source's event by hand while its value stays 1. The proxy must go by the
  // notification and not by comparing values.
  dynamic_cast<Core::INotify&>(source->GetValueChangedEvent()).Notify();
  timer.Tick();
  EXPECT_EQ(journal.Take(), Entries({"value"}));
}

TEST_F(TimerProxyTest, SetValueWritesTheSourceAndAbsorbsItsEcho) {
  proxy.SetValue(1);  // the cached value, nothing pending
  EXPECT_TRUE(journal.Take().empty());
  // This notifies during the call. The source reports the same change back, and the tick below
  // must not announce it a second time.
  proxy.SetValue(7);
  EXPECT_EQ(source->GetValue(), 7);
  EXPECT_EQ(journal.Take(), Entries({"value"}));
  timer.Tick();
  EXPECT_TRUE(journal.Take().empty());
  // With a change pending, writing the cached value notifies once.
  source->SetValue(2);
  // The cache still shows 7 while the source holds 2. Skipping the write because the value equals
  // the cache would leave the source at 2.
  proxy.SetValue(7);
  EXPECT_EQ(journal.Take(), Entries({"value"}));
  EXPECT_EQ(source->GetValue(), 7);
}

TEST_F(TimerProxyTest, AWriteTheSourceClampsShowsTheSourceValueAtOnce) {
  proxy.SetValue(20);
  EXPECT_EQ(source->GetValue(), 10);
  // The proxy reads the source back after writing, so it shows the clamped 10 and not the 20 it
  // was given.
  EXPECT_EQ(proxy.GetValue(), 10);
  EXPECT_EQ(journal.Take(), Entries({"value"}));
  timer.Tick();  // the echo was absorbed
  EXPECT_TRUE(journal.Take().empty());
  proxy.SetValue(30);  // clamped to the value already shown: nothing changed
  EXPECT_EQ(proxy.GetValue(), 10);
  EXPECT_TRUE(journal.Take().empty());
}

TEST_F(TimerProxyTest, GesturesThroughTheProxyNotifyOnceAndAlwaysReachTheSource) {
  EventCounter sourceEnded(source->GetCaptureEndedEvent());
  proxy.BeginCapture();
  proxy.BeginCapture();
  EXPECT_TRUE(source->IsCaptured());
  EXPECT_EQ(journal.Take(), Entries({"begun"}));
  timer.Tick();  // both flags agree: nothing to announce
  EXPECT_TRUE(journal.Take().empty());
  proxy.EndCapture();
  proxy.EndCapture();
  EXPECT_EQ(journal.Take(), Entries({"ended"}));
  EXPECT_EQ(sourceEnded.Count(), 1);
}

TEST_F(TimerProxyTest, AProxyOnACapturedSourceStartsCapturedAndSilent) {
  source->BeginCapture();
  CConstCaptureParamTimerProxy other(*source, timer);
  EventCounter begun(other.GetCaptureBegunEvent());
  EXPECT_TRUE(other.IsCaptured());
  // The proxy took over the captured state when it was built, so the tick finds no change to
  // announce.
  timer.Tick();
  EXPECT_EQ(begun.Count(), 0);
}

TEST_F(TimerProxyTest, RefreshTimeReregistersAndPeriodsBelowOneMillisecondBecomeOne) {
  proxy.SetRefreshTime(100);
  EXPECT_EQ(proxy.GetRefreshTime(), 100);
  // OnlyPeriod gives -1 unless exactly one period is registered, so this also shows that the old
  // 50 ms registration is gone.
  EXPECT_EQ(timer.OnlyPeriod(), 100);
  for (int bad : {0, -1}) {
    proxy.SetRefreshTime(bad);
    EXPECT_EQ(proxy.GetRefreshTime(), 1);
    EXPECT_EQ(timer.OnlyPeriod(), 1);
  }
  proxy.SetRefreshTime(INT_MAX);
  EXPECT_EQ(timer.OnlyPeriod(), INT_MAX);
  source->SetValue(3);
  // Tick runs its targets whatever their period, so the new value arrives after 50 ms of fake time
  // despite the huge period.
  timer.Tick();
  EXPECT_EQ(proxy.GetValue(), 3);
}

TEST_F(TimerProxyTest, TheInfoIsTheSources) {
  // Compares addresses: it is the same object, so a range changed on the source shows through the
  // proxy too.
  EXPECT_EQ(&proxy.GetInfo(), &source->GetInfo());
}

// A listener may destroy the proxy while a tick notifies: the tick stops without touching it again.
TEST_F(TimerProxyTest, AListenerThatDestroysTheProxyDuringATickEndsTheTick) {
  for (const char* during : {"value", "begun"}) {
    auto other = std::make_unique<CConstCaptureParamTimerProxy>(*source, timer);
    const bool onBegun = std::string(during) == "begun";
    // Never removed: the event it listens to goes with the proxy.
    struct CDestroyer : Core::ICommand {
      std::unique_ptr<CConstCaptureParamTimerProxy>* proxy;
      void Execute() override { proxy->reset(); }
    } destroyer;
    destroyer.proxy = &other;
    (onBegun ? other->GetCaptureBegunEvent() : other->GetValueChangedEvent()).AddListener(&destroyer);
    // With both a begin and a new value waiting, the "begun" round destroys the proxy while its
    // value is still to be announced.
    source->BeginCapture();
    source->SetValue(onBegun ? 3 : 4);
    timer.Tick();
    EXPECT_EQ(other, nullptr) << during;
    // Frees the source for the next round; a proxy built on a captured source would never announce
    // the begin that round waits for.
    source->EndCapture();
    timer.Tick();
  }
}

TEST_F(TimerProxyTest, DestructionLeavesNoListenerAndNoTimer) {
  {
    CConstCaptureParamTimerProxy other(*source, timer);
    // One registration belongs to the fixture's proxy, the other to this one.
    EXPECT_EQ(timer.periods.size(), 2u);
  }
  EXPECT_EQ(timer.periods.size(), 1u);
  source->SetValue(9);  // would run a dead proxy's listener
  timer.Tick();
  EXPECT_EQ(proxy.GetValue(), 9);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
