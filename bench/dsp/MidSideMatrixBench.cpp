// The Dual build's mid/side matrix over a block of one mode, at each width the processor runs.
#include <benchmark/benchmark.h>

#include <vector>

#include "dsp/channels/MidSideMatrix.h"

namespace {

using Orvel::Audio::DSP::EMidSideWidth;

void MidSideMatrix(benchmark::State& state, EMidSideWidth width) {
  // Rows for every width are registered at start-up, so an unsupported one is turned away here,
  // before any kernel is called with it.
  if (width > Orvel::Audio::DSP::WidestMidSideWidth()) {
    state.SkipWithError("width not run by this processor and kernel set");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  std::vector<float> l(n, 0.25f), r(n, -0.5f), e0(n), e1(n);
  for (auto _ : state) {
    Orvel::Audio::DSP::EncodeMidSideSteady(l.data(), r.data(), e0.data(), e1.data(), n, 1.0f, 1.0f, width);
    // Decoding writes over the encoded buffers and leaves the inputs alone, so every iteration
    // encodes the same values and nothing drifts.
    Orvel::Audio::DSP::DecodeMidSideSteady(e0.data(), e1.data(), e0.data(), e1.data(), n, 1.0f, 1.0f, 1.0f, width);
    benchmark::DoNotOptimize(e0.data());
    benchmark::ClobberMemory();
  }
  // An item is one frame through both encode and decode: 64 per iteration at n = 64, not 128.
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(MidSideMatrix, One, EMidSideWidth::kOne)->Arg(64)->Arg(512);
BENCHMARK_CAPTURE(MidSideMatrix, Four, EMidSideWidth::kFour)->Arg(64)->Arg(512);
BENCHMARK_CAPTURE(MidSideMatrix, Eight, EMidSideWidth::kEight)->Arg(64)->Arg(512);

}  // namespace
