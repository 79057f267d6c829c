// Time of one 256-sample block through the engine (block bracket, bypass manager, output refresh) for
// each equalizer filter, with steady parameters and with automation on every block.
#include <benchmark/benchmark.h>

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

}  // namespace
