// Time of one 256-sample block through the engine (block bracket, bypass manager, output refresh) for
// each equalizer filter, with steady parameters and with automation on every block; and the engine's idle tick
// while the host does not process and nothing changes, with warm caches and with caches another 50 ms of the
// machine's work has emptied (the tick's real situation), with parameters read on every tick and with parameters
// that count their changes as the VST binding's do, and with the binding's parameter adapters among the sources of
// pending notifications the tick asks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "core/commands/ICommand.h"

#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "tests/engine/FilterRig.h"
#include "vst/params/CVSTParamsAdapter.h"

using namespace EngineTest;

namespace {

template <class Filter>
void BM_Block(benchmark::State& state) {
  FilterRig rig(new Filter());
  const bool automate = state.range(0) != 0;
  int step = 0;
  for (auto _ : state) {
    if (automate) rig.params->At(2).SetValue((++step % 16) * 0.5);
    rig.Block();
    benchmark::DoNotOptimize(rig.out.data());
  }
  state.counters["channels"] = rig.channels;
}

BENCHMARK_TEMPLATE(BM_Block, PluginsFilters::CDualTovraEQ)->ArgName("automated")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Block, PluginsFilters::CTovraEQStereo)->ArgName("automated")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Block, PluginsFilters::CTovraEQ)->ArgName("automated")->Arg(0)->Arg(1);

class CNoRefresh : public Orvel::Core::ICommand {
 public:
  void Execute() override {}
};

// The sources of pending notifications the VST binding gives the engine: its input and output parameter adapters.
struct CBindingSources {
  CBindingSources(CTestEngine& engine, bool given)
      : engine(engine),
        inputs(nullptr, engine.GetInputParamsInfos(), nullptr, 0),
        outputs(nullptr, engine.GetOutputParamsInfos(), nullptr, engine.GetInputParamsInfos().GetCount()) {
    if (!given) return;
    engine.AddPendingEvents(&inputs);
    engine.AddPendingEvents(&outputs);
  }
  // The engine's loop may be delivering: it stops before the adapters go.
  ~CBindingSources() { engine.Disconnect(); }
  CTestEngine& engine;
  OrvelExt::VSTPlugin::CVSTParamsAdapter inputs;
  OrvelExt::VSTPlugin::CConstVSTParamsAdapter outputs;
};

// counted: the parameters count their changes, as the VST binding's do, so a quiet tick leaves them unread.
// sources: the binding's parameter adapters are among the pending sources.
template <class Filter>
void BM_IdleTickNothingToDeliver(benchmark::State& state) {
  CNoRefresh refresh;
  FilterRig rig(new Filter(), &refresh, state.range(1) != 0);
  CBindingSources sources(*rig.engine, state.range(2) != 0);
  const bool cold = state.range(0) != 0;
  // Larger than the last-level cache: walking it evicts what the tick touched.
  std::vector<char> evictor(cold ? 64u << 20 : 0u);
  for (int i = 0; i < 4; ++i) rig.engine->OnIdleTimer();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      for (std::size_t k = 0; k < evictor.size(); k += 64) evictor[k] = static_cast<char>(evictor[k] + 1);
      benchmark::ClobberMemory();
      state.ResumeTiming();
    }
    rig.engine->OnIdleTimer();
  }
  state.counters["refreshes"] = static_cast<double>(rig.engine->GetIdleRefreshCount());
}

#define IDLE_TICK_ROWS(Filter)                            \
  BENCHMARK_TEMPLATE(BM_IdleTickNothingToDeliver, Filter) \
      ->ArgNames({"cold", "counted", "sources"})          \
      ->Args({0, 0, 0})                                   \
      ->Args({0, 1, 0})                                   \
      ->Args({0, 1, 1});                                  \
  BENCHMARK_TEMPLATE(BM_IdleTickNothingToDeliver, Filter) \
      ->ArgNames({"cold", "counted", "sources"})          \
      ->Args({1, 0, 0})                                   \
      ->Args({1, 1, 0})                                   \
      ->Args({1, 1, 1})                                   \
      ->Iterations(300)

IDLE_TICK_ROWS(PluginsFilters::CDualTovraEQ);
IDLE_TICK_ROWS(PluginsFilters::CTovraEQStereo);
IDLE_TICK_ROWS(PluginsFilters::CTovraEQ);

// The cold tick alone, timed by hand around the call: the clock is not paused and resumed around the eviction.
template <class Filter>
void BM_ColdIdleTick(benchmark::State& state) {
  CNoRefresh refresh;
  FilterRig rig(new Filter(), &refresh, state.range(0) != 0);
  CBindingSources sources(*rig.engine, state.range(1) != 0);
  std::vector<char> evictor(64u << 20);
  for (int i = 0; i < 4; ++i) rig.engine->OnIdleTimer();
  for (auto _ : state) {
    for (std::size_t k = 0; k < evictor.size(); k += 64) evictor[k] = static_cast<char>(evictor[k] + 1);
    benchmark::ClobberMemory();
    const auto start = std::chrono::steady_clock::now();
    rig.engine->OnIdleTimer();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

BENCHMARK_TEMPLATE(BM_ColdIdleTick, PluginsFilters::CDualTovraEQ)
    ->ArgNames({"counted", "sources"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(300);
BENCHMARK_TEMPLATE(BM_ColdIdleTick, PluginsFilters::CTovraEQStereo)
    ->ArgNames({"counted", "sources"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(300);
BENCHMARK_TEMPLATE(BM_ColdIdleTick, PluginsFilters::CTovraEQ)
    ->ArgNames({"counted", "sources"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(300);

// What the cold rows carry that is not the tick: pausing and resuming the clock around the eviction.
void BM_ColdNothing(benchmark::State& state) {
  std::vector<char> evictor(32u << 20);
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t k = 0; k < evictor.size(); k += 64) evictor[k] = static_cast<char>(evictor[k] + 1);
    benchmark::ClobberMemory();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ColdNothing)->Iterations(300);

}  // namespace
