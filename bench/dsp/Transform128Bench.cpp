// The convolution tail's 128-point transforms and the peak meter, per kernel set this processor runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "dsp/analysis/PeakMeterKernels.h"
#include "dsp/fft/RealFFT.h"
#include "dsp/simd/SimdKernels.h"

namespace {

using namespace Orvel::Audio::DSP::Algorithm;

// The generator is seeded explicitly, so every kernel set is measured on the same samples, and
// different seeds give unrelated signals.
std::vector<float> Noise(size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<float> normal(0.0f, 0.3f);
  std::vector<float> samples(count);
  for (float& s : samples) s = normal(generator);
  return samples;
}

void Forward128(benchmark::State& state, const CSimdKernels* set) {
  // The scratch buffer is sized by the FFT's own helper and allocated once, which keeps the
  // allocation out of the timing.
  std::vector<float> work(RealFFTWorkSize(128));
  const std::vector<float> frame = Noise(128, 1);
  // 128 real samples give 64 values in each of the split real and imaginary arrays.
  std::vector<float> re(64), im(64);
  for (auto _ : state) {
    set->fft->forwardSplitFloat(128, frame.data(), re.data(), im.data(), work.data());
    benchmark::DoNotOptimize(re.data());
    benchmark::DoNotOptimize(im.data());
    benchmark::ClobberMemory();
  }
}

// Two channels' tails of sub-blocks of 64 against one kernel of `pairs` partitions.
void TailPair128(benchmark::State& state, const CSimdKernels* set) {
  const int pairs = static_cast<int>(state.range(0));
  // Each partition takes 128 floats, so 16 partitions make 2048 per signal. Both channels share
  // the one kernel h.
  const std::vector<float> x0 = Noise(128 * pairs, 2), x1 = Noise(128 * pairs, 3), h = Noise(128 * pairs, 4);
  std::vector<const float*> frames0(pairs), frames1(pairs);
  for (int p = 0; p < pairs; ++p) {
    // The kernel takes one pointer per partition. Partition p starts at 128 * p, so partition 3
    // starts at float 384. The pointers stay valid because x0 and x1 are never resized.
    frames0[p] = x0.data() + 128 * p;
    frames1[p] = x1.data() + 128 * p;
  }
  std::vector<float> out0(64), out1(64);
  for (auto _ : state) {
    set->tailInverse128Pair(pairs, frames0.data(), frames1.data(), h.data(), out0.data(), out1.data());
    benchmark::DoNotOptimize(out0.data());
    benchmark::DoNotOptimize(out1.data());
    benchmark::ClobberMemory();
  }
}

// One channel of a block of noise through the meter with the equalizer's default follower settings at 44.1 kHz.
void Meter(benchmark::State& state, const CSimdKernels* set) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<float> block = Noise(count, 5);
  CMeterSettings settings;
  // Both coefficients are per-sample factors. The release one multiplies to 0.1 (20 dB down) over
  // 0.4 * 44100 = 17640 samples, the falling one to about 0.178 (15 dB down) over 44100. The hold
  // is a plain count, 1.5 * 44100 = 66150 samples.
  const double rate = 44100;
  // Release 400 ms; held level 1500 ms, then falling at 15 dB/s.
  settings.Set(static_cast<float>(std::exp(-std::numbers::ln10 / (0.4 * rate))), 0.0f, 0,
               static_cast<float>(std::exp(-std::numbers::ln10 * 15.0 / (20.0 * rate))), 0.0f,
               static_cast<int>(1.5 * rate));
  // Declared outside the loop, so the meter's state carries from block to block as in a running
  // stream, and only the first iteration starts fresh.
  CMeterChannel channel;
  for (auto _ : state) {
    set->meterChannel(settings, block.data(), 1, count, channel);
    benchmark::DoNotOptimize(channel);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// The lambda runs during static initialisation, so the rows are registered before main starts. The
// 0 it returns only gives the constant a value.
const int kRegistered = [] {
  // Indices are tried upwards from 0 until the lookup returns null, so the list of sets needs no
  // separate count.
  for (int index = 0; const CSimdKernels* set = SupportedSimdKernels(index); ++index) {
    const std::string name = set->name;
    benchmark::RegisterBenchmark(("Forward128@" + name).c_str(), Forward128, set);
    // This entry may be null in a kernel set. Such a set gets no row, as the benchmark calls the
    // pointer unchecked.
    if (set->tailInverse128Pair)
      benchmark::RegisterBenchmark(("TailPair128@" + name).c_str(), TailPair128, set)->Arg(1)->Arg(4)->Arg(16);
    benchmark::RegisterBenchmark(("Meter@" + name).c_str(), Meter, set)->Arg(64)->Arg(512);
  }
  return 0;
}();

}  // namespace
