
// The editor's own costs on its GUI thread: one posted action from its execution to its run, one tick of the
// preset-name poller after a preset change, and a state-load bracket while closed (counter "allocs": heap
// allocations per iteration).
#include <benchmark/benchmark.h>

#include "platform/runloop/CRunLoop.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/StubPresetsManager.h"

namespace {

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;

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
  OrvelTest::CManualRunLoopClock clock;
  Orvel::GUI::CRunLoop loop(&clock);
  OrvelTest::CStubPresetsManager presets;
  CAudioPluginSkinGUI editor;
  editor.GetIsolationView().GetTimerProviderImpl()->SetRunLoop(&loop);
  Orvel::Audio::Plugin::CGUIConnections connections;
  connections.presetsManager = &presets;
  editor.SetConnections(&connections);
  clock.Advance(60);
  loop.Pump();
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    presets.Change(odd ? "Bright Vocal" : "Warm Bass");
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
