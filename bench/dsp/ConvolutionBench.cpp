// The partitioned convolver's parts on their own, with the kernel set ORVEL_SIMD picks: the direct head of
// one sub-block, and whole runs of host blocks per sub-block length, so the partition table can be checked
// per rate (kernel length), host block and channel count.
#include <benchmark/benchmark.h>

#include <vector>

#include "dsp/convolution/CPartitionedConvolver.h"
#include "dsp/simd/SimdKernels.h"

using namespace Orvel::Audio::DSP::Algorithm;

namespace {

std::vector<float> Noise(int count, unsigned seed) {
  std::vector<float> x(count);
  for (float& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  }
  return x;
}

// One head: `taps` taps over `count` outputs, the tail added and the gain applied as the convolver does.
void BM_Head(benchmark::State& state) {
  const int taps = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const CSimdKernels& set = BestSimdKernels();
  const std::vector<float> x = Noise(count + taps, 1), h = Noise(taps, 2), add = Noise(count, 3);
  std::vector<float> y(count);
  for (auto _ : state) {
    if (set.convolveAddScale)
      set.convolveAddScale(x.data(), h.data(), taps, y.data(), count, add.data(), 0.5f);
    else
      set.convolve(x.data(), h.data(), taps, y.data(), count);
    benchmark::DoNotOptimize(y.data());
  }
  // Eight-lane multiply-adds per second, to hold against the processor's peak.
  state.counters["fma8"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * taps * count / 8.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Head)->ArgNames({"taps", "count"})->ArgsProduct({{32, 64, 128}, {64}});

// ns per sample per channel: kernel length, host block, sub-block (0: direct) and channels.
void BM_Convolver(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  const int partition = static_cast<int>(state.range(2));
  const int channels = static_cast<int>(state.range(3));
  CPartitionedConvolver convolver;
  if (!convolver.Prepare(length, channels, partition)) {
    state.SkipWithError("partition not accepted");
    return;
  }
  const std::vector<float> h = Noise(length, 7);
  convolver.SetKernel(0, h.data());
  std::vector<std::vector<float>> in, out;
  CConvolverInput inputs[CPartitionedConvolver::kMaxChannels];
  float* outs[CPartitionedConvolver::kMaxChannels];
  for (int c = 0; c < channels; ++c) {
    in.push_back(Noise(block, 11 + c));
    out.emplace_back(block);
  }
  for (int c = 0; c < channels; ++c) {
    inputs[c].samples = in[c].data();
    outs[c] = out[c].data();
  }
  for (auto _ : state) {
    convolver.Process(inputs, block, outs, nullptr, 0.5f);
    benchmark::DoNotOptimize(out[0].data());
  }
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * block * channels,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Convolver)
    ->ArgNames({"taps", "block", "partition", "channels"})
    ->ArgsProduct({{256, 512, 1024}, {64, 256, 512, 2048}, {32, 64, 128, 256, 512}, {1, 2}});

// ns per sample per channel: two channels each through a convolver and a kernel of its own (the Dual build's
// halves), kernel length and host block, sub-blocks of 64, one after the other or paired (ProcessPair).
void BM_TwoKernels(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  const bool paired = state.range(2) != 0;
  CPartitionedConvolver convolvers[2];
  std::vector<std::vector<float>> in, out;
  for (int c = 0; c < 2; ++c) {
    if (!convolvers[c].Prepare(length, 1, 64)) {
      state.SkipWithError("partition not accepted");
      return;
    }
    const std::vector<float> h = Noise(length, 7 + c);
    convolvers[c].SetKernel(0, h.data());
    in.push_back(Noise(block, 11 + c));
    out.emplace_back(block);
  }
  const CConvolverInput inputs[2] = {{in[0].data(), 1}, {in[1].data(), 1}};
  float* outs[2] = {out[0].data(), out[1].data()};
  for (auto _ : state) {
    if (paired) {
      CPartitionedConvolver::ProcessPair(convolvers[0], inputs[0], outs[0], 0.5f, convolvers[1], inputs[1], outs[1],
                                         0.5f, block);
    } else {
      for (int c = 0; c < 2; ++c) convolvers[c].Process(&inputs[c], block, &outs[c], nullptr, 0.5f);
    }
    benchmark::DoNotOptimize(out[0].data());
  }
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * block * 2,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwoKernels)
    ->ArgNames({"taps", "block", "paired"})
    ->ArgsProduct({{256, 512, 1024}, {64, 128, 512}, {0, 1}});

}  // namespace
