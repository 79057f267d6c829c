// Time of one 256-sample block through the engine (block bracket, bypass manager, output refresh) for
// each equalizer filter, with steady parameters and with automation on every block; and the engine's idle tick
// while the host does not process and nothing changes, with warm caches and with caches another 50 ms of the
// machine's work has emptied (the tick's real situation).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/commands/ICommand.h"

#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/CTovraEQ.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "tests/engine/FilterRig.h"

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

template <class Filter>
void BM_IdleTickNothingToDeliver(benchmark::State& state) {
  CNoRefresh refresh;
  FilterRig rig(new Filter(), &refresh);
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

BENCHMARK_TEMPLATE(BM_IdleTickNothingToDeliver, PluginsFilters::CDualTovraEQ)->ArgName("cold")->Arg(0);
BENCHMARK_TEMPLATE(BM_IdleTickNothingToDeliver, PluginsFilters::CDualTovraEQ)->ArgName("cold")->Arg(1)->Iterations(300);

BENCHMARK_TEMPLATE(BM_IdleTickNothingToDeliver, PluginsFilters::CTovraEQStereo)->ArgName("cold")->Arg(0);
BENCHMARK_TEMPLATE(BM_IdleTickNothingToDeliver, PluginsFilters::CTovraEQStereo)
    ->ArgName("cold")
    ->Arg(1)
    ->Iterations(300);

BENCHMARK_TEMPLATE(BM_IdleTickNothingToDeliver, PluginsFilters::CTovraEQ)->ArgName("cold")->Arg(0);
BENCHMARK_TEMPLATE(BM_IdleTickNothingToDeliver, PluginsFilters::CTovraEQ)->ArgName("cold")->Arg(1)->Iterations(300);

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
