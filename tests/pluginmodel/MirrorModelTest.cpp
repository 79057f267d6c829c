/*
 * Checks mirroring between two models that live on different threads: exposed source objects get
 * proxies in the target model, named with the source's name in front. A write to a proxy goes to
 * the source object on the source's thread, and a change there comes back to the proxy on the
 * target's thread. Tests touch each model through RunOn or a posted call on its loop, and use
 * atomics, promises and flushes to see what the other thread has done.
 */
#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/CSkinModelExposure.h"
#include "SkinEngine/model/ModelMirroring.h"
#include "core/commands/TCommand.h"
#include "core/loop/CMessageLoop.h"
#include "datamodel/actions/CAction.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "datamodel/objects/CCaptureString.h"
#include "tests/pluginmodel/PluginModelFixture.h"

namespace OrvelTest {
namespace {

namespace S = Orvel::AppEngine::SkinObject;
namespace Id = Orvel::AppEngine::InterfaceId;
using Orvel::AppEngine::CSkinModel;
using Orvel::AppEngine::CSkinModelExposure;
using Orvel::DataModel::Objects::CCaptureParam;

// Counts its calls and remembers the thread of the latest one. Both are atomic because the test
// thread reads them while a loop thread may write.
class CCounter : public Orvel::Core::ICommand {
 public:
  void Execute() override {
    ++count;
    thread.store(std::this_thread::get_id());
  }
  std::atomic<int> count{0};
  std::atomic<std::thread::id> thread{};
};

// A source model named "src" on one thread, exposing one object of each kind, and a target model on another.
class MirrorModel : public ::testing::Test {
 protected:
  MirrorModel() {
    // The source is built and later destroyed on its own loop's thread, and the target likewise on
    // its own.
    RunOn(sourceLoop, [this] {
      source = std::make_unique<CSkinModel>(nullptr, &sourceLoop, nullptr);
      source->SetName("src");
      gain = new CCaptureParam;
      gain->GetInfo().SetMax(10);
      source->AddParam("gain", gain, 7, 1);
      // Registered through the const interface, so its proxy must offer kConstParam but not
      // kParam.
      source->AddParam("meter", static_cast<S::ConstParam*>(new CCaptureParam), 7, 1);
      label = new Orvel::DataModel::Objects::CCaptureString;
      source->AddString("label", static_cast<S::String*>(label), 7, 1);
      source->AddCurve("curve", static_cast<S::Curve*>(new Orvel::DataModel::Objects::CCaptureCurve), 7, 1);
      property = new Orvel::DataModel::Objects::CCaptureCustomProperty;
      source->AddCustomProperty("prop", static_cast<S::CustomProperty*>(property), 7, 1);
      // Exposed like the others, although actions are not mirrored; the first test relies on that.
      source->AddAction(
          "go", static_cast<Orvel::DataModel::Objects::IConstAction*>(new Orvel::DataModel::Objects::CAction), 1);
      for (const char* id : {"gain", "meter", "label", "curve", "prop", "go"}) source->Expose(id);
      source->SetEnabled(true);
    });
    RunOn(targetLoop, [this] { target = std::make_unique<CSkinModel>(nullptr, &targetLoop, nullptr); });
  }
  // The target goes first, because its proxies are listeners on source objects.
  ~MirrorModel() override {
    RunOn(targetLoop, [this] { target.reset(); });
    RunOn(sourceLoop, [this] { source.reset(); });
  }

  // Runs on the target's thread, where the proxies belong. A null exposure asks for every exposed
  // value; otherwise the requested names decide.
  bool Mirror(CSkinModelExposure* exposure) {
    bool result = false;
    RunOn(targetLoop, [&] { result = Orvel::AppEngine::MirrorModelObjects(*target, *source, exposure); });
    return result;
  }

  // Null means either no such object or no such interface, so a check for a lacking interface says
  // something just after another one has been found.
  const void* Offers(const char* id, const char* interfaceId) {
    const Orvel::Runtime::IDynamicObject* object = target->GetObjects().Find(id);
    return object != nullptr ? object->GetInterface(interfaceId) : nullptr;
  }

  // Runs what the target thread has queued so far.
  void FlushTarget() {
    std::atomic<bool> reached{false};
    auto* mark = new CCall([&reached] { reached.store(true); });
    // Queued behind the earlier calls, so once the mark has run, they have run too.
    targetLoop.InvokeAsync(mark, true);
    ASSERT_TRUE(WaitFor([&] { return reached.load(); }));
  }

  Orvel::System::CMessageLoopThread sourceLoop;
  Orvel::System::CMessageLoopThread targetLoop;
  std::unique_ptr<CSkinModel> source, target;
  // Proxies connected to a source object, counted on the source's thread.
  int Listeners(const Orvel::Core::IValueChangedEventProvider& object) {
    // Stays -1 if the event is not a CEventProvider and its listeners cannot be counted.
    int count = -1;
    RunOn(sourceLoop, [&] {
      auto* event = dynamic_cast<Orvel::Core::CEventProvider*>(&object.GetValueChangedEvent());
      if (event != nullptr) count = event->GetListenerCount();
    });
    return count;
  }

  // Set on the source's thread while the model is built; the model holds these objects, and the
  // tests never delete them.
  CCaptureParam* gain = nullptr;
  Orvel::DataModel::Objects::CCaptureString* label = nullptr;
  Orvel::DataModel::Objects::CCaptureCustomProperty* property = nullptr;
};

TEST_F(MirrorModel, OneProxyPerExposedValueUnderTheSourceName) {
  EXPECT_TRUE(Mirror(nullptr));
  const struct {
    const char* id;
    const char* offers;
    const char* lacks;
  } rows[] = {
      {"src.gain", Id::kParam, nullptr},          {"src.meter", Id::kConstParam, Id::kParam},
      {"src.label", Id::kString, nullptr},        {"src.curve", Id::kCurve, nullptr},
      {"src.prop", Id::kCustomProperty, nullptr},
  };
  for (const auto& row : rows) {
    EXPECT_NE(Offers(row.id, row.offers), nullptr) << row.id;
    if (row.lacks != nullptr) {
      EXPECT_EQ(Offers(row.id, row.lacks), nullptr) << row.id;
    }
  }
  EXPECT_EQ(target->GetObjects().Find("src.go"), nullptr);
  // A second mirror finds every name taken.
  EXPECT_FALSE(Mirror(nullptr));
}

// src.label.info leaves the text itself unmirrored, src.prop.x_info makes a nameless proxy for the
// property, and src.gain asks for the parameter directly. The meter is not requested and stays
// out.
TEST_F(MirrorModel, RequestTestsOfEachKind) {
  CSkinModelExposure exposure;
  // A text counts only by its own name; a custom property also by its axis descriptions.
  for (const char* name : {"src.label.info", "src.prop.x_info", "src.gain"}) exposure.Request(name);
  // Taken before mirroring, so the checks below measure the added listeners and do not depend on
  // any that were there already.
  const int labelListeners = Listeners(*label);
  const int propertyListeners = Listeners(*property);
  EXPECT_TRUE(Mirror(&exposure));
  EXPECT_EQ(target->GetObjects().Find("src.label"), nullptr);
  EXPECT_EQ(Listeners(*label), labelListeners);
  // Mirrored for its companion only: a proxy without a name of its own.
  EXPECT_EQ(Listeners(*property), propertyListeners + 1);
  EXPECT_NE(target->GetObjects().Find("src.gain"), nullptr);
  EXPECT_EQ(target->GetObjects().Find("src.meter"), nullptr);
}

TEST_F(MirrorModel, WritesReachTheSourceThreadAndComeBackAsChanges) {
  ASSERT_TRUE(Mirror(nullptr));
  std::thread::id sourceThread, targetThread;
  RunOn(sourceLoop, [&] { sourceThread = std::this_thread::get_id(); });
  RunOn(targetLoop, [&] { targetThread = std::this_thread::get_id(); });
  CCounter atSource, atTarget;
  RunOn(sourceLoop, [&] { gain->GetValueChangedEvent().AddListener(&atSource); });
  S::Param* proxy = Find<S::Param>(*target, "src.gain");
  ASSERT_NE(proxy, nullptr);
  RunOn(targetLoop, [&] {
    proxy->GetValueChangedEvent().AddListener(&atTarget);
    proxy->SetValue(4);
  });
  // Checked without a wait: the write has to reach the source before the call on the target's
  // thread is over.
  EXPECT_EQ(atSource.count.load(), 1);
  EXPECT_EQ(atSource.thread.load(), sourceThread);
  RunOn(sourceLoop, [&] { EXPECT_EQ(gain->GetValue(), 4); });

  // The proxy's own write may already have counted here, so the test waits for a rise rather than
  // for a fixed number.
  const int before = atTarget.count.load();
  RunOn(sourceLoop, [&] { gain->SetValue(7); });
  ASSERT_TRUE(WaitFor([&] { return atTarget.count.load() > before; }));
  EXPECT_EQ(atTarget.thread.load(), targetThread);
  RunOn(targetLoop, [&] { EXPECT_EQ(proxy->GetValue(), 7); });
  // The counters are locals of this test while the models live on in the fixture, so they have to
  // be taken off both events first.
  RunOn(sourceLoop, [&] { gain->GetValueChangedEvent().RemoveAllListener(&atSource); });
  RunOn(targetLoop, [&] { proxy->GetValueChangedEvent().RemoveAllListener(&atTarget); });
}

TEST_F(MirrorModel, CaptureAnnouncedOnlyWhenStillCapturedAtTheSync) {
  ASSERT_TRUE(Mirror(nullptr));
  S::Param* proxy = Find<S::Param>(*target, "src.gain");
  ASSERT_NE(proxy, nullptr);
  const struct {
    bool end;
    int begun;
  } rows[] = {{true, 0}, {false, 1}};
  // With end true, the gesture is over before the target gets to look, so nothing is announced.
  // With end false it is still going on, so its beginning is announced once.
  for (const auto& row : rows) {
    CCounter begun, ended;
    RunOn(targetLoop, [&] {
      proxy->GetCaptureBegunEvent().AddListener(&begun);
      proxy->GetCaptureEndedEvent().AddListener(&ended);
    });
    // The target thread is held while the source begins (and ends) its gesture.
    std::promise<void> gate;
    // A shared future can be copied into the posted lambda; a plain future cannot.
    std::shared_future<void> opened = gate.get_future().share();
    // Occupies the target's thread until the gate opens, so it cannot sync between the begin and
    // the end.
    targetLoop.InvokeAsync(new CCall([opened] { opened.wait(); }), true);
    // The target is still blocked here, so a source that waited for it would never return from
    // this call.
    RunOn(sourceLoop, [&] {
      gain->BeginCapture();
      if (row.end) gain->EndCapture();
    });
    gate.set_value();
    FlushTarget();
    EXPECT_EQ(begun.count.load(), row.begun) << row.end;
    // Zero in both rows: a gesture that was not announced gets no end, and the other one has not
    // ended yet.
    EXPECT_EQ(ended.count.load(), 0) << row.end;
    // Ends the gesture left open by the second row, and the flush lets the target handle that
    // before the local counters are removed.
    RunOn(sourceLoop, [&] {
      if (!row.end) gain->EndCapture();
    });
    FlushTarget();
    RunOn(targetLoop, [&] {
      proxy->GetCaptureBegunEvent().RemoveAllListener(&begun);
      proxy->GetCaptureEndedEvent().RemoveAllListener(&ended);
    });
  }
}

// Destroying the target takes its proxies off source objects whose thread no longer runs calls.
// That must finish without waiting for an answer from it.
TEST_F(MirrorModel, ProxiesEndAfterTheSourceThreadStopped) {
  ASSERT_TRUE(Mirror(nullptr));
  sourceLoop.Stop();
  std::promise<void> done;
  std::future<void> ended = done.get_future();
  // Posted with a promise so that the test thread can limit its wait to five seconds.
  targetLoop.InvokeAsync(new CCall([this, &done] {
                           target.reset();
                           done.set_value();
                         }),
                         true);
  const bool finished = ended.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  EXPECT_TRUE(finished);
  // A hang here would stall the whole run.
  if (!finished) std::abort();
}

}  // namespace
}  // namespace OrvelTest
