// Time of one processReplacing block of each build at 44.1 and 96 kHz, for host block sizes of 64 to 1024;
// "x_realtime" is how many times faster than real time the build runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tools/vst-render/HostedEffect.h"

namespace {

void ProcessBlocks(benchmark::State& state, const char* plugin) {
  VstRender::HostedEffect fx;
  if (!fx.Load(plugin)) {
    state.SkipWithError(fx.Error().c_str());
    return;
  }
  const int frames = static_cast<int>(state.range(0));
  Vst::AEffect* effect = fx.Effect();
  const int channels = std::max(effect->numInputs, effect->numOutputs);
  // Noise, so no block is taken for silence.
  std::vector<std::vector<float>> in(channels, std::vector<float>(frames)), out(channels, std::vector<float>(frames));
  uint32_t seed = 1;
  for (auto& channel : in)
    for (float& x : channel) {
      seed = seed * 1664525u + 1013904223u;
      x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
  std::vector<float*> inPtrs, outPtrs;
  for (int c = 0; c < channels; ++c) {
    inPtrs.push_back(in[c].data());
    outPtrs.push_back(out[c].data());
  }
  const double rate = static_cast<double>(state.range(1));
  fx.Open(rate, frames);
  fx.Resume();
  for (auto _ : state) {
    fx.Process(inPtrs.data(), outPtrs.data(), frames);
    benchmark::DoNotOptimize(out[0][0]);
  }
  fx.Suspend();
  state.SetItemsProcessed(state.iterations() * frames);
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * frames / rate, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(ProcessBlocks, Dual, ORVEL_PLUGIN_DUAL)
    ->ArgNames({"block", "rate"})
    ->ArgsProduct({{64, 256, 512, 1024}, {44100, 96000}});
BENCHMARK_CAPTURE(ProcessBlocks, Stereo, ORVEL_PLUGIN_STEREO)
    ->ArgNames({"block", "rate"})
    ->ArgsProduct({{64, 256, 512, 1024}, {44100, 96000}});
BENCHMARK_CAPTURE(ProcessBlocks, Mono, ORVEL_PLUGIN_MONO)
    ->ArgNames({"block", "rate"})
    ->ArgsProduct({{64, 256, 512, 1024}, {44100, 96000}});
