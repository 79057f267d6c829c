// One analyzer frame at 44.1 kHz (2048 samples, 1023 curve points), piece by piece, for the kernel set in use
// (ORVEL_SIMD picks a narrower one): the windowed transform (also at the longer frames of higher rates and
// precisions, directly and through halving), the smoothing of the power spectrum, the levels and falling maximum,
// and the whole core from a frame's samples to both curves.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/analysis/AnalyzerLevels.h"
#include "dsp/analysis/TFFTAnalyzer.h"
#include "dsp/fft/RealFFT.h"
#include "dsp/fft/TFFT.h"
#include "math/lut/LUTClassIds.h"

using namespace Orvel::Audio::DSP::Algorithm;

namespace {

constexpr int kSize = 2048;
constexpr int kPoints = 1023;

std::vector<float> Noise(int n) {
  std::vector<float> x(static_cast<std::size_t>(n));
  std::uint32_t seed = 1;
  for (float& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  }
  return x;
}

std::vector<double> Window(int n) {
  std::vector<double> window(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979 * i / (n - 1));
  return window;
}

// range(0): the frame length (2048 at 44.1 kHz, 4096 at 96 kHz, up to 16384 at the highest precision).
void FrameTransform(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> frame = Noise(n);
  const std::vector<double> window = Window(n);
  std::vector<double> re(n / 2), im(n / 2);
  TFFT<double> fft;
  fft.SetCount(n);
  for (auto _ : state) {
    RealFFTSplitWindowed(n, frame.data(), window.data(), re.data(), im.data(), fft.GetIpTable(), fft.GetWorkTable());
    benchmark::DoNotOptimize(re.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FrameTransform)->Arg(2048)->Arg(4096)->Arg(8192)->Arg(16384);

// The same as a windowing pass into doubles, then the transform of those.
void FrameWindowThenTransform(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> frame = Noise(n);
  const std::vector<double> window = Window(n);
  std::vector<double> windowed(n), re(n / 2), im(n / 2);
  TFFT<double> fft;
  fft.SetCount(n);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) windowed[i] = static_cast<double>(frame[i]) * window[i];
    RealFFTSplit(n, windowed.data(), re.data(), im.data(), fft.GetIpTable(), fft.GetWorkTable());
    benchmark::DoNotOptimize(re.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FrameWindowThenTransform)->Arg(2048)->Arg(4096);

void FrameSmoothing(benchmark::State& state) {
  const std::vector<float> x = Noise(kSize);
  std::vector<double> re(x.begin(), x.begin() + kSize / 2), im(x.begin() + kSize / 2, x.end());
  std::vector<float> spectrum(kPoints, 1e-3f);
  for (auto _ : state) {
    SmoothSpectrum(spectrum.data(), re.data(), im.data(), 1, kPoints, 1e-6, 0.8f, 0.0f);
    benchmark::DoNotOptimize(spectrum.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FrameSmoothing);

void FrameCurves(benchmark::State& state) {
  std::vector<float> power(kPoints);
  for (int i = 0; i < kPoints; ++i) power[i] = static_cast<float>(1e-3 / (1 + i));
  std::vector<double> levels(kPoints), maximum(kPoints, -200);
  for (auto _ : state) {
    SpectrumCurves(power.data(), kPoints, 1e-12, -200, 0, levels.data(), maximum.data());
    benchmark::DoNotOptimize(maximum.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FrameCurves);

// The core as the equalizer runs it: samples in, one frame completed, both curves computed.
void FrameCore(benchmark::State& state) {
  const std::vector<float> x = Noise(kSize);
  TFFTAnalyzer<float, double, Orvel::Math::CDoubleSplineTable> core;
  core.SetAllowShrink(false);
  core.SetFloor(-200);
  core.Configure(kSize, 1, 44100, 0, 13230, 22000);
  for (auto _ : state) {
    core.PushBlock(x.data(), 1, kSize);
    benchmark::DoNotOptimize(core.UpdateTables());
  }
}
BENCHMARK(FrameCore);

}  // namespace
