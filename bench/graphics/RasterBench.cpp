// Figures for the rasteriser on a 512 x 512 32-bit bitmap (a 100-pixel anti-aliased line, a
// 1,000-point anti-aliased polyline, a jagged 1,200-point one as a spectrum is, the 1,000-point one replayed from
// its recording (whole, and within a band of rows), the jagged one recorded, 500 anti-aliased bars, a 100-pixel
// aliased line), for 600 bars (opaque and translucent) and a spectrum's 600-point line redrawn in a band of rows
// of a 760 x 440 one (also translucent, through a layer) and for one tiled draw of a 1 x 1 image over 800 x 600.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/drawers/CImageGraphics.h"
#include "graphics/images/IImage.h"
#include "graphics/raster/CLineRecording.h"
#include "graphics/surface/IDrawSurface.h"
#include "graphics/surface/LayerBlending.h"

namespace {

using namespace Orvel::Graphics;
using Orvel::Core::C2DFloatPoint;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DSize;

struct RasterCanvas {
  explicit RasterCanvas(C2DSize size = C2DSize(512, 512)) : bitmap(size, 32), surface(bitmap.CreateSurface()) {
    surface->SetPenColor({20, 200, 40});
  }
  CDIBBitmap bitmap;
  std::unique_ptr<IAdaptedDrawSurface> surface;
};

// 1,000 points half a pixel apart, a slow sine.
std::vector<C2DFloatPoint> SineCurve() {
  std::vector<C2DFloatPoint> curve(1000);
  for (int i = 0; i < 1000; ++i) {
    const float x = 6.0f + 0.5f * static_cast<float>(i);
    curve[static_cast<std::size_t>(i)] = {x, 256.0f + 200.0f * std::sin(static_cast<float>(i) * 0.02f)};
  }
  return curve;
}

// 1,200 points, over two a column, jumping up to 8 rows from one to the next: mostly short steep steps.
std::vector<C2DFloatPoint> JaggedSpectrum() {
  std::vector<C2DFloatPoint> curve(1200);
  unsigned seed = 1;
  for (int i = 0; i < 1200; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float jag = static_cast<float>(seed >> 8) / 16777216.0f;
    const float x = 6.0f + 0.41f * static_cast<float>(i);
    curve[static_cast<std::size_t>(i)] = {x, 300.0f - 60.0f * std::sin(static_cast<float>(i) * 0.004f) - 8.0f * jag};
  }
  return curve;
}

void BM_AntialiasedLine100(benchmark::State& state) {
  RasterCanvas canvas;
  // 100 pixels along x, climbing 37 rows: every column blends two pixels.
  for (auto _ : state) canvas.surface->DrawLine(C2DFloatPoint(10.3f, 20.6f), C2DFloatPoint(110.3f, 57.2f));
}
BENCHMARK(BM_AntialiasedLine100);

void BM_AntialiasedPolyline1000(benchmark::State& state) {
  RasterCanvas canvas;
  const std::vector<C2DFloatPoint> curve = SineCurve();
  for (auto _ : state) canvas.surface->DrawPolyline(curve.data(), 1000);
}
BENCHMARK(BM_AntialiasedPolyline1000);

void BM_AntialiasedSpectrum1200(benchmark::State& state) {
  RasterCanvas canvas;
  const std::vector<C2DFloatPoint> curve = JaggedSpectrum();
  for (auto _ : state) canvas.surface->DrawPolyline(curve.data(), 1200);
}
BENCHMARK(BM_AntialiasedSpectrum1200);

// 600 points a pixel column apart from left, smooth at the left and jagged to the right about middle; low and high
// take the rows it spans.
std::vector<C2DFloatPoint> SpectrumLine600(float left, float middle, float& low, float& high) {
  std::vector<C2DFloatPoint> curve(600);
  unsigned seed = 11;
  low = 1e9f;
  high = -1e9f;
  for (int i = 0; i < 600; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float jag = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    const float t = static_cast<float>(i) / 600.0f;
    const float y = middle - 8.0f * std::sin(static_cast<float>(i) * 0.01f) + 20.0f * t * t * jag;
    curve[static_cast<std::size_t>(i)] = {left + static_cast<float>(i), y};
    low = std::min(low, y);
    high = std::max(high, y);
  }
  return curve;
}

// A spectrum's line as the editor draws it after a new frame: a point a pixel column, smooth at the left and
// jagged to the right, on a 760 x 440 bitmap, within the band of rows it moved in, which is the clip.
void BM_SpectrumLineInBand600(benchmark::State& state) {
  RasterCanvas canvas(C2DSize(760, 440));
  float low = 0.0f;
  float high = 0.0f;
  const std::vector<C2DFloatPoint> curve = SpectrumLine600(56.0f, 152.0f, low, high);
  const int top = static_cast<int>(low) - 2;
  canvas.surface->ClipToRect({56, top, 600, static_cast<int>(high) + 4 - top});
  for (auto _ : state) canvas.surface->DrawPolyline(curve.data(), 600);
}
BENCHMARK(BM_SpectrumLineInBand600);

// The sine replayed from its recording, whole or (argument 1) within a band of 30 rows across the bitmap, as a
// damaged band of a spectrum over a static curve is.
void BM_RecordedPolyline1000(benchmark::State& state) {
  RasterCanvas canvas;
  const std::vector<C2DFloatPoint> curve = SineCurve();
  CLineRecording recording;
  if (!canvas.surface->BeginRecording(recording)) {
    state.SkipWithError("no recording");
    return;
  }
  canvas.surface->DrawPolyline(curve.data(), 1000);
  canvas.surface->EndRecording();
  if (state.range(0) != 0) canvas.surface->ClipToRect(Orvel::Core::C2DRectangle(0, 300, 512, 30));
  for (auto _ : state) canvas.surface->DrawRecording(recording);
}
BENCHMARK(BM_RecordedPolyline1000)->ArgName("band")->Arg(0)->Arg(1);

// The jagged line recorded, as a curve drawn again unchanged is.
void BM_RecordSpectrum1200(benchmark::State& state) {
  RasterCanvas canvas;
  const std::vector<C2DFloatPoint> curve = JaggedSpectrum();
  CLineRecording recording;
  for (auto _ : state) {
    recording.Clear();
    canvas.surface->BeginRecording(recording);
    canvas.surface->DrawPolyline(curve.data(), 1200);
    canvas.surface->EndRecording();
  }
}
BENCHMARK(BM_RecordSpectrum1200);

void BM_AntialiasedBars500(benchmark::State& state) {
  RasterCanvas canvas;
  // A spectrum's bars from a base line, one a column, their tips between rows.
  std::vector<C2DFloatPoint> ends;
  for (int i = 0; i < 500; ++i) {
    const auto x = static_cast<float>(6 + i);
    ends.emplace_back(x, 500.0f);
    ends.emplace_back(x,
                      300.0f - 150.0f * std::sin(static_cast<float>(i) * 0.013f) + 0.37f * static_cast<float>(i % 7));
  }
  for (auto _ : state) canvas.surface->DrawLines(ends.data(), 500);
}
BENCHMARK(BM_AntialiasedBars500);

// A spectrum's bars as the editor redraws them after a new frame: 600 columns, a base line below the band of rows
// the tips moved in.
std::vector<C2DFloatPoint> BarsAcrossBand() {
  std::vector<C2DFloatPoint> ends;
  unsigned seed = 7;
  for (int i = 0; i < 600; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float jag = static_cast<float>(seed >> 8) / 16777216.0f;
    const auto x = static_cast<float>(56 + i);
    ends.emplace_back(x, 262.0f);
    ends.emplace_back(x, 150.0f - 8.0f * std::sin(static_cast<float>(i) * 0.03f) + 16.0f * (jag - 0.5f));
  }
  return ends;
}

// The band is the clip.
void BM_AntialiasedBarsInBand600(benchmark::State& state) {
  RasterCanvas canvas(C2DSize(760, 440));
  const std::vector<C2DFloatPoint> ends = BarsAcrossBand();
  canvas.surface->ClipToRect({56, 132, 600, 36});
  for (auto _ : state) canvas.surface->DrawLines(ends.data(), 600);
}
BENCHMARK(BM_AntialiasedBarsInBand600);

// The same bars translucent (12 %), laid straight over the pixels as a layer of them would be.
void BM_FadedBarsInBand600(benchmark::State& state) {
  RasterCanvas canvas(C2DSize(760, 440));
  const std::vector<C2DFloatPoint> ends = BarsAcrossBand();
  canvas.surface->ClipToRect({56, 132, 600, 36});
  for (auto _ : state) {
    if (!canvas.surface->DrawFadedLines(ends.data(), 600, 31)) {
      state.SkipWithError("refused");
      return;
    }
  }
}
BENCHMARK(BM_FadedBarsInBand600);

// A translucent spectrum's line as the editor draws it after a new frame: the 600-point line of
// BM_SpectrumLineInBand600 drawn into a clear 600 x 140 layer within the band it moved in, then laid over the band
// of the panel and cleared.
void BM_FadedSpectrumLineInBand600(benchmark::State& state) {
  RasterCanvas canvas(C2DSize(760, 440));
  CDIBBitmap layer(C2DSize(600, 140), 32);
  float low = 0.0f;
  float high = 0.0f;
  const std::vector<C2DFloatPoint> curve = SpectrumLine600(0.0f, 92.0f, low, high);
  const int top = static_cast<int>(low) - 2;
  const Orvel::Core::C2DRectangle band(0, top, 600, static_cast<int>(high) + 4 - top);
  canvas.surface->Translate(Orvel::Core::C2DVector(56, 60));
  canvas.surface->ClipToRect(band);
  for (auto _ : state) {
    {
      std::unique_ptr<IAdaptedDrawSurface> inner(layer.CreateSurface());
      inner->ClipToRect(band);
      inner->SetPenColor({63, 198, 207});
      inner->DrawPolyline(curve.data(), 600);
    }
    if (!BlendLayerAndClear(*canvas.surface, layer, band, 153)) {
      state.SkipWithError("refused");
      return;
    }
  }
}
BENCHMARK(BM_FadedSpectrumLineInBand600);

void BM_AliasedLine100(benchmark::State& state) {
  RasterCanvas canvas;
  for (auto _ : state) canvas.surface->DrawLine(C2DPoint(10, 20), C2DPoint(109, 57));
}
BENCHMARK(BM_AliasedLine100);

void BM_TiledDot800x600(benchmark::State& state) {
  RasterCanvas canvas(C2DSize(800, 600));
  CDIBBitmap dot(C2DSize(1, 1), 32);
  std::unique_ptr<ISharedImage> image(dynamic_cast<ISharedImage*>(dot.CreateImage()));
  CImageGraphics drawer;
  drawer.SetImage(image.get(), nullptr);
  drawer.SetDrawMode(CImageGraphics::kTiled);
  drawer.SetSize({800, 600});
  for (auto _ : state) drawer.Draw(*canvas.surface, nullptr);
}
BENCHMARK(BM_TiledDot800x600)->Unit(benchmark::kMillisecond);

}  // namespace
