// Figures of the mono equalizer: time per sample at common rates, with and without automation on every
// block, how close the convolution comes to the CPU's peak multiply-add rate, and a response curve reader's copy.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/equalizer/PeakMultiplyAdd.h"
#include "filters/tovraeq/CTovraEQEngine.h"
#include "filters/tovraeq/TovraEQResponse.h"

using namespace PluginsFilters;

namespace {

using Params = std::array<double, kTovraEQParamCount>;
// Every band away from 0 dB, so no part of the design is trivial.
const Params kShapedA = {2, -9, 6, -3, 12, -15, 4, 8, -6, 0, 0, 100, 1};
const Params kShapedB = {-1, 7, -4, 10, -6, 3, -12, 5, 9, 1, 1, 80, 1};

std::vector<float> Signal(int count) {
  std::vector<float> x(count);
  unsigned s = 12345u;
  for (float& v : x) {
    s = s * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<int>(s >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
  }
  return x;
}

void SetNsPerSample(benchmark::State& state, double samples) {
  state.counters["per_sample"] = benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ns per sample per channel, steady parameters, in host blocks of the given length.
void BM_Process(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  CTovraEQEngine eq;
  eq.Prepare(rate);
  eq.SetProperties(kShapedA.data());
  std::vector<float> x = Signal(block), y(block);
  for (auto _ : state) {
    eq.ProcessBlock(x.data(), 1, y.data(), 1, block);
    benchmark::DoNotOptimize(y.data());
  }
  SetNsPerSample(state, static_cast<double>(state.iterations()) * block);
  state.counters["taps"] = eq.GetKernelLength();
}
BENCHMARK(BM_Process)->ArgNames({"rate", "block"})->ArgsProduct({{44100, 96000, 192000}, {32, 64, 512}});

// The measurement behind the partition table: ns per sample per channel for each sub-block length (0 sums
// every tap directly), steady parameters, two channels through one kernel as in the Stereo build.
void BM_Partition(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  CTovraEQEngine eq(1, 2);
  eq.SetPartition(static_cast<int>(state.range(2)));
  eq.Prepare(rate);
  eq.SetProperties(kShapedA.data());
  std::vector<float> x = Signal(block), y(block), z(block);
  CTovraEQChannelIO io[2] = {{x.data(), 1, y.data(), 1}, {x.data(), 1, z.data(), 1}};
  for (auto _ : state) {
    eq.ProcessBlock(io, 2, block);
    benchmark::DoNotOptimize(y.data());
  }
  SetNsPerSample(state, static_cast<double>(state.iterations()) * block * 2);
}
BENCHMARK(BM_Partition)
    ->ArgNames({"rate", "block", "partition"})
    ->ArgsProduct({{22050, 44100, 96000, 192000}, {64, 512}, {0, 16, 32, 64, 128, 256}});

// Automation on every 32-sample block: two kernel designs and a full ramp per block.
void BM_ProcessAutomated(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const int block = 32;
  CTovraEQEngine eq;
  eq.Prepare(rate);
  eq.SetProperties(kShapedA.data());
  std::vector<float> x = Signal(block), y(block);
  bool toB = true;
  for (auto _ : state) {
    const Params& from = toB ? kShapedA : kShapedB;
    const Params& to = toB ? kShapedB : kShapedA;
    eq.ProcessBlock(x.data(), 1, y.data(), 1, block, from.data(), to.data());
    toB = !toB;
    benchmark::DoNotOptimize(y.data());
  }
  SetNsPerSample(state, static_cast<double>(state.iterations()) * block);
}
BENCHMARK(BM_ProcessAutomated)->Arg(44100)->Arg(96000)->Arg(192000);

// The convolution's multiply-adds per second against a register-only multiply-add loop.
void BM_ConvolutionEfficiency(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const double rate = static_cast<double>(state.range(0));
  const int block = 512;
  CTovraEQEngine eq;
  eq.Prepare(rate);
  eq.SetProperties(kShapedA.data());
  std::vector<float> x = Signal(block), y(block);
  double convSeconds = 0.0, convMacs = 0.0, peakSeconds = 0.0, peakMacs = 0.0;
  float sink = 0.0f;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < 64; ++i) eq.ProcessBlock(x.data(), 1, y.data(), 1, block);
    auto t1 = Clock::now();
    peakMacs += RunPeakMultiplyAdds(200000, &sink);
    auto t2 = Clock::now();
    convSeconds += std::chrono::duration<double>(t1 - t0).count();
    peakSeconds += std::chrono::duration<double>(t2 - t1).count();
    convMacs += 64.0 * block * eq.GetKernelLength();
    benchmark::DoNotOptimize(y.data());
    benchmark::DoNotOptimize(sink);
  }
  const double conv = convMacs / convSeconds, peak = peakMacs / peakSeconds;
  state.counters["conv_GMAC_s"] = conv * 1e-9;
  state.counters["peak_GMAC_s"] = peak * 1e-9;
  state.counters["ratio"] = conv / peak;
}
BENCHMARK(BM_ConvolutionEfficiency)->Arg(44100)->Arg(96000)->Arg(192000)->Unit(benchmark::kMillisecond);

// What a reader of the response curve pays once per new kernel: its copy, the transformed taps as a table.
void BM_ResponseCopy(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  CTovraEQEngine eq;
  eq.Prepare(rate);
  eq.SetProperties(kShapedA.data());
  CTovraEQResponse response;
  response.Prepare(rate, eq.GetKernelLength());
  response.SetTaps(eq.GetKernel());
  for (auto _ : state) {
    std::unique_ptr<Orvel::Math::IFunction> copy(response.Clone());
    benchmark::DoNotOptimize(copy.get());
  }
  state.counters["taps"] = eq.GetKernelLength();
}
BENCHMARK(BM_ResponseCopy)->Arg(44100)->Arg(96000)->Arg(192000)->Unit(benchmark::kMicrosecond);

}  // namespace
