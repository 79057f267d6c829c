/*
 * Typed tests that run the same checks on the curve, surface and custom property thread proxies. A
 * source write leaves a fresh copy waiting and posts at most one update; draining the queue makes
 * the proxy show that copy and raise its changed event. The live-instance count is one global
 * shared by the value types, so the exact numbers expected here hold only if no counted value is
 * alive when a test starts.
 */
#include <memory>

#include <gtest/gtest.h>

#include "datamodel/proxies/TObjectMTProxy.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/proxies/ProxyFakes.h"

namespace Orvel::DataModel {
namespace {

using OrvelTest::CManualInvoker;
using OrvelTest::EventCounter;
using OrvelTest::gLiveValues;

// A curve, surface or custom property proxy on a source holding a counted value 1; the proxy-side queue is
// drained by hand, the source side runs inline.
template <class Kind>
class ObjectProxy : public ::testing::Test {
 protected:
  ObjectProxy() { source.SetValue(typename Kind::Value(1)); }
  ~ObjectProxy() override {
    // The proxy goes while the source and both invokers still exist; calls left in the queue are
    // then discarded without being run.
    Drop();
    queue.Discard();
  }
  void Make(bool pull = false) {
    // A null proxy-side invoker selects pull mode: nothing is posted and GetValue itself applies
    // the waiting copy.
    proxy = std::make_unique<typename Kind::Proxy>(source, pull ? nullptr : &queue, &inline_);
    changed = std::make_unique<EventCounter>(proxy->GetValueChangedEvent());
  }
  void Drop() {
    // The counter listens to an event of the proxy, so it has to go first.
    changed.reset();
    proxy.reset();
  }
  void SourceSet(double k) { source.SetValue(typename Kind::Value(k)); }
  double Shown() { return Kind::Read(proxy->GetValue()); }

  typename Kind::Source source;
  CManualInvoker queue;
  OrvelTest::CInlineInvoker inline_;
  std::unique_ptr<typename Kind::Proxy> proxy;
  std::unique_ptr<EventCounter> changed;
};

using ObjectKinds = ::testing::Types<OrvelTest::CurveKind, OrvelTest::SurfaceKind, OrvelTest::CustomPropertyKind>;
TYPED_TEST_SUITE(ObjectProxy, ObjectKinds);

TYPED_TEST(ObjectProxy, ManyChangesArriveAsOneUpdateOfTheNewestCopy) {
  this->Make();
  EXPECT_EQ(gLiveValues, 2);  // the source's value and the proxy's copy
  EXPECT_NE(static_cast<const void*>(&this->proxy->GetValue()), &this->source.GetValue());
  for (int k = 2; k <= 6; ++k) this->SourceSet(k);
  // Five writes share one post: the later ones only replace the copy that the first update will
  // pick up.
  EXPECT_EQ(this->queue.TakePosts(), 1);
  EXPECT_EQ(gLiveValues, 3);  // the replaced copies are gone; the newest waits
  EXPECT_EQ(this->Shown(), 1);
  this->queue.RunAll();
  EXPECT_EQ(this->Shown(), 6);
  EXPECT_EQ(this->changed->Take(), 1);
  EXPECT_EQ(gLiveValues, 2);
}

TYPED_TEST(ObjectProxy, EqualChangeStillArrives) {
  this->Make();
  // Equal to the value already held; neither side compares, so the update still notifies.
  this->SourceSet(1);
  this->queue.RunAll();
  EXPECT_EQ(this->changed->Take(), 1);
}

TYPED_TEST(ObjectProxy, SetValueShowsACopyAtOnceAndNotifiesThroughTheUpdate) {
  this->Make();
  const typename TypeParam::Value value(7);
  this->proxy->SetValue(value);
  EXPECT_NE(static_cast<const void*>(&this->proxy->GetValue()), &value);
  EXPECT_EQ(this->Shown(), 7);
  EXPECT_EQ(TypeParam::Read(this->source.GetValue()), 7);
  // The new value is visible already, but the event waits for the update that the source's own
  // change has queued.
  EXPECT_EQ(this->changed->Count(), 0);
  this->queue.RunAll();
  EXPECT_EQ(this->changed->Take(), 1);
  EXPECT_EQ(this->Shown(), 7);
  this->proxy->SetValue(this->proxy->GetValue());  // its own copy: taken before it is replaced
  EXPECT_EQ(TypeParam::Read(this->source.GetValue()), 7);
  this->queue.RunAll();
  EXPECT_EQ(this->Shown(), 7);
  EXPECT_EQ(gLiveValues, 3);  // ours, the source's and the proxy's
}

TYPED_TEST(ObjectProxy, DisabledUpdatesKeepTheCopyWaitingWithoutNewPosts) {
  this->Make();
  this->proxy->SetUpdateEnabled(false);
  this->SourceSet(2);
  // The update runs while disabled, so it is used up without applying the 2.
  this->queue.RunAll();
  this->proxy->SetUpdateEnabled(true);
  EXPECT_EQ(this->Shown(), 1);
  EXPECT_EQ(this->queue.TakePosts(), 1);
  this->SourceSet(3);
  EXPECT_EQ(this->queue.TakePosts(), 0);  // a copy still waits, its update already ran
  this->proxy->UpdateValue();
  EXPECT_EQ(this->Shown(), 3);
  EXPECT_EQ(this->changed->Take(), 1);
}

TYPED_TEST(ObjectProxy, PullModeAppliesInsideGetValue) {
  this->Make(/*pull=*/true);
  this->SourceSet(4);
  this->SourceSet(5);
  EXPECT_EQ(this->queue.TakePosts(), 0);
  EXPECT_EQ(this->changed->Count(), 0);
  // The read applies the 5 and raises one event for both writes.
  EXPECT_EQ(this->Shown(), 5);
  EXPECT_EQ(this->changed->Take(), 1);
}

TYPED_TEST(ObjectProxy, DestructionFreesBothCopiesAndQueuedCallsRunNothing) {
  this->Make();
  this->SourceSet(2);
  this->source.BeginCapture();
  // One value update and one capture call.
  EXPECT_EQ(this->queue.Queued(), 2);
  EXPECT_EQ(gLiveValues, 3);
  this->Drop();
  EXPECT_EQ(gLiveValues, 1);
  // Both calls still execute and are counted, but they find their proxy gone and do nothing.
  EXPECT_EQ(this->queue.RunAll(), 2);
  EXPECT_TRUE(this->source.IsCaptured());
}

TYPED_TEST(ObjectProxy, GesturesCrossBothWays) {
  this->Make();
  EventCounter begun(this->proxy->GetCaptureBegunEvent());
  EventCounter ended(this->proxy->GetCaptureEndedEvent());
  this->proxy->BeginCapture();
  EXPECT_TRUE(this->source.IsCaptured());
  // A gesture begun on the proxy is announced at once; one ended on the source needs the queue.
  EXPECT_EQ(begun.Take(), 1);
  this->source.EndCapture();
  this->queue.RunAll();
  EXPECT_FALSE(this->proxy->IsCaptured());
  EXPECT_EQ(ended.Take(), 1);
}

TYPED_TEST(ObjectProxy, ReadOnlyFormOnACapturedSource) {
  // Captured before the proxy exists, so the constructor has to take over the state: no begun
  // event will come.
  this->source.BeginCapture();
  typename TypeParam::ConstProxy proxy(this->source, &this->queue, &this->inline_);
  EXPECT_TRUE(proxy.IsCaptured());
  EXPECT_EQ(&proxy.GetInfo(), &this->source.GetInfo());
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 1);
}

}  // namespace
}  // namespace Orvel::DataModel
