// One redraw of each graph viewer onto an off-screen surface: a 2,000-point curve (float and integer coordinates),
// 600 spectrum bars over a 600 × 196 area (float and integer coordinates), one new frame of the factory skins' graph
// (two channels' spectrum as bars and lines under a response curve drawn twice, 600 × 196), the same graph painted
// only within the rows a noisy frame changed, a frame's positions and damage alone (almost nothing shown, on the
// plug-ins' axes), a grid of 100 × 50 positions with subdivisions, a ruler of 21 labels and a 512-pixel colour scale.
// The counter "allocs" is the heap allocations of one draw, counted after a first draw.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/widgets/DrawerBench.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CLogPositionMapper.h"
#include "datamodel/objects/CParamInfo.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "math/functions/IFunction.h"
#include "math/lut/LUTFunctions.h"
#include "tests/support/AllocCounter.h"
#include "widgets/graphs/GraphWidgets.h"

namespace {

namespace Objects = Orvel::DataModel::Objects;
namespace Widgets = Orvel::DataModel::GUIWidgets;

class CBenchWave : public Orvel::Math::IFunction {
 public:
  double GetValue(double x) const override { return 0.5 + 0.4 * std::sin(12.0 * x); }
  IFunction* Clone() const override { return new CBenchWave; }
  const char* GetClassId() const override { return "{bench-graph-wave}"; }
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
};

Objects::CParamInfo BenchAxis() {
  return Objects::CParamInfo(Objects::kParamTypeReal, "a", "", "", nullptr, 0, 1, 0);
}

void BM_Curve2000Points(benchmark::State& state) {
  Objects::CCaptureCurve curve;
  curve.GetInfo().SetXInfo(BenchAxis());
  curve.GetInfo().SetYInfo(BenchAxis());
  curve.SetValue(CBenchWave());
  Widgets::CGUICurveViewer widget(curve);
  widget.GetDrawer().SetAntiAlias(state.range(0) != 0);
  widget.GetDrawer().SetSize({2000, 200});
  OrvelBench::RunDrawerDraws(state, widget.GetDrawer());
}
BENCHMARK(BM_Curve2000Points)->ArgName("float")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SpectrumBars600(benchmark::State& state) {
  Objects::CCaptureCurve curve;
  curve.GetInfo().SetXInfo(BenchAxis());
  curve.GetInfo().SetYInfo(BenchAxis());
  curve.SetValue(CBenchWave());
  Widgets::CGUICurveViewer widget(curve);
  widget.GetDrawer().SetGraphStyle(Widgets::CCurveGraphics::kBarGraph);
  widget.GetDrawer().SetAntiAlias(state.range(0) != 0);
  widget.GetDrawer().SetSize({600, 196});
  OrvelBench::RunDrawerDraws(state, widget.GetDrawer());
}
BENCHMARK(BM_SpectrumBars600)->ArgName("float")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A spectrum frame of one channel: a slope with a ripple that moves from frame to frame.
class CBenchSpectrum : public Orvel::Math::IFunction {
 public:
  explicit CBenchSpectrum(int frame) : mFrame(frame) {}
  double GetValue(double x) const override {
    return 0.7 - 0.3 * x + 0.05 * std::sin(97.0 * x + mFrame) * std::sin(13.0 * x * (mFrame % 3 + 1));
  }
  IFunction* Clone() const override { return new CBenchSpectrum(mFrame); }
  const char* GetClassId() const override { return "{bench-graph-spectrum}"; }
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }

 private:
  int mFrame;
};

// The factory skins' graph: bars and line of each spectrum, then the response curve twice, anti-aliased.
std::vector<std::unique_ptr<Widgets::CGUICurveViewer>> GraphLayers(Objects::CCaptureCurve (&spectra)[2],
                                                                   Objects::CCaptureCurve& response) {
  std::vector<std::unique_ptr<Widgets::CGUICurveViewer>> layers;
  for (int style : {Widgets::CCurveGraphics::kBarGraph, Widgets::CCurveGraphics::kCurve}) {
    for (Objects::CCaptureCurve& spectrum : spectra) {
      layers.push_back(std::make_unique<Widgets::CGUICurveViewer>(spectrum));
      layers.back()->GetDrawer().SetGraphStyle(style);
    }
  }
  for (int i = 0; i < 2; ++i) layers.push_back(std::make_unique<Widgets::CGUICurveViewer>(response));
  for (auto& layer : layers) {
    layer->GetDrawer().SetAntiAlias(true);
    layer->GetDrawer().SetSize({600, 196});
  }
  return layers;
}

void BM_SpectrumGraphFrame(benchmark::State& state) {
  Objects::CCaptureCurve spectra[2];
  Objects::CCaptureCurve response;
  for (Objects::CCaptureCurve* curve : {&spectra[0], &spectra[1], &response}) {
    curve->GetInfo().SetXInfo(BenchAxis());
    curve->GetInfo().SetYInfo(BenchAxis());
    curve->SetValue(CBenchWave());
  }
  const auto layers = GraphLayers(spectra, response);
  Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(600, 196), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    spectra[0].SetValue(CBenchSpectrum(frame));
    spectra[1].SetValue(CBenchSpectrum(frame + 7));
    for (auto& layer : layers) layer->GetDrawer().Draw(*surface, nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpectrumGraphFrame)->Unit(benchmark::kMicrosecond);

// A noisy spectrum frame as the analyzer hands it on: a spline table whose wobble grows towards the top of the
// range, where a pixel holds many bins.
Orvel::Math::CDoubleSplineLUTFunction NoisySpectrum(std::uint32_t seed, double xMax = 1.0) {
  constexpr int kCount = 1024;
  Orvel::Math::CDoubleSplineLUTFunction spectrum;
  auto& table = spectrum.GetTable();
  table.SetCount(kCount);
  table.SetMin(0.0);
  table.SetMax(xMax);
  for (int i = 0; i < kCount; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    table.SetValue(i, 0.55 + 0.04 * noise * i / kCount);
  }
  return spectrum;
}

// The same graph as one editor paints a new frame: the spectrum's curves hand on their positions and the rows
// they changed, and the graph is painted within those rows only (35 of 196, as the factory skins' spectrum
// moves).
// The graph drawn whole with the first two frames, then, per iteration, two new spectrum frames drawn within the
// clip. `frames` holds the two first frames and then sixteen more.
void TimeSpectrumFrames(benchmark::State& state, Objects::CCaptureCurve (&spectra)[2], Objects::CCaptureCurve& response,
                        const Orvel::Core::C2DRectangle& clip,
                        const std::vector<Orvel::Math::CDoubleSplineLUTFunction>& frames) {
  spectra[0].SetValue(frames[0]);
  spectra[1].SetValue(frames[1]);
  response.SetValue(CBenchWave());
  const auto layers = GraphLayers(spectra, response);
  Orvel::Graphics::CDIBBitmap bitmap(Orvel::Core::C2DSize(600, 196), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  for (auto& layer : layers) layer->GetDrawer().Draw(*surface, nullptr);
  surface->ClipToRect(clip);
  const std::size_t count = frames.size() - 2;
  std::size_t frame = 0;
  for (auto _ : state) {
    spectra[0].SetValue(frames[2 + frame % count]);
    spectra[1].SetValue(frames[2 + (frame + 7) % count]);
    ++frame;
    for (auto& layer : layers) layer->GetDrawer().Draw(*surface, nullptr);
    benchmark::ClobberMemory();
  }
}

void BM_SpectrumGraphBand(benchmark::State& state) {
  Objects::CCaptureCurve spectra[2];
  Objects::CCaptureCurve response;
  for (Objects::CCaptureCurve* curve : {&spectra[0], &spectra[1], &response}) {
    curve->GetInfo().SetXInfo(BenchAxis());
    curve->GetInfo().SetYInfo(BenchAxis());
  }
  // Frames made ahead, so that an iteration times the graph and not the analyzer.
  std::vector<Orvel::Math::CDoubleSplineLUTFunction> frames;
  for (std::uint32_t i = 0; i < 18; ++i) frames.push_back(NoisySpectrum(1 + i));
  TimeSpectrumFrames(state, spectra, response, Orvel::Core::C2DRectangle(0, 72, 600, 35), frames);
}
BENCHMARK(BM_SpectrumGraphBand)->Unit(benchmark::kMicrosecond);

// A new frame of the same graph with a clip that shows almost nothing: what is left is the spectrum's positions, the
// rows they changed and the draws' walk over them. The spectrum lies on the plug-ins' axes: bins evenly spaced in
// hertz, shown over a logarithmic frequency axis (many pixels per low bin, many bins per high pixel).
void BM_SpectrumGraphPositions(benchmark::State& state) {
  const Objects::CParamInfo frequency(Objects::kParamTypeReal, "Frequency", "Hz", "", nullptr, 20, 22000, 20,
                                      new Objects::CLogPositionMapper(Objects::kParamTypeReal, 20, 22000));
  const Objects::CParamInfo level(Objects::kParamTypeReal, "Gain", "dB", "", nullptr, -120, 0, -120);
  constexpr double kBinsTop = 24000.0;
  auto levels = [&](std::uint32_t seed) {
    Orvel::Math::CDoubleSplineLUTFunction spectrum = NoisySpectrum(seed, kBinsTop);
    auto& table = spectrum.GetTable();
    for (int i = 0; i < table.GetCount(); ++i) table.SetValue(i, -120.0 + 120.0 * table.GetValues()[i]);
    return spectrum;
  };
  Objects::CCaptureCurve spectra[2];
  Objects::CCaptureCurve response;
  for (Objects::CCaptureCurve* curve : {&spectra[0], &spectra[1], &response}) {
    curve->GetInfo().SetXInfo(curve == &response ? BenchAxis() : frequency);
    curve->GetInfo().SetYInfo(curve == &response ? BenchAxis() : level);
  }
  std::vector<Orvel::Math::CDoubleSplineLUTFunction> frames;
  for (std::uint32_t i = 0; i < 18; ++i) frames.push_back(levels(1 + i));
  TimeSpectrumFrames(state, spectra, response, Orvel::Core::C2DRectangle(0, 0, 1, 1), frames);
}
BENCHMARK(BM_SpectrumGraphPositions)->Unit(benchmark::kMicrosecond);

void BM_Grid100x50Subdivided(benchmark::State& state) {
  const Objects::CParamInfo axis = BenchAxis();
  Widgets::CGUIGrid grid(axis, axis);
  grid.GetXConfig().SetStepsCount(100);
  grid.GetYConfig().SetStepsCount(50);
  grid.GetDrawer().SetXSubdivCount(4);
  grid.GetDrawer().SetYSubdivCount(4);
  grid.GetDrawer().SetSize({1000, 500});
  OrvelBench::RunDrawerDraws(state, grid.GetDrawer());
}
BENCHMARK(BM_Grid100x50Subdivided)->Unit(benchmark::kMicrosecond);

void BM_Ruler21Labels(benchmark::State& state) {
  const Objects::CParamInfo axis(Objects::kParamTypeReal, "Gain", "dB", "", nullptr, -20, 20, 0);
  Widgets::CGUIRuler ruler(axis);
  ruler.GetConfig().SetStepsCount(21);
  ruler.GetDrawer().SetMargin(20);
  ruler.GetDrawer().SetSize({840, 20});
  OrvelBench::RunDrawerDraws(state, ruler.GetDrawer());
}
BENCHMARK(BM_Ruler21Labels)->Unit(benchmark::kMicrosecond);

void BM_ColorScale512(benchmark::State& state) {
  const Objects::CParamInfo axis = BenchAxis();
  Widgets::CGUIColorScaleViewer scale(axis);
  scale.GetDrawer().SetLowColor({0, 0, 255});
  scale.GetDrawer().SetHighColor({255, 0, 0});
  scale.GetDrawer().SetSize({512, 16});
  OrvelBench::RunDrawerDraws(state, scale.GetDrawer());
}
BENCHMARK(BM_ColorScale512)->Unit(benchmark::kMicrosecond);

}  // namespace
