// Costs of the per-block framework work around a filter: stream cross-fades, the bypass manager's
// dry delay and fades, and the per-block increments and commit of parameter variations.
#include <benchmark/benchmark.h>

#include <vector>

#include "dsp/bypass/CFilterBypassManager.h"
#include "dsp/properties/CFilterPropertiesVariations.h"
#include "dsp/streams/AudioStreamOps.h"
#include "dsp/streams/CAudioStreams.h"
#include "tests/dsp/FakeDelayFilter.h"

using namespace Orvel::Audio::DSP;

namespace {

// Owns two channel buffers and exposes them as the stream pair the processing code takes. Members
// initialise in declared order, so the stream array exists before the view is built on it. Each
// stream points into its vector's storage, so the vectors must not be resized afterwards.
struct Stereo {
  Stereo(int n, float value) : left(n, value), right(n, value), streams(new CAudioStream[2]), view(2, streams, true) {
    streams[0].Set(left.data(), n);
    streams[1].Set(right.data(), n);
  }
  std::vector<float> left, right;
  CAudioStream* streams;
  CAudioStreams view;
};

void Crossfade(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Stereo a(n, 0.25f), b(n, 1.0f), out(n, 0.0f);
  for (auto _ : state) {
    float position = 0.0f;
    // The position restarts at 0 in every iteration, so each one repeats the same stretch of the
    // fade. The step shrinks with the block: n steps of 1 / (4n) add up to 0.25, for 64 and 512
    // alike.
    benchmark::DoNotOptimize(CrossfadeAudioStreams(a.view, b.view, out.view, n, position, 1.0f / (4 * n)));
    benchmark::ClobberMemory();
  }
  // Items are samples over both channels, hence the factor 2.
  state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(Crossfade)->Arg(64)->Arg(512);

// range(1): 0 steady processing, 1 steady bypassed, 2 fading back and forth.
void Bypass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DSPTest::CFakeDelay filter(2, 1024, 0.5f);
  filter.Init(CFilterConfig{false, n, 1, -1, 2, 2}, 48000.0);
  CFilterBypassManager manager;
  manager.Init(&filter, n, 48000.0);
  manager.SetFadeTime(10.0);
  Stereo in(n, 0.5f), out(n, 0.0f);
  CProcessContext c;
  c.inputs = &in.view;
  c.outputs = &out.view;
  c.samplesCount = n;
  const int mode = static_cast<int>(state.range(1));
  // Requested once, before the loop. No block has been processed yet, so any transition this
  // causes falls within the first timed iterations.
  if (mode == 1) manager.SetBypass(true);
  bool bypass = false;
  for (auto _ : state) {
    // A new target is requested only once the previous fade has ended, so fades are never cut
    // short. The first request turns bypass on, because the flag starts as false.
    if (mode == 2 && manager.GetState() == CFilterBypassManager::kSteady) manager.SetBypass(bypass = !bypass);
    manager.Process(c);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(Bypass)->Args({512, 0})->Args({512, 1})->Args({512, 2})->Args({64, 2});

void VariationsBlock(benchmark::State& state) {
  const int params = static_cast<int>(state.range(0));
  const int counts[kPropertyKindsCount] = {params, 0, 2, 0, 0};
  CFilterPropertiesVariations v;
  v.Setup(counts, 1);
  int block = 0;
  for (auto _ : state) {
    // One parameter changes per block, in turn. Its value is the block number, so it differs from
    // the last one written there: with 27 parameters, block 27 writes 27 where block 0 wrote 0.
    v.GetNext().GetParamsValues().Set(block % params, block);
    v.GetNext().GetDirtyFlags(kParamsKind).Get(block % params).SetDirty();
    v.ComputeIncrements(256);
    v.CommitNextValues();
    ++block;
  }
}
BENCHMARK(VariationsBlock)->Arg(27)->Arg(256);

}  // namespace
