/*
 * Steps a proxy through its updates on a single thread. What the source posts waits in a
 * CManualInvoker until the test calls RunAll, while calls from the proxy to the source run at once
 * through a CInlineInvoker. The typed tests run once for parameters and once for texts: the
 * fixture sets the source to A(), the test calls Make when it wants the proxy, and the counters
 * then show which events came out. The tests below them build on the same fixture or on sources of
 * their own, for clamping, non-finite numbers, null texts and allocations.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "datamodel/proxies/TCaptureValueMTProxy.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/proxies/ProxyFakes.h"
#include "tests/support/AllocCounter.h"

namespace Orvel::DataModel {
namespace {

using Objects::CCaptureParam;
using Objects::CCaptureString;
using OrvelTest::CManualInvoker;
using OrvelTest::EventCounter;

// The two value kinds as the typed tests see them: three distinct values, and equality of what the proxy reports.
struct ParamKind {
  using Proxy = CParamMTProxy;
  using ConstProxy = CConstParamMTProxy;
  using Source = CCaptureParam;
  // A, B and C fit under this maximum; the 15 of the clamping tests does not.
  static void Configure(Source& source) { source.GetInfo().SetMax(10); }
  static double A() { return 1; }
  static double B() { return 2; }
  static double C() { return 3; }
  static bool Same(double a, double b) { return a == b; }
};

struct StringKind {
  using Proxy = CStringMTProxy;
  using ConstProxy = CConstStringMTProxy;
  using Source = CCaptureString;
  static void Configure(Source&) {}
  static const char* A() { return "alpha"; }
  static const char* B() { return "beta"; }
  static const char* C() { return "gamma"; }
  static bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
};

// A proxy on a source, its queue drained by hand, the source side run inline; counters on the proxy's events.
template <class Kind>
class ValueProxy : public ::testing::Test {
 protected:
  // The source holds A before a proxy exists, so a new proxy has to take its first value while it
  // is built, not from an update.
  ValueProxy() {
    Kind::Configure(source);
    source.SetValue(Kind::A());
  }
  // Separate from the constructor so that a test can prepare the source first. Pull mode is chosen
  // by passing no invoker for the proxy side. The counters are attached last and see nothing of
  // the construction.
  void Make(bool pull = false) {
    proxy = std::make_unique<typename Kind::Proxy>(source, pull ? nullptr : &queue, &inline_);
    changed = std::make_unique<EventCounter>(proxy->GetValueChangedEvent());
    begun = std::make_unique<EventCounter>(proxy->GetCaptureBegunEvent());
    ended = std::make_unique<EventCounter>(proxy->GetCaptureEndedEvent());
  }
  // The counters listen to the proxy's events, so they go first. Some tests call this themselves
  // to destroy the proxy early; the second call by the framework then finds empty pointers and
  // does nothing.
  void TearDown() override {
    changed.reset();
    begun.reset();
    ended.reset();
    proxy.reset();
  }
  bool Shows(decltype(Kind::A()) expected) { return Kind::Same(proxy->GetValue(), expected); }

  // The source and both invokers are declared before the proxy, which refers to them, and so
  // outlive it.
  typename Kind::Source source;
  CManualInvoker queue;
  OrvelTest::CInlineInvoker inline_;
  std::unique_ptr<typename Kind::Proxy> proxy;
  std::unique_ptr<EventCounter> changed, begun, ended;
};

using ValueKinds = ::testing::Types<ParamKind, StringKind>;
TYPED_TEST_SUITE(ValueProxy, ValueKinds);

TYPED_TEST(ValueProxy, SourceChangeArrivesThroughOneUpdate) {
  this->Make();
  EXPECT_TRUE(this->Shows(TypeParam::A()));
  this->source.SetValue(TypeParam::B());
  EXPECT_EQ(this->queue.TakePosts(), 1);
  EXPECT_TRUE(this->Shows(TypeParam::A()));  // nothing moves before the proxy thread runs the update
  EXPECT_EQ(this->changed->Count(), 0);
  this->queue.RunAll();
  EXPECT_TRUE(this->Shows(TypeParam::B()));
  EXPECT_EQ(this->changed->Take(), 1);
}

// The update compares the source's present value with the one shown. After A, B, A it compares A
// with A, however many changes lie between.
TYPED_TEST(ValueProxy, ChangeAndBackBeforeTheUpdateNotifiesNothing) {
  this->Make();
  this->source.SetValue(TypeParam::B());
  this->source.SetValue(TypeParam::A());
  this->queue.RunAll();
  EXPECT_TRUE(this->Shows(TypeParam::A()));
  EXPECT_EQ(this->changed->Count(), 0);
}

// The event comes from the call itself, before any queued update runs, and the source already has
// the value when the call returns.
TYPED_TEST(ValueProxy, SetValueNotifiesAtOnceAndWritesTheSource) {
  this->Make();
  this->proxy->SetValue(TypeParam::C());
  EXPECT_EQ(this->changed->Take(), 1);
  EXPECT_TRUE(TypeParam::Same(this->source.GetValue(), TypeParam::C()));
  EXPECT_TRUE(this->Shows(TypeParam::C()));
  this->queue.RunAll();  // the source's own notification came back equal: nothing more
  EXPECT_EQ(this->changed->Count(), 0);
}

// Value and capture state are fetched separately: GetValue brings B and its event but leaves begun
// at 0, and IsCaptured then brings the gesture.
TYPED_TEST(ValueProxy, PullModeAppliesInsideTheReads) {
  this->Make(/*pull=*/true);
  this->source.SetValue(TypeParam::B());
  this->source.BeginCapture();
  EXPECT_EQ(this->queue.TakePosts(), 0);
  EXPECT_EQ(this->changed->Count(), 0);
  EXPECT_TRUE(this->Shows(TypeParam::B()));
  EXPECT_EQ(this->changed->Take(), 1);
  EXPECT_EQ(this->begun->Count(), 0);
  EXPECT_TRUE(this->proxy->IsCaptured());
  EXPECT_EQ(this->begun->Take(), 1);
  this->source.EndCapture();
  EXPECT_FALSE(this->proxy->IsCaptured());
  EXPECT_EQ(this->ended->Take(), 1);
}

// An update that runs while updates are off is used up without effect, so B is never shown.
// UpdateValue fetches what the source holds at that moment, C, and the update still queued for C
// then finds nothing new.
TYPED_TEST(ValueProxy, DisabledUpdatesWaitForAnExplicitUpdate) {
  this->Make();
  this->proxy->SetUpdateEnabled(false);
  this->source.SetValue(TypeParam::B());
  EXPECT_EQ(this->queue.TakePosts(), 1);  // still posted
  this->queue.RunAll();
  EXPECT_TRUE(this->Shows(TypeParam::A()));
  this->proxy->SetUpdateEnabled(true);  // applies nothing by itself
  EXPECT_TRUE(this->Shows(TypeParam::A()));
  this->source.SetValue(TypeParam::C());
  EXPECT_EQ(this->changed->Count(), 0);
  this->proxy->UpdateValue();
  EXPECT_TRUE(this->Shows(TypeParam::C()));
  EXPECT_EQ(this->changed->Take(), 1);
  this->queue.RunAll();
  EXPECT_EQ(this->changed->Count(), 0);
}

// The queued command looks at the capture state when it runs, not at what happened since it was
// posted. Begin and end have cancelled out by then, while the value still differs, B against A.
TYPED_TEST(ValueProxy, GestureBegunAndEndedBeforeTheCaptureCommandLeavesNoTrace) {
  this->Make();
  this->source.BeginCapture();
  this->source.SetValue(TypeParam::B());
  this->source.EndCapture();
  this->queue.RunAll();
  EXPECT_EQ(this->begun->Count(), 0);
  EXPECT_EQ(this->ended->Count(), 0);
  EXPECT_FALSE(this->proxy->IsCaptured());
  EXPECT_TRUE(this->Shows(TypeParam::B()));  // the values changed during it still arrive
  EXPECT_EQ(this->changed->Count(), 1);
}

TYPED_TEST(ValueProxy, SourceGestureArrivesOnTheProxyThread) {
  this->Make();
  this->source.BeginCapture();
  EXPECT_FALSE(this->proxy->IsCaptured());
  this->queue.RunAll();
  EXPECT_TRUE(this->proxy->IsCaptured());
  EXPECT_EQ(this->begun->Take(), 1);
  this->source.EndCapture();
  this->queue.RunAll();
  EXPECT_FALSE(this->proxy->IsCaptured());
  EXPECT_EQ(this->ended->Take(), 1);
}

TYPED_TEST(ValueProxy, ProxyGesturesRunOnTheSourceAndNotifyOnlyChanges) {
  this->Make();
  this->proxy->BeginCapture();
  EXPECT_TRUE(this->source.IsCaptured());
  EXPECT_EQ(this->begun->Take(), 1);
  // The proxy is already captured, so a second begin reports nothing.
  this->proxy->BeginCapture();
  EXPECT_EQ(this->begun->Count(), 0);
  this->queue.RunAll();  // the source's own notification posted nothing to repeat
  EXPECT_EQ(this->begun->Count(), 0);
  this->proxy->EndCapture();
  EXPECT_FALSE(this->source.IsCaptured());
  EXPECT_EQ(this->ended->Take(), 1);
  this->proxy->EndCapture();
  EXPECT_EQ(this->ended->Count(), 0);
  // Destroying the proxy does not end the gesture on the source. Whoever began it has to call
  // EndCapture before letting the proxy go.
  this->proxy->BeginCapture();
  this->TearDown();  // destroyed while captured
  EXPECT_TRUE(this->source.IsCaptured());
}

// No queue is run here, so the state must be read from the source during construction.
TYPED_TEST(ValueProxy, CapturedSourceGivesACapturedProxy) {
  this->source.BeginCapture();
  this->Make();
  EXPECT_TRUE(this->proxy->IsCaptured());
}

TYPED_TEST(ValueProxy, QueuedCallsOfADestroyedProxyRunNothing) {
  this->Make();
  this->source.SetValue(TypeParam::B());
  this->source.BeginCapture();
  // One call for the value and one for the capture state.
  EXPECT_EQ(this->queue.Queued(), 2);
  this->TearDown();
  // The count is read from the concrete provider. Zero means the proxy has taken its listener off
  // the source, so the later change to C posts nothing.
  auto& sourceEvents = dynamic_cast<Core::CEventProvider&>(this->source.GetValueChangedEvent());
  EXPECT_EQ(sourceEvents.GetListenerCount(), 0);
  EXPECT_EQ(this->queue.RunAll(), 2);  // under AddressSanitizer: no access to the freed proxy, nothing leaked
  this->source.SetValue(TypeParam::C());
  EXPECT_EQ(this->queue.Queued(), 0);
}

TYPED_TEST(ValueProxy, ReadOnlyFormReportsTheSource) {
  typename TypeParam::ConstProxy proxy(this->source, &this->queue, &this->inline_);
  // Compared by address: the proxy passes on the source's own info object, not a copy.
  EXPECT_EQ(&proxy.GetInfo(), &this->source.GetInfo());
  EXPECT_EQ(&proxy.GetObjectInfo(), static_cast<const IConstObjectInfo*>(&this->source.GetInfo()));
  this->source.SetValue(TypeParam::B());
  this->queue.RunAll();
  EXPECT_TRUE(TypeParam::Same(proxy.GetValue(), TypeParam::B()));
  // Seen through the interfaces the skin model holds.
  IProxyValueUpdate& update = proxy;
  update.SetUpdateEnabled(false);
  this->source.SetValue(TypeParam::C());
  // Runs the update for C while updates are off, so only the explicit UpdateValue below can bring
  // C in.
  this->queue.RunAll();
  update.SetUpdateEnabled(true);
  update.UpdateValue();
  EXPECT_TRUE(TypeParam::Same(proxy.GetValue(), TypeParam::C()));
}

// Parameters.

class ParamProxy : public ValueProxy<ParamKind> {};

// The proxy keeps and reports the 15 it was given. The source clamps it to 10, which is a change
// from 1, so an update comes back and the proxy reports again with 10.
TEST_F(ParamProxy, ClampedWriteNotifiesTheCallersValueThenTheSourcesOwn) {
  Make();
  std::vector<double> seen;
  // Reads the proxy from inside the event, so the new value has to be stored before listeners are
  // told.
  EventCounter watch(proxy->GetValueChangedEvent(), [&] { seen.push_back(proxy->GetValue()); });
  proxy->SetValue(15);  // the source keeps [0, 10]
  EXPECT_EQ(seen, std::vector<double>({15}));
  queue.RunAll();
  EXPECT_EQ(seen, std::vector<double>({15, 10}));
  EXPECT_EQ(proxy->GetValue(), 10);
}

// The source already holds 10 and 15 is clamped to 10, so nothing changes there and no update
// comes back to correct the proxy.
TEST_F(ParamProxy, ClampedWriteThatLeavesTheSourceUnchangedKeepsTheCallersValue) {
  source.SetValue(10);
  Make();
  proxy->SetValue(15);
  queue.RunAll();
  EXPECT_EQ(changed->Take(), 1);
  EXPECT_EQ(proxy->GetValue(), 15);  // until the source changes again
  source.SetValue(4);
  queue.RunAll();
  EXPECT_EQ(proxy->GetValue(), 4);
}

TEST_F(ParamProxy, EqualWriteNotifiesNothingButStillWritesTheSource) {
  Make();
  // Attached after the fixture's own first write, so it counts just the one below.
  EventCounter written(source.GetValueSetEvent());
  proxy->SetValue(ParamKind::A());
  EXPECT_EQ(written.Count(), 1);
  EXPECT_EQ(changed->Count(), 0);
}

TEST(ParamProxyValues, NonFiniteValuesAreCarriedUnchanged) {
  OrvelTest::CPlainParam source;
  CManualInvoker queue;
  OrvelTest::CInlineInvoker inline_;
  CParamMTProxy proxy(source, &queue, &inline_);
  EventCounter changed(proxy.GetValueChangedEvent());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Compared byte by byte, since NaN == NaN is false and -0.0 == 0.0 is true.
  for (double value : {nan, inf, -inf, 1e308, -0.0}) {
    source.SetValue(value);
    queue.RunAll();
    const double shown = proxy.GetValue();
    EXPECT_TRUE(std::memcmp(&shown, &value, sizeof value) == 0) << value;
    EXPECT_EQ(changed.Take(), 1) << value;
    // This source posts for an equal value too, so the proxy has to find out that nothing changed.
    // A plain == would report NaN as new each time.
    source.SetValue(value);  // the same value again is no change, NaN included
    EXPECT_EQ(queue.TakePosts(), 1) << value;
    queue.RunAll();
    EXPECT_EQ(changed.Take(), 0) << value;
  }
  proxy.SetValue(nan);
  EXPECT_TRUE(std::isnan(proxy.GetValue()));
  EXPECT_TRUE(std::isnan(source.GetValue()));
}

// A source change and its update allocate nothing, for parameters and for texts that do not grow.
TEST(ValueProxyAllocations, ChangesAndUpdatesAllocateNothing) {
  CManualInvoker queue;
  OrvelTest::CInlineInvoker inline_;
  CCaptureParam param;
  param.GetInfo().SetMax(1000);
  CParamMTProxy paramProxy(param, &queue, &inline_);
  OrvelTest::CAnnouncingString text;
  // The longest text is set before the proxy is made, so both sides have room for the others
  // before counting starts.
  text.SetValue("a text long enough to hold the others");
  CStringMTProxy textProxy(text, &queue, &inline_);
  EventCounter paramChanged(paramProxy.GetValueChangedEvent());
  EventCounter textChanged(textProxy.GetValueChangedEvent());
  const char* texts[] = {"short", "a text long enough to hold the others", "", "medium length"};
  // Opened after all the setup, so that only the loop is counted.
  OrvelTest::AllocScope scope;
  for (int i = 1; i <= 1000; ++i) {
    // Neighbouring turns always differ, in the number (i % 7) and in the text (i % 4).
    param.SetValue(i % 7);
    text.SetValue(texts[i % 4]);
    queue.RunAll();
  }
  EXPECT_EQ(scope.Allocations(), 0u);
  EXPECT_GT(paramChanged.Count(), 0);
  EXPECT_EQ(textChanged.Count(), 999);  // the first text is the one it started with
}

// Texts.

class StringProxy : public ValueProxy<StringKind> {};

// Neither null nor "" differs from the text the source starts with, so nothing is posted. The
// proxy likewise takes null as "", and its GetValue never gives null here.
TEST(StringProxyValues, NullAndEmptyAreTheSameText) {
  OrvelTest::CAnnouncingString source;
  CManualInvoker queue;
  OrvelTest::CInlineInvoker inline_;
  CStringMTProxy proxy(source, &queue, &inline_);
  EventCounter changed(proxy.GetValueChangedEvent());
  source.SetValue(nullptr);
  source.SetValue("");
  EXPECT_EQ(queue.TakePosts(), 0);
  proxy.SetValue(nullptr);
  EXPECT_EQ(changed.Count(), 0);
  ASSERT_NE(proxy.GetValue(), nullptr);
  proxy.SetValue("x");
  proxy.SetValue(nullptr);  // stored as ""
  EXPECT_STREQ(proxy.GetValue(), "");
  // One event for "x" and one for going back to "". The updates these writes caused then find ""
  // on both sides.
  EXPECT_EQ(changed.Take(), 2);
  queue.RunAll();
  EXPECT_EQ(changed.Count(), 0);
}

// The argument is the pointer the proxy itself handed out, so SetValue must not free or overwrite
// that text while it still needs it.
TEST_F(StringProxy, WritingItsOwnTextIsSafe) {
  Make();
  proxy->SetValue(proxy->GetValue());
  EXPECT_STREQ(source.GetValue(), "alpha");
  EXPECT_EQ(changed->Count(), 0);
}

}  // namespace
}  // namespace Orvel::DataModel
