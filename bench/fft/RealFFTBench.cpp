// Real FFT timings next to FFTW's real-to-complex transforms of the same precision, with their ratio.
#include "dsp/fft/RealFFT.h"
#include "dsp/fft/RealFFTKernels.h"
#include "dsp/fft/TFFT.h"
#include "dsp/simd/SimdKernels.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

using Orvel::Audio::DSP::Algorithm::RealFFT;
using Orvel::Audio::DSP::Algorithm::TFFT;

namespace {

template <typename T>
std::vector<T> Noise(int n) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<T> dist(-1, 1);
  std::vector<T> x(n);
  for (T& v : x) v = dist(rng);
  return x;
}

// Each iteration transforms a fresh copy of the same input, as the analyzer and the kernel design do
// (their buffer is refilled before every transform); BM_Copy shows what the copy alone costs.
template <typename T>
void BM_RealFFT(benchmark::State& state, int direction) {
  const int n = static_cast<int>(state.range(0));
  TFFT<T> fft;
  fft.SetCount(n);
  const std::vector<T> input = Noise<T>(n);
  std::vector<T> a = input;
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), a.begin());
    RealFFT(n, direction, a.data(), fft.GetIpTable(), fft.GetWorkTable());
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

template <typename T>
void BM_Copy(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<T> input = Noise<T>(n);
  std::vector<T> a(n);
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), a.begin());
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

// One instruction-set kernel on its own (RealFFT always runs the best one the processor has).
template <typename T>
void BM_Kernel(benchmark::State& state, const Orvel::Audio::DSP::Algorithm::FFTKernels::CKernelSet* kernels) {
  const int n = static_cast<int>(state.range(0));
  TFFT<T> fft;
  fft.SetCount(n);
  const std::vector<T> input = Noise<T>(n);
  std::vector<T> a = input;
  RealFFT(n, 1, a.data(), fft.GetIpTable(), fft.GetWorkTable());
  auto forward = [&] {
    if constexpr (std::is_same_v<T, double>)
      kernels->forwardDouble(n, a.data(), fft.GetIpTable(), fft.GetWorkTable());
    else
      kernels->forwardFloat(n, a.data(), fft.GetIpTable(), fft.GetWorkTable());
  };
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), a.begin());
    forward();
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

// What the partitioned convolution runs per sub-block and channel: a forward transform to the split half
// spectrum and an inverse one of its second half, at the lengths twice its sub-blocks.
void BM_ConvolutionPair(benchmark::State& state, const Orvel::Audio::DSP::Algorithm::FFTKernels::CKernelSet* kernels) {
  const int n = static_cast<int>(state.range(0));
  TFFT<float> fft;
  fft.SetCount(n);
  const std::vector<float> input = Noise<float>(n);
  std::vector<float> a = input, re(n / 2), im(n / 2), out(n / 2);
  RealFFT(n, 1, a.data(), fft.GetIpTable(), fft.GetWorkTable());
  for (auto _ : state) {
    kernels->forwardSplitFloat(n, input.data(), re.data(), im.data(), fft.GetWorkTable());
    kernels->inverseSplitFloat(n, re.data(), im.data(), out.data(), n / 2, fft.GetWorkTable());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// The split forms read the samples where they are and write the half spectrum apart, as FFTW's out-of-place
// transforms do: no copy in the loop. They are what the analyzer and the convolution run.
template <typename T>
void BM_RealFFTSplit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TFFT<T> fft;
  fft.SetCount(n);
  const std::vector<T> input = Noise<T>(n);
  std::vector<T> re(n / 2), im(n / 2);
  for (auto _ : state) {
    Orvel::Audio::DSP::Algorithm::RealFFTSplit(n, input.data(), re.data(), im.data(), fft.GetIpTable(),
                                               fft.GetWorkTable());
    benchmark::DoNotOptimize(re.data());
    benchmark::DoNotOptimize(im.data());
    benchmark::ClobberMemory();
  }
}

// The analyzer's frame: float samples times a double window, to the split double half spectrum.
void BM_RealFFT_ForwardSplitWindowedDouble(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TFFT<double> fft;
  fft.SetCount(n);
  const std::vector<float> input = Noise<float>(n);
  const std::vector<double> window = Noise<double>(n);
  std::vector<double> re(n / 2), im(n / 2);
  for (auto _ : state) {
    Orvel::Audio::DSP::Algorithm::RealFFTSplitWindowed(n, input.data(), window.data(), re.data(), im.data(),
                                                       fft.GetIpTable(), fft.GetWorkTable());
    benchmark::DoNotOptimize(re.data());
    benchmark::DoNotOptimize(im.data());
    benchmark::ClobberMemory();
  }
}

void BM_FFTWf_r2c(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  float* in = fftwf_alloc_real(n);
  fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
  const fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  const std::vector<float> input = Noise<float>(n);
  std::copy(input.begin(), input.end(), in);
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(plan);
  fftwf_free(out);
  fftwf_free(in);
}

void BM_FFTW_r2c(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double* in = fftw_alloc_real(n);
  fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
  const fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  const std::vector<double> input = Noise<double>(n);
  std::copy(input.begin(), input.end(), in);
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
  fftw_free(out);
  fftw_free(in);
}

// The machine may be shared: the ratio table uses CPU time and, with --benchmark_repetitions, the
// fastest repetition.
void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(2)->Range(256, 16384)->Unit(benchmark::kNanosecond);
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_RealFFT_ForwardDouble(benchmark::State& state) {
  BM_RealFFT<double>(state, 1);
}
void BM_RealFFT_InverseDouble(benchmark::State& state) {
  BM_RealFFT<double>(state, -1);
}
void BM_RealFFT_ForwardFloat(benchmark::State& state) {
  BM_RealFFT<float>(state, 1);
}

BENCHMARK(BM_RealFFT_ForwardDouble)->Apply(Sizes);
BENCHMARK(BM_RealFFT_InverseDouble)->Apply(Sizes);
BENCHMARK(BM_RealFFT_ForwardFloat)->Apply(Sizes);
void BM_RealFFT_ForwardSplitDouble(benchmark::State& state) {
  BM_RealFFTSplit<double>(state);
}
void BM_RealFFT_ForwardSplitFloat(benchmark::State& state) {
  BM_RealFFTSplit<float>(state);
}
BENCHMARK(BM_RealFFT_ForwardSplitDouble)->Apply(Sizes);
BENCHMARK(BM_RealFFT_ForwardSplitFloat)->Apply(Sizes);
BENCHMARK(BM_RealFFT_ForwardSplitWindowedDouble)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Copy, double)->Apply(Sizes);
BENCHMARK(BM_FFTWf_r2c)->Apply(Sizes);
BENCHMARK(BM_FFTW_r2c)->Apply(Sizes);

// Console output as usual, plus a closing table of each transform's time over FFTW's of the same precision (the
// names of our double transforms say "Double").
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool isMin = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      if (run.error_occurred || (run.run_type != Run::RT_Iteration && !isMin)) continue;
      const std::string name = run.run_name.function_name;
      const std::string args = run.run_name.args;
      const int n = std::stoi(args);
      if (isMin || !m_fromMin[name][n]) m_ns[name][n] = run.GetAdjustedCPUTime();
      m_fromMin[name][n] = m_fromMin[name][n] || isMin;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto fftwf = m_ns.find("BM_FFTWf_r2c");
    const auto fftw = m_ns.find("BM_FFTW_r2c");
    std::printf("\n%-36s %7s %12s %12s %8s\n", "transform", "n", "cpu ns", "fftw ns", "ratio");
    for (const auto& [name, bySize] : m_ns) {
      if (name.compare(0, 7, "BM_FFTW") == 0) continue;
      const auto yardstick = name.find("Double") != std::string::npos ? fftw : fftwf;
      if (yardstick == m_ns.end()) continue;
      for (const auto& [n, ns] : bySize) {
        const auto ref = yardstick->second.find(n);
        if (ref != yardstick->second.end())
          std::printf("%-36s %7d %12.1f %12.1f %8.2f\n", name.c_str(), n, ns, ref->second, ns / ref->second);
      }
    }
  }

 private:
  std::map<std::string, std::map<int, double>> m_ns;
  std::map<std::string, std::map<int, bool>> m_fromMin;
};

}  // namespace

int main(int argc, char** argv) {
  for (int k = 0; const auto* set = Orvel::Audio::DSP::Algorithm::SupportedSimdKernels(k); ++k) {
    benchmark::RegisterBenchmark((std::string("BM_Kernel_ForwardDouble_") + set->name).c_str(), BM_Kernel<double>,
                                 set->fft)
        ->Apply(Sizes);
    benchmark::RegisterBenchmark((std::string("BM_Kernel_ForwardFloat_") + set->name).c_str(), BM_Kernel<float>,
                                 set->fft)
        ->Apply(Sizes);
    benchmark::RegisterBenchmark((std::string("BM_ConvolutionPair_") + set->name).c_str(), BM_ConvolutionPair, set->fft)
        ->Arg(64)
        ->Arg(128)
        ->Arg(256);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fftwf_cleanup();
  fftw_cleanup();
  return 0;
}
