// The equalizer's measuring work per block, piece by piece: the stereo peak meter, the stereo spectrum
// analyzer fed block by block with its curves refreshed 50 times a second, and the analyzer's transform and
// level conversion on their own. range(0) is the block size, range(1) the sample rate in kHz.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "dsp/analysis/AnalyzerLevels.h"
#include "dsp/analysis/CPeakMeter.h"
#include "dsp/analysis/CSpectrumAnalyzer.h"
#include "dsp/fft/RealFFT.h"
#include "dsp/properties/CFilterProperties.h"
#include "dsp/streams/CAudioStreams.h"

using namespace Orvel::Audio::DSP;

namespace {

constexpr int kCycle = 64 * 512;

// Two channels of noise, cycled through in blocks, as the equalizer hands its output to the meters.
struct CStereoNoise {
  explicit CStereoNoise(int block)
      : block(block),
        data(2, std::vector<float>(kCycle + block)),
        streams(new CAudioStream[2]),
        view(2, streams, true) {
    std::uint32_t seed = 1;
    for (auto& channel : data)
      for (float& x : channel) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
      }
  }

  void Next(IFilter& filter) {
    for (int c = 0; c < 2; ++c) streams[c].Set(data[c].data() + offset, block);
    CProcessContext context;
    context.inputs = &view;
    context.outputs = &view;
    context.samplesCount = block;
    filter.Process(context);
    offset = (offset + block) % kCycle;
  }

  int block;
  int offset = 0;
  std::vector<std::vector<float>> data;
  CAudioStream* streams;
  CAudioStreams view;
};

void Init(IFilter& filter, double rate) {
  CFilterConfig config;
  config.applyDefaults = true;
  filter.Init(config, rate);
}

// The meter with the equalizer's settings; outputs computed at 50 Hz.
void Meter(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const double rate = 1000.0 * static_cast<double>(state.range(1));
  Filters::CPeakMeterConfig config;
  config.channels = 2;
  Filters::CPeakMeter meter(config);
  Init(meter, rate);
  CStereoNoise noise(block);
  const int refresh = static_cast<int>(rate / 50);
  int due = refresh;
  for (auto _ : state) {
    noise.Next(meter);
    if ((due -= block) <= 0) {
      due += refresh;
      meter.ComputeOutputs();
    }
  }
  state.SetItemsProcessed(state.iterations() * block);
}
BENCHMARK(Meter)->Args({512, 44})->Args({64, 44})->Args({512, 96})->Args({64, 96});

// The analyzer with the equalizer's settings; curves computed and published at 50 Hz.
void Analyzer(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const double rate = 1000.0 * static_cast<double>(state.range(1));
  Filters::CSpectrumAnalyzerConfig config;
  config.channels = 2;
  config.phaseSeed = 3;
  Filters::CSpectrumAnalyzer analyzer(config);
  Init(analyzer, rate);
  CStereoNoise noise(block);
  const int refresh = static_cast<int>(rate / 50);
  int due = refresh;
  for (auto _ : state) {
    noise.Next(analyzer);
    if ((due -= block) <= 0) {
      due += refresh;
      analyzer.ComputeOutputs();
      analyzer.UpdateOutputCurves();
    }
  }
  state.SetItemsProcessed(state.iterations() * block);
}
BENCHMARK(Analyzer)->Args({512, 44})->Args({64, 44})->Args({512, 96})->Args({64, 96});

// One frame's transform in double precision.
void AnalyzerTransform(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> frame(n), re(n / 2), im(n / 2), w(Algorithm::RealFFTWorkSize(n));
  std::vector<int> ip(Algorithm::RealFFTIpSize(n));
  for (int i = 0; i < n; ++i) frame[i] = (i * 7919 % 1000) * 0.001 - 0.5;
  for (auto _ : state) {
    Algorithm::RealFFTSplit(n, frame.data(), re.data(), im.data(), ip.data(), w.data());
    benchmark::DoNotOptimize(re.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(AnalyzerTransform)->Arg(1024)->Arg(2048)->Arg(4096)->Arg(8192)->Arg(16384);

// The levels of one channel's curve (1023 points at 44.1 kHz).
void AnalyzerLevels(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<float> power(n);
  std::vector<double> levels(n);
  for (int i = 0; i < n; ++i) power[i] = static_cast<float>(1e-3 / (1 + i));
  for (auto _ : state) {
    Algorithm::SpectrumCurves(power.data(), n, 1e-12, -200, 0, levels.data(), nullptr);
    benchmark::DoNotOptimize(levels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(AnalyzerLevels)->Arg(1023);

}  // namespace
