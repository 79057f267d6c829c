#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "datamodel/objects/CEnumToText.h"
#include "plugin/midi/CMIDICCMessage.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/engine/FilterRig.h"

using namespace EngineTest;

namespace {

// The fake filter, noting the length of every block it is given and where in the host block its events fall.
class CPieceRecorder : public CFakeFilter {
 public:
  void Process(const DSP::CProcessContext& context) override {
    Record(context);
    CFakeFilter::Process(context);
  }
  bool ProcessSilent(const DSP::CProcessContext& context) override {
    Record(context);
    return CFakeFilter::ProcessSilent(context);
  }
  void Record(const DSP::CProcessContext& context) {
    for (int i = 0; context.midiEvents != nullptr && i < context.midiEvents->GetCount(); ++i) {
      eventTimes.push_back(static_cast<double>(done) + context.midiEvents->Get(i).GetTime());
    }
    pieces.push_back(context.samplesCount);
    done += context.samplesCount;
  }
  std::vector<int> pieces;
  std::vector<double> eventTimes;
  long done = 0;
};

class CEventList : public Plugin::MIDIEvents {
 public:
  explicit CEventList(std::vector<double> times) {
    for (double t : times) {
      mEvents.emplace_back();
      mEvents.back().SetTime(t);
    }
  }
  int GetCount() const override { return static_cast<int>(mEvents.size()); }
  const MIDI::IConstMIDIEvent& Get(int index) const override { return mEvents[static_cast<size_t>(index)]; }

 private:
  std::vector<MIDI::CMIDIEvent> mEvents;
};

TEST(Engine, ABlockLongerThanPreparedRunsInPreparedPiecesWithItsEvents) {
  auto* filter = new CPieceRecorder();
  FilterRig rig(filter);  // prepared for FilterRig::kBlock (256) samples
  const CEventList events({0.0, 255.0, 256.0, 700.0, 999.0, 1500.0});
  rig.events = &events;
  std::fill(rig.in.begin(), rig.in.end(), 0.0f);
  rig.in[0] = 1.0f;
  rig.Block(1000);
  EXPECT_EQ(filter->pieces, (std::vector<int>{256, 256, 256, 232}));
  // Every event once, at its place in the host block; one past the block's end goes with the last piece.
  EXPECT_EQ(filter->eventTimes, (std::vector<double>{0.0, 255.0, 256.0, 700.0, 999.0, 1500.0}));
  // The pieces join seamlessly: the impulse comes out after exactly the latency.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(rig.out[static_cast<size_t>(i)], i == kLatency ? 1.0f : 0.0f) << i;
  // A block within the prepared size stays whole.
  rig.Block(200);
  EXPECT_EQ(filter->pieces.back(), 200);
}

TEST(Engine, BypassComesFirstAndSettingsMatchTheParameters) {
  struct Case {
    int inputs;
    int outputs;
  };
  for (Case c : {Case{0, 0}, Case{2, 1}, Case{5, 3}}) {
    FilterOptions options;
    options.inputParams = c.inputs;
    options.outputParams = c.outputs;
    Rig rig(options);
    const auto& infos = rig.engine->GetInputParamsInfos();
    ASSERT_EQ(infos.GetCount(), 1 + c.inputs);
    EXPECT_STREQ(infos.Get(0).GetName(), "Bypass");
    EXPECT_EQ(infos.Get(0).GetMin(), 0.0);
    EXPECT_EQ(infos.Get(0).GetMax(), 1.0);
    EXPECT_EQ(infos.Get(0).GetDefault(), 0.0);
    auto* names = dynamic_cast<const DataModel::Objects::CEnumToText*>(infos.Get(0).GetValueToText());
    ASSERT_NE(names, nullptr);
    EXPECT_STREQ(names->GetName(1), "On");
    if (c.inputs > 0) {
      EXPECT_STREQ(infos.Get(1).GetName(), "In0");
    }
    EXPECT_EQ(rig.engine->GetMIDIController().GetInputSettings().GetCount(), 1 + c.inputs);
    EXPECT_EQ(rig.engine->GetMIDIController().GetOutputSettings().GetCount(), c.outputs);
    EXPECT_EQ(rig.engine->GetOutputParamsInfos().GetCount(), c.outputs);
  }
}

TEST(Engine, FirstBlockAfterInitBringsNothingNew) {
  Rig rig;
  rig.params->At(1).SetValue(6.0);
  rig.Init();
  // Init applied every input at once, including the edit made before it.
  ASSERT_FALSE(rig.engine->filter->applied.empty());
  EXPECT_EQ(rig.engine->filter->applied.back()[0], 6.0);

  std::vector<float> in(64, 0.5f), out(64);
  EXPECT_FALSE(rig.Block(in.data(), out.data(), 64));
  rig.params->At(2).SetValue(-3.0);
  EXPECT_TRUE(rig.Block(in.data(), out.data(), 64));
  EXPECT_FALSE(rig.Block(in.data(), out.data(), 64));
}

TEST(Engine, HostValuesThatAreNoValuesOrOutOfRange) {
  struct Case {
    double host;
    bool change;
    double reaches;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (Case c : {Case{nan, false, 0.0}, Case{1e300, true, 40.0}, Case{-inf, true, -40.0}, Case{12.5, true, 12.5}}) {
    Rig rig;
    rig.Init();
    rig.params->At(1).SetValue(c.host);
    std::vector<float> in(32, 0.25f), out(32);
    EXPECT_EQ(rig.Block(in.data(), out.data(), 32), c.change) << c.host;
    // The idle path takes the same values at once.
    rig.engine->Suspend();
    rig.Init();
    EXPECT_EQ(rig.engine->filter->applied.back()[0], c.reaches) << c.host;
    // A clamped value stays unchanged while the host keeps sending it.
    EXPECT_FALSE(rig.Block(in.data(), out.data(), 32)) << c.host;
  }
}

TEST(Engine, BlocksRunTheFilterThroughTheBypassManager) {
  Rig rig;
  rig.Init();
  EXPECT_EQ(rig.engine->GetBypassManager().GetLatency(), kLatency);
  std::vector<float> in(256, 0.0f), out(256, 1.0f);
  in[3] = 1.0f;
  rig.Block(in.data(), out.data(), 256);
  for (int k = 0; k < 256; ++k) EXPECT_EQ(out[k], k == 3 + kLatency ? 1.0f : 0.0f) << k;
}

TEST(Engine, InitFencesAndConfiguresTheFilter) {
  Rig rig;
  rig.engine->Init(DSP::CFilterConfig{true, -1, 1, -1, -1, -1}, kRate);
  EXPECT_EQ(rig.engine->defaultPresetLoads, 1);
  EXPECT_TRUE(rig.engine->defaultsLoadedBeforeFilterInit);
  ASSERT_EQ(rig.engine->filter->inits.size(), 1u);
  EXPECT_FALSE(rig.engine->filter->inits[0].applyDefaults);
  EXPECT_EQ(rig.engine->GetMaxBlockSize(), 0.0);
  EXPECT_EQ(rig.engine->GetInputsCount(), 1);
  EXPECT_EQ(rig.engine->GetOutputsCount(), 1);
  EXPECT_EQ(rig.engine->GetSampleRate(), kRate);
  EXPECT_TRUE(rig.engine->IsInitialized());

  rig.engine->Init(DSP::CFilterConfig{false, 512, 1, -1, 2, 0}, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(rig.engine->GetMaxBlockSize(), 512.0);
  EXPECT_EQ(rig.engine->GetInputsCount(), 2);
  EXPECT_EQ(rig.engine->GetOutputsCount(), 0);
  EXPECT_EQ(rig.engine->GetSampleRate(), kRate);  // an unusable rate keeps the last one
  EXPECT_EQ(rig.engine->defaultPresetLoads, 1);
}

TEST(Engine, DisconnectIsIdempotentAndDeletesTheFilterOnce) {
  Rig rig;
  rig.Init();
  rig.engine->Disconnect();
  EXPECT_EQ(rig.deletions.load(), 1);
  EXPECT_EQ(rig.engine->GetFilter(), nullptr);
  EXPECT_FALSE(rig.engine->GetMessageLoop().IsRunning());
  rig.engine->Disconnect();
  EXPECT_EQ(rig.engine->GetInputParamsInfos().GetCount(), 1);
  std::vector<float> in(16, 0.1f), out(16);
  EXPECT_FALSE(rig.Block(in.data(), out.data(), 16));
  rig.engine.reset();
  EXPECT_EQ(rig.deletions.load(), 1);
}

TEST(Engine, ProductInfoFallsBackToTheFilterThenToAnEmptyOne) {
  CFakeStaticSettings settings;
  Plugin::PluginDefinition none;
  CTestEngine bare(none, &settings);
  EXPECT_EQ(bare.GetProductInfo().GetCategory(), 9);
  EXPECT_STREQ(bare.GetProductInfo().GetName(), "");
  EXPECT_EQ(bare.GetPackageInfo(), nullptr);
  EXPECT_EQ(bare.GetInputParamsInfos().GetCount(), 1);
  int inputs = -1, outputs = -1;
  bare.GetChannelCounts(inputs, outputs);
  EXPECT_EQ(inputs, 2);
  EXPECT_EQ(outputs, 2);

  Rig rig;
  EXPECT_STREQ(rig.engine->GetProductInfo().GetName(), "Fake");
  rig.engine->GetChannelCounts(inputs, outputs);
  EXPECT_EQ(inputs, 1);
  EXPECT_EQ(outputs, 1);
}

TEST(Engine, ConnectionsRecordHoldsTheEnginesObjects) {
  Rig rig;
  const Plugin::CGUIConnections& record = rig.engine->GetConnections();
  EXPECT_EQ(record.GetInputParams(), rig.params.get());
  EXPECT_EQ(record.GetGUIOutputParams(), &rig.engine->GetGUIOutputParams());
  EXPECT_EQ(record.GetMIDIController(), &rig.engine->GetMIDIController());
  EXPECT_EQ(record.GetSerializable(), rig.engine.get());
  EXPECT_EQ(record.GetHistoryManager(), static_cast<Serialization::IHistoryManager*>(&rig.engine->GetHistory()));
  EXPECT_EQ(record.GetProcessInfo(), &rig.engine->filter->GetProcessInfo());
  EXPECT_EQ(record.GetPackageInfo(), nullptr);
  EXPECT_EQ(record.GetSampleRate(), &rig.engine->GetSampleRateValue());
  EXPECT_EQ(record.GetInputsCount(), &rig.engine->GetInputsCountValue());
  EXPECT_EQ(record.GetMIDIInputDefault(), &rig.engine->GetMIDIInputDefaultValue());
  EXPECT_TRUE(record.GetFlags().stateSavingEnabled);
}

TEST(Engine, PublishingUpdatesEditorOutputsAndCurves) {
  Rig rig;
  rig.Init();
  rig.engine->filter->SetGUIValue(0, -12.0);
  const int updates = rig.engine->filter->updateCount.load();
  EXPECT_TRUE(rig.engine->PublishOutputObjects(false));
  EXPECT_EQ(rig.engine->GetGUIOutputParams().Get(0).GetValue(), -12.0);
  EXPECT_EQ(rig.engine->filter->updateCount.load(), updates + 1);
}

TEST(Engine, PublishWithoutWaitingFailsWhileAnotherThreadHoldsTheLock) {
  Rig rig;
  rig.Init();
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    rig.engine->GetOutputObjectsLock().Lock();
    held.store(true);
    while (!release.load()) std::this_thread::yield();
    rig.engine->GetOutputObjectsLock().Unlock();
  });
  while (!held.load()) std::this_thread::yield();
  rig.engine->filter->SetGUIValue(0, -6.0);
  rig.engine->LockBlock();
  EXPECT_FALSE(rig.engine->PublishOutputObjects(false));
  rig.engine->PublishOutputObjectsAfterRefresh(true);
  EXPECT_TRUE(rig.engine->IsPublicationPending());
  rig.engine->UnlockBlock();
  // Editor-only parameters are thread-safe on their own and move anyway.
  EXPECT_EQ(rig.engine->GetGUIOutputParams().Get(0).GetValue(), -6.0);
  release.store(true);
  holder.join();
  rig.engine->LockBlock();
  rig.engine->PublishOutputObjectsAfterRefresh(false);
  EXPECT_FALSE(rig.engine->IsPublicationPending());
  rig.engine->UnlockBlock();
}

TEST(Engine, FilterWithoutOutputObjectsPublishesAtOnce) {
  FilterOptions options;
  options.outputCurves = 0;
  Rig rig(options);
  rig.Init();
  rig.engine->GetOutputObjectsLock().Lock();  // never needed
  EXPECT_TRUE(rig.engine->PublishOutputObjects(false));
  rig.engine->GetOutputObjectsLock().Unlock();
}

// Counts its runs and the thread they ran on.
class CRefreshProbe : public Core::ICommand {
 public:
  void Execute() override {
    thread = std::this_thread::get_id();
    runs.fetch_add(1);
  }
  std::atomic<int> runs{0};
  std::thread::id thread;
};

TEST(Engine, IdleTimerRefreshesOutputsWhenTheHostStopsProcessing) {
  CRefreshProbe probe;
  Rig rig(FilterOptions{}, &probe);
  rig.Init();
  std::vector<float> in(64, 0.1f), out(64);
  rig.Block(in.data(), out.data(), 64);
  // Processing counts as active for 1.5 s after the last block; no refresh before then.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(probe.runs.load(), 0);
  EXPECT_TRUE(rig.engine->IsProcessingActive());
  const auto start = std::chrono::steady_clock::now();
  while (probe.runs.load() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(probe.runs.load(), 0);
  EXPECT_NE(probe.thread, std::this_thread::get_id());
  EXPECT_FALSE(rig.engine->IsProcessingActive());
  // Edits made while the host is idle reach the filter through the idle refresh.
  rig.params->At(1).SetValue(9.0);
  const auto edit = std::chrono::steady_clock::now();
  while (rig.engine->filter->firstApplied.load() != 9.0 &&
         std::chrono::steady_clock::now() - edit < std::chrono::seconds(2)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(rig.engine->filter->firstApplied.load(), 9.0);
}

TEST(Engine, IdleTimerRefreshesAtOnceWhileTheHostHasNeverProcessed) {
  CRefreshProbe probe;
  Rig rig(FilterOptions{}, &probe);
  rig.Init();
  // An edit in a host whose audio engine never ran reaches the filter at the next idle ticks, not 1.5 s later.
  rig.params->At(1).SetValue(9.0);
  for (int tick = 0; tick < 4; ++tick) rig.engine->OnIdleTimer();  // more than the output pacing's period
  EXPECT_GT(probe.runs.load(), 0);
  EXPECT_EQ(rig.engine->filter->firstApplied.load(), 9.0);
}

TEST(Engine, IdleTickWithNothingNewDoesNoRefreshWork) {
  CRefreshProbe probe;
  Rig rig(FilterOptions{}, &probe);
  rig.Init();
  auto tick = [&rig](int count) {
    for (int i = 0; i < count; ++i) rig.engine->OnIdleTimer();  // past the output pacing's period
  };
  struct Work {
    int computes, refreshes;
    long idleRefreshes;
  };
  auto work = [&] {
    return Work{rig.engine->filter->computeCount.load(), probe.runs.load(), rig.engine->GetIdleRefreshCount()};
  };
  tick(4);
  const Work settled = work();
  EXPECT_GT(settled.idleRefreshes, 0);  // what Init left is delivered once
  tick(40);
  EXPECT_EQ(work().computes, settled.computes);
  EXPECT_EQ(work().refreshes, settled.refreshes);
  EXPECT_EQ(work().idleRefreshes, settled.idleRefreshes);

  // Each thing that can move the outputs brings one refresh, and then the ticks are quiet again.
  const std::function<void()> causes[] = {[&rig] { rig.params->At(1).SetValue(9.0); },
                                          [&rig] { rig.engine->Suspend(); },
                                          [&rig] {
                                            rig.engine->SetLoadingState(true);
                                            rig.engine->SetLoadingState(false);
                                          }};
  for (const auto& cause : causes) {
    const Work before = work();
    cause();
    tick(4);
    const Work after = work();
    EXPECT_GT(after.computes, before.computes);
    EXPECT_GT(after.refreshes, before.refreshes);
    tick(20);
    EXPECT_EQ(work().computes, after.computes);
    EXPECT_EQ(work().refreshes, after.refreshes);
  }
  EXPECT_EQ(rig.engine->filter->firstApplied.load(), 9.0);
}

TEST(Engine, IdleTimerStaysOffBeforeInitAndWithoutRefreshCommand) {
  CRefreshProbe probe;
  Rig connected(FilterOptions{}, &probe);
  Rig unconnected;
  unconnected.Init();
  // Well past the 30 quiet ticks.
  for (int i = 0; i < 40; ++i) {
    connected.engine->OnIdleTimer();
    unconnected.engine->OnIdleTimer();
  }
  EXPECT_EQ(probe.runs.load(), 0);
  EXPECT_TRUE(unconnected.engine->IsProcessingActive());
}

// Notifications the test raises, as the audio thread would.
class CPendingProbe : public Core::IPendingEvents {
 public:
  bool DeliverPendingEvents() override {
    if (!raised.exchange(false)) return false;
    delivered.fetch_add(1);
    return true;
  }
  std::atomic<bool> raised{false};
  std::atomic<int> delivered{0};
};

// The same raising a shared mark as the binding's sources do, after its own; counts how often it was asked and
// whether two deliveries ever ran at one time.
class CMarkedProbe : public Core::IPendingEvents {
 public:
  bool DeliverPendingEvents() override {
    asked.fetch_add(1, std::memory_order_relaxed);
    if (!raised.exchange(false, std::memory_order_acq_rel)) return false;
    if (inside.fetch_add(1) != 0) overlapped.store(true);
    delivered.store(value.load(std::memory_order_relaxed), std::memory_order_relaxed);
    inside.fetch_sub(1);
    return true;
  }
  bool SetPendingMark(Core::CPendingMark* mark, Core::CPendingMark::Bits bits) override {
    link.Set(mark, bits);
    return true;
  }
  void Raise(int v) {
    value.store(v, std::memory_order_relaxed);
    raised.store(true, std::memory_order_release);
    link.Raise();
  }
  std::atomic<int> value{0}, delivered{0}, asked{0}, inside{0};
  std::atomic<bool> raised{false}, overlapped{false};  // overlapped: two deliveries ran at one time
  Core::CPendingMarkLink link;
};

TEST(Engine, QuietDrainAsksOnlySourcesThatCannotRaiseTheMarkAndARaiseIsDeliveredOnce) {
  Rig rig;
  rig.Init();
  rig.engine->GetMessageLoop().Stop();  // this thread is the only drain
  CMarkedProbe marked;
  CPendingProbe unmarked;
  rig.engine->AddPendingEvents(&marked);
  rig.engine->AddPendingEvents(&unmarked);
  while (rig.engine->DeliverPendingEvents()) {
  }
  marked.asked = 0;
  EXPECT_FALSE(rig.engine->DeliverPendingEvents());
  EXPECT_EQ(marked.asked.load(), 0);

  Plugin::CMIDICCMessage message;
  const std::function<void()> raises[] = {
      [&] { marked.Raise(1); }, [&] { unmarked.raised = true; },
      [&] { rig.engine->GetMIDIController().GetLastCCMessage().CopyFrom(message, true); }};
  for (const auto& raise : raises) {
    raise();
    EXPECT_TRUE(rig.engine->DeliverPendingEvents());
    EXPECT_FALSE(rig.engine->DeliverPendingEvents());
  }
  EXPECT_EQ(marked.delivered.load(), 1);
  EXPECT_EQ(unmarked.delivered.load(), 1);
}

TEST(Engine, ARaiseRacingTheDrainIsDeliveredByTheNextDrainAtTheLatest) {
  Rig rig;
  rig.Init();
  rig.engine->GetMessageLoop().Stop();
  CMarkedProbe probe;
  rig.engine->AddPendingEvents(&probe);
  constexpr int kRaises = 100000;
  std::atomic<int> raised{0};
  std::thread producer([&] {
    for (int k = 1; k <= kRaises; ++k) {
      probe.Raise(k);
      raised.store(k, std::memory_order_release);
    }
  });
  // Whatever was raised before a drain began is what that drain delivers (or something newer).
  int lost = 0;
  for (int before = 0; probe.delivered.load() < kRaises;) {
    before = raised.load(std::memory_order_acquire);
    rig.engine->DeliverPendingEvents();
    if (probe.delivered.load() < before) ++lost;
  }
  producer.join();
  EXPECT_EQ(lost, 0);
}

bool WaitUntil(const std::function<bool()>& condition) {
  const auto start = std::chrono::steady_clock::now();
  while (!condition()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(Engine, UnusedEngineSleepsBetweenItsTimersAndStillDeliversNotifications) {
  CRefreshProbe probe;
  Rig rig(FilterOptions{}, &probe);
  CPendingProbe pending;
  rig.engine->AddPendingEvents(&pending);
  rig.Init();
  // Processing counts as stopped 1.5 s after Init; from then on only the idle refresh runs.
  ASSERT_TRUE(WaitUntil([&] { return !rig.engine->IsProcessingActive(); }));
  const System::CMessageLoop::Counters before = rig.engine->GetMessageLoop().GetCounters();
  const int refreshes = probe.runs.load();
  const auto slept = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const System::CMessageLoop::Counters after = rig.engine->GetMessageLoop().GetCounters();
  const auto idlePeriods =
      static_cast<unsigned>((std::chrono::steady_clock::now() - slept) /
                            std::chrono::milliseconds(Plugin::CAudioPluginInternalsBase::kIdleTimerPeriod));
  // Nothing changed since the last refresh: the idle ticks find nothing to deliver.
  EXPECT_EQ(probe.runs.load(), refreshes);
  EXPECT_EQ(after.zeroLengthWaits, before.zeroLengthWaits);
  EXPECT_LE(after.wakeUps - before.wakeUps,
            after.timerTicks - before.timerTicks + after.messages - before.messages + 1);
  // Only the idle timer ticks.
  EXPECT_GE(after.timerTicks - before.timerTicks, idlePeriods / 2);
  EXPECT_LE(after.timerTicks - before.timerTicks, idlePeriods + 2u);

  pending.raised = true;
  ASSERT_TRUE(WaitUntil([&] { return pending.delivered.load() == 1; }));
  pending.raised = true;
  ASSERT_TRUE(WaitUntil([&] { return pending.delivered.load() == 2; }));
}

// Blocks with their output refreshes, as the binding's audio thread runs them, with new outputs in each.
void RunRefreshedBlock(Rig& rig, std::vector<float>& in, std::vector<float>& out, double meter) {
  rig.engine->filter->SetGUIValue(0, meter);
  rig.Block(in.data(), out.data(), static_cast<int>(in.size()));
  COutputChanges changes;
  rig.engine->TakeOutputChanges(changes);
}

TEST(Engine, BlocksAndTheirOutputRefreshesWakeTheEngineOnlyForItsIdleTimer) {
  CRefreshProbe probe;
  Rig rig(FilterOptions{}, &probe);
  rig.Init();
  std::vector<float> in(512, 0.1f), out(512);
  const System::CMessageLoop::Counters before = rig.engine->GetMessageLoop().GetCounters();
  const auto start = std::chrono::steady_clock::now();
  const auto block = std::chrono::microseconds(11610);  // 512 samples at 44.1 kHz
  int blocks = 0;
  for (auto due = start; due - start < std::chrono::milliseconds(600); due += block) {
    rig.engine->filter->SetOutputCurve(blocks);
    RunRefreshedBlock(rig, in, out, -blocks % 60);
    ++blocks;
    std::this_thread::sleep_until(due + block);
  }
  const System::CMessageLoop::Counters after = rig.engine->GetMessageLoop().GetCounters();
  const auto idlePeriods =
      static_cast<unsigned>((std::chrono::steady_clock::now() - start) /
                            std::chrono::milliseconds(Plugin::CAudioPluginInternalsBase::kIdleTimerPeriod));
  // No block asked the loop to wake, and it ran nothing but its idle timer: a timer of its own for the
  // deliveries would have ticked several times per idle period.
  EXPECT_EQ(after.messages, before.messages);
  EXPECT_LE(after.timerTicks - before.timerTicks, idlePeriods + 2u);
  EXPECT_LE(after.wakeUps - before.wakeUps, after.timerTicks - before.timerTicks + 1);
  EXPECT_GT(blocks, static_cast<int>(4 * idlePeriods));
}

TEST(Engine, WhatTheBlocksPublishBetweenTicksReachesItsListenersAtTheNextTickOnce) {
  CRefreshProbe probe;
  Rig rig(FilterOptions{}, &probe);
  rig.Init();
  rig.engine->GetMessageLoop().Stop();  // this thread's calls are the idle ticks
  CRefreshProbe meterHeard, curveHeard;
  const auto& meter = rig.engine->GetGUIOutputParams().Get(0);
  auto& curve = rig.engine->GetOutputCurves().GetElement(0);
  meter.GetValueChangedEvent().AddListener(&meterHeard);
  curve.GetValueChangedEvent().AddListener(&curveHeard);
  rig.engine->DeliverPendingEvents();  // what Init published
  meterHeard.runs = 0;
  curveHeard.runs = 0;

  std::vector<float> in(4410, 0.1f), out(4410);  // each block a whole refresh period
  const System::CMessageLoop::Counters before = rig.engine->GetMessageLoop().GetCounters();
  // The curve moves in the first block only; the meter's top comes in the second and falls after.
  rig.engine->filter->SetOutputCurve(0.5);
  const double meters[] = {-30.0, -3.0, -12.0, -24.0};
  for (const double level : meters) RunRefreshedBlock(rig, in, out, level);
  // Nothing runs a listener on the audio thread, and nothing was posted to the loop.
  EXPECT_EQ(meterHeard.runs.load(), 0);
  EXPECT_EQ(curveHeard.runs.load(), 0);
  EXPECT_EQ(rig.engine->GetMessageLoop().GetCounters().messages, before.messages);

  rig.engine->OnIdleTimer();
  // One notification each, the curve's too though the refreshes after its block had no new curve; the meter
  // then holds the latest value published.
  EXPECT_EQ(meterHeard.runs.load(), 1);
  EXPECT_EQ(curveHeard.runs.load(), 1);
  EXPECT_EQ(meter.GetValue(), -24.0);
  rig.engine->OnIdleTimer();
  EXPECT_EQ(meterHeard.runs.load(), 1);
  EXPECT_EQ(curveHeard.runs.load(), 1);
  meter.GetValueChangedEvent().RemoveAllListener(&meterHeard);
  curve.GetValueChangedEvent().RemoveAllListener(&curveHeard);
}

TEST(Engine, TwoThreadsDrainingAtOnceDeliverEveryRaiseOnceAndNeverRunAListenerTwiceAtOnce) {
  Rig rig;
  rig.Init();
  rig.engine->GetMessageLoop().Stop();
  CMarkedProbe probe;
  rig.engine->AddPendingEvents(&probe);
  constexpr int kRaises = 50000;
  std::atomic<bool> done{false};
  // The engine's loop and an editor's idle calls, each draining as often as it can.
  auto drain = [&] {
    while (!done.load()) rig.engine->DeliverPendingEvents();
  };
  std::thread loop(drain), editor(drain);
  for (int k = 1; k <= kRaises; ++k) probe.Raise(k);
  // The last raise is delivered by one drain or the other, whichever took it.
  EXPECT_TRUE(WaitUntil([&] { return probe.delivered.load() == kRaises; }));
  done.store(true);
  loop.join();
  editor.join();
  EXPECT_FALSE(probe.overlapped.load());
  EXPECT_FALSE(rig.engine->DeliverPendingEvents());
}

}  // namespace
