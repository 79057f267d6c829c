// Costs of the curve-over-time colour map of 512 x 256 (one grid cell per pixel, 5 s shown): a tick that renders one
// new time step (256 curve evaluations), a 50 ms tick (five steps: one sampled, four interpolated), and one Draw of
// the whole ring onto a 512 x 256 off-screen surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/loop/CPreciseCPUWatch.h"
#include "datamodel/controls/CCurveViewer.h"
#include "datamodel/objects/CParamInfo.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "widgets/graphs/CGUICurveOverTimeColorMapDrawer.h"

using namespace Orvel;

namespace {

class CManualClock : public System::IMonotonicClock {
 public:
  uint64_t NowNanoseconds() const override { return mNow; }
  void AdvanceMicroseconds(int us) { mNow += static_cast<uint64_t>(us) * 1000u; }

 private:
  uint64_t mNow = 1000000000u;
};

class CWave : public Math::IFunction {
 public:
  double GetValue(double x) const override { return 0.5 + 0.5 * std::sin(20.0 * x); }
  IFunction* Clone() const override { return new CWave; }
  const char* GetClassId() const override { return "{bench-wave}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

struct CMap {
  CMap() {
    System::CPreciseCPUWatch::SetClock(&clock);
    const DataModel::Objects::CParamInfo axis(DataModel::Objects::kParamTypeReal, "a", "", "", nullptr, 0, 1, 0);
    curve.GetInfo().SetXInfo(axis);
    curve.GetInfo().SetYInfo(axis);
    curve.SetValue(CWave());
    viewer = std::make_unique<DataModel::Controls::CCurveViewer>(curve);
    drawer = std::make_unique<DataModel::GUIWidgets::CGUICurveOverTimeColorMapDrawer>(*viewer);
    drawer->SetHighColor({255, 200, 0});
    drawer->SetSize({512, 256});
    drawer->OnTimer();
  }
  ~CMap() {
    drawer.reset();
    viewer.reset();
    System::CPreciseCPUWatch::SetClock(nullptr);
  }
  CManualClock clock;
  DataModel::Objects::CCaptureCurve curve;
  std::unique_ptr<DataModel::Controls::CCurveViewer> viewer;
  std::unique_ptr<DataModel::GUIWidgets::CGUICurveOverTimeColorMapDrawer> drawer;
};

void BM_ColorMapTickOneStep(benchmark::State& state) {
  CMap map;
  for (auto _ : state) {
    map.clock.AdvanceMicroseconds(9766);  // 5000 ms / 512 steps
    map.drawer->OnTimer();
  }
}
BENCHMARK(BM_ColorMapTickOneStep)->Unit(benchmark::kMicrosecond);

void BM_ColorMapTick50Ms(benchmark::State& state) {
  CMap map;
  for (auto _ : state) {
    map.clock.AdvanceMicroseconds(50000);
    map.drawer->OnTimer();
  }
}
BENCHMARK(BM_ColorMapTick50Ms)->Unit(benchmark::kMicrosecond);

void BM_ColorMapDraw(benchmark::State& state) {
  CMap map;
  map.clock.AdvanceMicroseconds(2500000);  // half a turn: the draw has both parts
  map.drawer->OnTimer();
  Graphics::CDIBBitmap target({512, 256}, 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
  for (auto _ : state) map.drawer->Draw(*surface, nullptr);
}
BENCHMARK(BM_ColorMapDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
