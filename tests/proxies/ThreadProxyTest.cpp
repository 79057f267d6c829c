// The proxies between real threads: the source side is a message loop thread, the proxy side the test's own
// thread pumping a GUI run loop.
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/loop/CMessageLoop.h"
#include "datamodel/proxies/TCaptureValueMTProxy.h"
#include "datamodel/proxies/TObjectMTProxy.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/loop/LoopTestUtils.h"
#include "tests/proxies/ProxyFakes.h"

namespace Orvel::DataModel {
namespace {

using LoopTest::CFnCommand;
using OrvelTest::EventCounter;

// A multiple of kBatch: 10000 / 100 gives the 100 batches the pump loop waits for. With a
// remainder the last batch would run past kChanges, and the quotient would be lower than the
// number of batches posted.
constexpr int kChanges = 10000;
constexpr int kBatch = 100;

// f(x) = k·x, uncounted (the counters of the other tests are not shared between threads).
class CLine : public Math::IFunction {
 public:
  explicit CLine(double k) : mK(k) {}
  double GetValue(double x) const override { return mK * x; }
  IFunction* Clone() const override { return new CLine(mK); }
  const char* GetClassId() const override { return "{line}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

 private:
  double mK;
};

// f(x, y) = k·x + y.
class CPlane : public Math::IBinaryFunction {
 public:
  explicit CPlane(double k) : mK(k) {}
  double GetValue(double x, double y) const override { return mK * x + y; }
  IBinaryFunction* Clone() const override { return new CPlane(mK); }
  const char* GetClassId() const override { return "{plane}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

 private:
  double mK;
};

class CNumber : public Objects::IDynamicPropertyValue {
 public:
  explicit CNumber(double k) : mK(k) {}
  double Get() const { return mK; }
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
  IDynamicPropertyValue* Clone() const override { return new CNumber(mK); }
  // No value counts as equal to another, so a comparison made through IsEqual sees a change every
  // time.
  bool IsEqual(const IDynamicPropertyValue& other) const override { return false; }
  const char* GetClassId() const override { return "{number}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

 private:
  double mK;
};

class ThreadProxy : public ::testing::Test {
 protected:
  // The source thread is already running when a test body begins.
  ThreadProxy() : gui(&runLoop) { models.Start(); }
  // The source thread stops first, since its changes are what post to gui; only then is the rest
  // of the queue dropped. A proxy made in a test body is gone by now.
  ~ThreadProxy() override {
    models.Stop();
    gui.CancelAll();
  }

  // Runs change(i) for i = 1..kChanges on the source thread, in batches, with a gesture around each batch, while
  // this thread pumps and does its part alongside; then waits until both sides are idle.
  template <class Change>
  void ChangeOnSource(Change change, Core::ICapture& capture, const std::function<void(int)>& alongside = {}) {
    // Lives in this stack frame, and the queued commands hold it by reference, as they do change
    // and capture. The function must therefore not return before the last batch has run.
    std::atomic<int> batchesDone{0};
    for (int first = 1; first <= kChanges; first += kBatch) {
      // The start value is copied because the loop moves on while the command waits. The batches
      // cover 1..100, 101..200 and so on up to 9901..10000.
      models.InvokeAsync(new CFnCommand([&, first] {
                           capture.BeginCapture();
                           for (int i = first; i < first + kBatch; ++i) change(i);
                           capture.EndCapture();
                           batchesDone.fetch_add(1);
                         }),
                         true);
    }
    // At least one round alongside, however fast the source thread is.
    int round = 0;
    // Pumping while the batches run lets updates land in the middle of the changes, not just after
    // them. Rounds count from 0, so a step done when round % 50 == 0 happens at least once.
    do {
      runLoop.WaitAndPump(1);
      if (alongside) alongside(round++);
    } while (batchesDone.load() < kChanges / kBatch);
    // The order matters. The counter moves before the last command has quite returned, so this
    // empty command waits for the source thread to get past it. Only then can the GUI queue be
    // drained for good, as a running source could still post to it.
    models.InvokeSync(new CFnCommand([] {}), true);
    while (gui.GetPendingCount() > 0) runLoop.Pump();
  }

  // Declared before gui, which is built on its address, and so destroyed after it.
  GUI::CRunLoop runLoop;
  GUI::CRunLoopThreadInvoker gui;
  System::CMessageLoop models;
};

TEST_F(ThreadProxy, ParametersArriveAndEndEqual) {
  Objects::CCaptureParam source;
  // Lifts the upper limit to the largest value written, so that no change is clamped.
  source.GetInfo().SetMax(kChanges);
  CParamMTProxy proxy(source, &gui, &models);
  CConstParamMTProxy readOnly(source, &gui, &models);
  EventCounter changed(proxy.GetValueChangedEvent());
  EventCounter begun(proxy.GetCaptureBegunEvent());
  EventCounter ended(proxy.GetCaptureEndedEvent());
  // The GUI writes and grabs too, now and then.
  ChangeOnSource([&](int i) { source.SetValue(i); }, source,
                 [&](int round) {
                   if (round % 50 == 0) proxy.SetValue(0.5);
                   // Grabs in round 0, lets go in round 35, grabs again in round 70. The run can
                   // stop in between, for instance after round 20, with the gesture still open.
                   if (round % 70 == 0) proxy.BeginCapture();
                   if (round % 70 == 35) proxy.EndCapture();
                   (void)proxy.GetValue();
                   (void)proxy.IsCaptured();
                 });
  // Closes a gesture the last round may have left open; otherwise begun could be one ahead of
  // ended.
  proxy.EndCapture();
  while (gui.GetPendingCount() > 0) runLoop.Pump();
  // Compared with the source and not with kChanges, because a GUI write of 0.5 may be the last one
  // to land.
  EXPECT_EQ(proxy.GetValue(), source.GetValue());
  EXPECT_EQ(readOnly.GetValue(), source.GetValue());
  EXPECT_FALSE(proxy.IsCaptured());
  EXPECT_FALSE(readOnly.IsCaptured());
  // No exact count is possible: several source changes can arrive in one update.
  EXPECT_GT(changed.Count(), 0);
  EXPECT_EQ(begun.Count(), ended.Count());
}

TEST_F(ThreadProxy, TextsArriveAndEndEqual) {
  Objects::CCaptureString source;
  CStringMTProxy proxy(source, &gui, &models);
  CConstStringMTProxy readOnly(source, &gui, &models);
  // The characters of the temporary string last only until the end of this statement, so the text
  // read later has to be a copy.
  ChangeOnSource([&](int i) { source.SetValue(std::to_string(i).c_str()); }, source,
                 [&](int round) {
                   if (round % 50 == 0) proxy.SetValue("from the editor");
                   (void)std::strlen(proxy.GetValue());
                 });
  EXPECT_STREQ(proxy.GetValue(), source.GetValue());
  EXPECT_STREQ(readOnly.GetValue(), source.GetValue());
}

TEST_F(ThreadProxy, CurvesArriveAndEndEqual) {
  Objects::CCaptureCurve source;
  CCurveMTProxy proxy(source, &gui, &models);
  CConstCurveMTProxy readOnly(source, &gui, &models);
  ChangeOnSource([&](int i) { source.SetValue(CLine(i)); }, source,
                 [&](int round) {
                   // A slope that no source change uses.
                   if (round % 50 == 0) proxy.SetValue(CLine(-1));
                   (void)proxy.GetValue().GetValue(1);
                 });
  // At x = 1 a line gives its own slope, so equal results mean the same curve: CLine(10000) gives
  // 10000.
  EXPECT_EQ(proxy.GetValue().GetValue(1), source.GetValue().GetValue(1));
  EXPECT_EQ(readOnly.GetValue().GetValue(1), source.GetValue().GetValue(1));
}

TEST_F(ThreadProxy, SurfacesAndCustomPropertiesArriveAndEndEqual) {
  Objects::CCaptureSurface surface;
  CSurfaceMTProxy surfaceProxy(surface, &gui, &models);
  Objects::CCaptureCustomProperty property;
  CCustomPropertyMTProxy propertyProxy(property, &gui, &models);
  // The GUI side writes nothing here, so the end values are known exactly: those of the last
  // change. The gesture goes around the property alone; the surface changes without one.
  ChangeOnSource(
      [&](int i) {
        surface.SetValue(CPlane(i));
        property.SetValue(CNumber(i));
      },
      property);
  // The proxy hands out the interface, so the cast shows that a CNumber came through. The
  // assertion keeps a failed cast from being dereferenced.
  auto* number = dynamic_cast<const CNumber*>(&propertyProxy.GetValue());
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Get(), kChanges);
  // 10000·1 + 0 = 10000.
  EXPECT_EQ(surfaceProxy.GetValue().GetValue(1, 0), kChanges);
}

// Editors open and close while the model keeps changing: each proxy connects, hears a few changes and goes,
// often with its update still queued on the GUI side.
TEST_F(ThreadProxy, ProxiesComeAndGoWhileTheSourceChanges) {
  Objects::CCaptureParam param;
  param.GetInfo().SetMax(kChanges);
  Objects::CCaptureCurve curve;
  int rounds = 0;
  ChangeOnSource(
      [&](int i) {
        param.SetValue(i);
        curve.SetValue(CLine(i));
      },
      param,
      [&](int) {
        // Both proxies are built and destroyed in each pass, on the GUI thread, while the source
        // thread goes on notifying.
        for (int k = 0; k < 20; ++k, ++rounds) {
          CParamMTProxy paramProxy(param, &gui, &models);
          CConstCurveMTProxy curveProxy(curve, &gui, &models);
          // In odd passes nothing is pumped, so updates posted meanwhile are still queued when the
          // proxies go.
          if (k % 2 == 0) runLoop.Pump();
          (void)paramProxy.GetValue();
          (void)curveProxy.GetValue().GetValue(1);
        }
      });
  EXPECT_GT(rounds, 0);
}

}  // namespace
}  // namespace Orvel::DataModel
