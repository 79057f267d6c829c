// The editor's own costs on its GUI thread: one posted action from its execution to its run, one tick of the
// preset-name poller after a preset change, and a state-load bracket while closed (counter "allocs": heap
// allocations per iteration).
#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "core/events/CEventProvider.h"
#include "core/loop/CPreciseCPUWatch.h"
#include "platform/runloop/CRunLoop.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/folders/Folder.h"
#include "plugin/presets/IPresetsManager.h"
#include "tests/support/AllocCounter.h"

namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;

class CBenchClock : public Orvel::GUI::IRunLoopClock {
 public:
  uint64_t NowNanoseconds() const override { return now; }
  void Advance(int milliseconds) { now += static_cast<uint64_t>(milliseconds) * 1000000u; }
  uint64_t now = Orvel::System::CPreciseCPUWatch::Now();
};

class CBenchNoPresets : public Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset> {
 public:
  int GetCount() const override { return 0; }
  const Orvel::Audio::Plugin::IPreset& Get(int) const override { throw std::out_of_range("no presets"); }
  Orvel::Audio::Plugin::IPreset& Get(int) override { throw std::out_of_range("no presets"); }
};

class CBenchPresets : public Orvel::Audio::Plugin::IPresetsManager {
 public:
  Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset>& GetFactoryPresets() override { return presets; }
  Orvel::Containers::IFolder<int>& GetFactoryPresetsTree() override { return tree; }
  Orvel::Containers::IVector<Orvel::Audio::Plugin::IPreset>& GetUserPresets() override { return presets; }
  Orvel::Containers::IFolder<int>& GetUserPresetsTree() override { return tree; }
  void RefreshPresets() override {}
  char* GetProgramName() const override {
    const char* name = odd ? "Bright Vocal" : "Warm Bass";
    char* copy = new char[std::strlen(name) + 1];
    std::strcpy(copy, name);
    return copy;
  }
  void PreviousPreset() override {}
  void NextPreset() override {}
  Orvel::Core::IEventProvider& GetProgramChangedEvent() override { return programChanged; }
  bool SavePresetFile(const char*) override { return false; }
  bool LoadPresetFile(const char*) override { return false; }
  bool SaveDefaultPreset() override { return false; }
  bool LoadDefaultPreset() override { return false; }
  void DeleteDefaultPreset() override {}

  bool odd = false;
  Orvel::Core::CEventProvider programChanged;
  CBenchNoPresets presets;
  Orvel::Containers::Folder<int, int> tree;
};

void AsyncActionPostAndRun(benchmark::State& state) {
  Orvel::GUI::CRunLoop loop;
  CAudioPluginSkinGUI editor;
  editor.GetIsolationView().GetThreadInvokerImpl()->SetThread(&loop);
  Orvel::DataModel::Objects::IConstAction& about = editor.GetAction(CAudioPluginSkinGUI::kActionAbout);
  OrvelTest::AllocScope scope;
  for (auto _ : state) {
    about.Execute();
    loop.Pump();
  }
  state.counters["allocs"] = static_cast<double>(scope.Allocations()) / static_cast<double>(state.iterations());
  editor.GetIsolationView().GetThreadInvokerImpl()->SetThread(nullptr);
}
BENCHMARK(AsyncActionPostAndRun)->Unit(benchmark::kMicrosecond);

// Each iteration: the host changes the preset, 50 ms pass, the poller's tick reads and publishes the new name.
void PresetNamePollerTick(benchmark::State& state) {
  CBenchClock clock;
  Orvel::GUI::CRunLoop loop(&clock);
  CBenchPresets presets;
  CAudioPluginSkinGUI editor;
  editor.GetIsolationView().GetTimerProviderImpl()->SetRunLoop(&loop);
  Orvel::Audio::Plugin::CGUIConnections connections;
  connections.presetsManager = &presets;
  editor.SetConnections(&connections);
  clock.Advance(60);
  loop.Pump();
  for (auto _ : state) {
    presets.odd = !presets.odd;
    presets.programChanged.Notify();
    clock.Advance(50);
    loop.Pump();
  }
  editor.SetConnections(nullptr);
  editor.GetIsolationView().GetTimerProviderImpl()->SetRunLoop(nullptr);
}
BENCHMARK(PresetNamePollerTick)->Unit(benchmark::kMicrosecond);

void StateLoadBracketWhileClosed(benchmark::State& state) {
  CAudioPluginSkinGUI editor;
  OrvelTest::AllocScope scope;
  for (auto _ : state) {
    editor.BeginStateLoad();
    editor.EndStateLoad();
  }
  state.counters["allocs"] = static_cast<double>(scope.Allocations()) / static_cast<double>(state.iterations());
}
BENCHMARK(StateLoadBracketWhileClosed)->Unit(benchmark::kMicrosecond);

}  // namespace
