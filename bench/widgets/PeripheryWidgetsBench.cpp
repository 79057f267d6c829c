// One redraw of each periphery widget onto an off-screen surface: a 400 x 200 surface colour map at sample rates
// 1 and 0.25, 1,024 x/y points in float and integer coordinates (dots and curve), and a 300 x 200 group box of nine
// tiled images. The counter "allocs" is the heap allocations of one draw, counted after a first draw.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/widgets/DrawerBench.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "tests/support/AllocCounter.h"
#include "tests/widgets/PeripheryFixtures.h"
#include "widgets/CGUIImageGroupBox.h"
#include "widgets/graphs/CGUISurfaceColorMap.h"
#include "widgets/graphs/CXYCurvesViewer.h"

namespace {

namespace Widgets = Orvel::DataModel::GUIWidgets;

void BM_SurfaceMap400x200(benchmark::State& state) {
  const auto unit = OrvelTest::RealAxis(0, 1, 0);
  OrvelTest::SurfaceOf peak(unit, unit, unit, [](double x, double y) {
    return std::exp(-((x - 0.3) * (x - 0.3) + (y - 0.6) * (y - 0.6)) / 0.05);
  });
  Widgets::CGUISurfaceColorMap map(peak.surface);
  map.GetDrawer().SetLowColor({0, 0, 255});
  map.GetDrawer().SetHighColor({255, 255, 0});
  map.GetDrawer().SetSampleRate(static_cast<float>(state.range(0)) / 100.0f);
  map.GetDrawer().SetSize({400, 200});
  OrvelBench::RunDrawerDraws(state, map.GetDrawer());
}
BENCHMARK(BM_SurfaceMap400x200)->ArgName("rate%")->Arg(100)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_XYCurves1024(benchmark::State& state) {
  const auto unit = OrvelTest::RealAxis(0, 1, 0);
  OrvelTest::CurveOf across(unit, unit, [](double t) { return 0.5 + 0.45 * std::cos(6.283185307179586 * 3 * t); });
  OrvelTest::CurveOf up(unit, unit, [](double t) { return 0.5 + 0.45 * std::sin(6.283185307179586 * 2 * t); });
  Widgets::CXYCurvesViewer viewer(across.curve, up.curve);
  viewer.GetDrawer().SetAntiAlias(state.range(0) != 0);
  viewer.GetDrawer().SetGraphStyle(static_cast<int>(state.range(1)));
  viewer.GetDrawer().SetPositionsCount(1024);
  viewer.GetDrawer().SetSize({300, 300});
  OrvelBench::RunDrawerDraws(state, viewer.GetDrawer());
}
BENCHMARK(BM_XYCurves1024)
    ->ArgNames({"float", "curve"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_GroupBoxTiled300x200(benchmark::State& state) {
  std::unique_ptr<Orvel::Graphics::ISharedImage> parts[9];
  Widgets::CGUIImageGroupBox box;
  for (int i = 0; i < 9; ++i) {
    parts[i] =
        OrvelTest::MakeImage(i % 3 == 1 ? 24 : 12, i / 3 == 1 ? 24 : 12, {static_cast<std::uint8_t>(20 * i), 90, 160});
    box.GetDrawer().SetImage(i, parts[i].get(), nullptr);
  }
  box.GetDrawer().SetSize({300, 200});
  OrvelBench::RunDrawerDraws(state, box.GetDrawer());
}
BENCHMARK(BM_GroupBoxTiled300x200)->Unit(benchmark::kMicrosecond);

}  // namespace
