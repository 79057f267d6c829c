// colormap-shot OUT.png [vertical]: drives a curve-over-time colour map of 512 x 256 with a hand-advanced clock for
// five seconds of 50 ms ticks, over a test curve whose peak sweeps across x and back while a ripple drifts, and
// writes the picture as a PNG to look at. Exit status 2 for bad arguments, 1 when the file cannot be written.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/loop/CPreciseCPUWatch.h"
#include "datamodel/controls/CCurveViewer.h"
#include "datamodel/objects/CParamInfo.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "tools/common/BitmapPng.h"
#include "tools/common/ToolUsage.h"
#include "widgets/graphs/CGUICurveOverTimeColorMapDrawer.h"

namespace {

using namespace Orvel;

constexpr int kWidth = 512;
constexpr int kHeight = 256;

class CManualClock : public System::IMonotonicClock {
 public:
  uint64_t NowNanoseconds() const override { return mNow; }
  void Advance(int ms) { mNow += static_cast<uint64_t>(ms) * 1000000u; }

 private:
  uint64_t mNow = 1000000000u;
};

// A peak at centre with a ripple of the given phase, within [0, 1].
class CTestCurve : public Math::IFunction {
 public:
  CTestCurve(double centre, double phase) : mCentre(centre), mPhase(phase) {}
  double GetValue(double x) const override {
    const double d = (x - mCentre) / 0.08;
    return 0.75 * std::exp(-d * d) + 0.12 * (1.0 + std::sin(25.0 * x + mPhase));
  }
  IFunction* Clone() const override { return new CTestCurve(mCentre, mPhase); }
  const char* GetClassId() const override { return "{colormap-shot-curve}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

 private:
  double mCentre, mPhase;
};

}  // namespace

constexpr char kUsage[] = "usage: colormap-shot OUT.png [vertical]\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  const bool vertical = argc == 3 && std::strcmp(argv[2], "vertical") == 0;
  if (argc < 2 || argc > 3 || (argc == 3 && !vertical)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  CManualClock clock;
  System::CPreciseCPUWatch::SetClock(&clock);
  {
    const DataModel::Objects::CParamInfo axis(DataModel::Objects::kParamTypeReal, "a", "", "", nullptr, 0, 1, 0);
    DataModel::Objects::CCaptureCurve curve;
    curve.GetInfo().SetXInfo(axis);
    curve.GetInfo().SetYInfo(axis);
    DataModel::Controls::CCurveViewer viewer(curve);
    DataModel::GUIWidgets::CGUICurveOverTimeColorMapDrawer drawer(viewer);
    drawer.SetLowColor({10, 10, 60});
    drawer.SetHighColor({255, 220, 40});
    drawer.SetOrientation(vertical ? 1 : 0);
    drawer.SetSize(vertical ? Core::C2DSize(kHeight, kWidth) : Core::C2DSize(kWidth, kHeight));
    drawer.SetSampleRate(0.5f);
    for (int t = 0; t <= 5000; t += 50) {
      const double s = t / 5000.0;
      curve.SetValue(CTestCurve(0.5 + 0.4 * std::sin(2.0 * M_PI * s), 6.0 * s));
      drawer.OnTimer();
      clock.Advance(t % 1000 == 500 ? 200 : 50);  // a few late ticks, filled by interpolation
    }
    Graphics::CDIBBitmap bitmap(drawer.GetSize(), 32);
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
    if (surface) drawer.Draw(*surface, nullptr);
    surface.reset();
    if (!Orvel::Tools::WriteBitmapPng(bitmap, argv[1], "colormap-shot")) {
      System::CPreciseCPUWatch::SetClock(nullptr);
      return 1;
    }
  }
  System::CPreciseCPUWatch::SetClock(nullptr);
  return 0;
}
