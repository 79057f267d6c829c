// Figures of the two-channel equalizers at 44.1 kHz in host blocks of 512 with every band away from 0 dB:
// the Dual filter in left/right and in mid/side mode and the Stereo build's filter, with steady
// parameters and with automation on every block. Counters are ns per sample per channel.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "dsp/properties/CFilterPropertiesVariations.h"
#include "dsp/streams/CDynamicAudioStreams.h"
#include "filters/dual/CDualTovraEQ.h"
#include "filters/tovraeq/TovraEQValues.h"
#include "filters/tovraeqstereo/CTovraEQStereo.h"

using namespace Orvel::Audio::DSP;
using namespace PluginsFilters;

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
// One channel's parameters. The two sets differ in every listed entry but the last, so switching
// between them moves nearly all parameters at once.
const double kShapedA[kTovraEQParamCount] = {2, -9, 6, -3, 12, -15, 4, 8, -6, 0, 0, 100, 1};
const double kShapedB[kTovraEQParamCount] = {-1, 7, -4, 10, -6, 3, -12, 5, 9, 1, 1, 80, 1};

// The values travel as the benchmark's first argument and are cast back, so their order decides
// the filter number shown in the results.
enum EFilter { kDualLeftRight, kDualMidSide, kStereo };

// The filter with its parameters driven the way the engine drives them.
struct CSetup {
  // Applies and commits the first set before any block runs, so steady runs start with kShapedA in
  // force and the first automated block moves to kShapedB.
  explicit CSetup(EFilter which) {
    if (which == kStereo) {
      filter = std::make_unique<CTovraEQStereo>();
    } else {
      filter = std::make_unique<CDualTovraEQ>();
      // In the Dual filter index 0 holds the mode, so the channels' sets start at 1 and at 1 +
      // kTovraEQParamCount. The Stereo filter has a single set starting at 0.
      first = 1;
      channels = 2;
    }
    CFilterConfig config;
    config.applyDefaults = true;
    config.maxBlockSize = kBlock;
    filter->Init(config, kRate);
    variations.SetupWithDefaults(*filter, 1);
    if (which == kDualMidSide) Set(0, 1.0);
    Load(kShapedA);
    filter->ApplyProperties(variations.GetNext());
    variations.CommitNextValues();
    streams.SetSize(2, kBlock);
    // A fixed seed gives the same noise in every run; the unsigned arithmetic wraps by definition.
    unsigned s = 12345u;
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < kBlock; ++i) {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 16777215, are shifted down by 8388608 and divided by it, giving -1
        // to just under 1. For example 12582912 becomes 0.5.
        streams.GetStream(c).GetSamples()[i] =
            static_cast<float>(static_cast<int>(s >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
      }
    }
  }
  // A new value needs its dirty flag as well; the flag is set even when the value is unchanged.
  void Set(int index, double value) {
    variations.GetNext().Params().Set(index, value);
    variations.GetNext().Dirty(kParamsKind).Get(index).SetDirty();
  }
  void Load(const double* params) {
    for (int c = 0; c < channels; ++c) {
      for (int i = 0; i < kTovraEQParamCount; ++i) Set(first + c * kTovraEQParamCount + i, params[i]);
    }
  }
  // Filters one block in place, as input and output are the same streams. Automated runs load the
  // other set, compute increments towards it, and commit only after Process has used them. Steady
  // runs leave context.variations as constructed.
  void Run(bool automated) {
    CProcessContext context;
    context.inputs = &streams;
    context.outputs = &streams;
    context.samplesCount = kBlock;
    if (automated) {
      Load(toB ? kShapedB : kShapedA);
      toB = !toB;
      variations.ComputeIncrements(kBlock);
      context.variations = &variations;
    }
    filter->Process(context);
    if (automated) variations.CommitNextValues();
  }

  std::unique_ptr<IFilter> filter;
  CFilterPropertiesVariations variations;
  CDynamicAudioStreams streams;
  int first = 0;
  int channels = 1;
  bool toB = true;
};

void BM_TwoChannelEqualizer(benchmark::State& state) {
  CSetup setup(static_cast<EFilter>(state.range(0)));
  const bool automated = state.range(1) != 0;
  for (auto _ : state) {
    setup.Run(automated);
    benchmark::DoNotOptimize(setup.streams.GetStream(0).GetSamples());
  }
  // Rate and invert together give time per item, an item being one sample of one channel. 1,000
  // iterations are 1,024,000 items, so 10.24 ms would show as 10 ns.
  state.counters["per_sample_channel"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock * 2,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwoChannelEqualizer)
    ->ArgNames({"filter", "automated"})
    ->ArgsProduct({{kDualLeftRight, kDualMidSide, kStereo}, {0, 1}});

}  // namespace
