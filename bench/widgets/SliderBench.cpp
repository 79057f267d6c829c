// The linear meter, the image meter and the text control: a value change from the parameter to the damaged area
// redrawn (counter "damage_px": the damaged area per update, the thumb's old and new rectangles and the track's
// for the linear meter, one frame for the image meter), the heap allocations per value change (counter "allocs",
// 0 expected) and one redraw of a text control.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/widgets/DrawerBench.h"
#include "graphics/region/CSimple2DRegion.h"
#include "tests/support/AllocCounter.h"
#include "tests/widgets/SliderSupport.h"
#include "widgets/CGUIImageParamLinearMeter.h"
#include "widgets/CGUIImageParamMeter.h"
#include "widgets/CGUIParamTextControl.h"

namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Orvel::DataModel::GUIWidgets::CGUIImageParamMeter;
using Orvel::DataModel::GUIWidgets::CGUIParamTextControl;

// A horizontal meter with a 200 × 12 track and a 9 × 20 thumb, or a 64-frame 64 × 64 film-strip meter, at (20, 20)
// in a hosted tree of 300 × 120.
struct CMeterBenchTree {
  explicit CMeterBenchTree(bool linear) : param(OrvelTest::MakeParam(0, 1, 0.5, "Level", "")) {
    if (linear) {
      auto* meter = new CGUIImageParamLinearMeter(*param);
      meter->GetParamViewer().SetStepsCount(-1);
      meter->GetMeterGraphics().GetTrack().SetHorizontal(true);
      images = std::make_unique<OrvelTest::SliderSupport::CSliderImages>(meter->GetMeterGraphics(), 2, C2DSize(200, 12),
                                                                         C2DSize(9, 20));
      widget = meter;
    } else {
      auto* meter = new CGUIImageParamMeter(*param);
      meter->GetMeterGraphics().SetImagesCount(64);
      meter->GetParamViewer().SetStepsCount(-1);
      strip = OrvelTest::KnobSupport::MakeStrip(1, 64, 64);
      meter->GetMeterGraphics().SetImage(1, strip.get(), nullptr);
      meter->GetMeterGraphics().UpdateSize();
      widget = meter;
    }
    widget->SetPosition(C2DPoint(20, 20));
    tree.root->AddChild(widget, 1);
  }
  // The parameter and the images outlive the tree.
  std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> param;
  std::unique_ptr<OrvelTest::SliderSupport::CSliderImages> images;
  std::unique_ptr<Orvel::Graphics::ISharedImage> strip;
  OrvelTest::CHostedTree tree{C2DSize(300, 120)};
  Orvel::GUI::CLightWidget* widget = nullptr;
};

// A new value every iteration, then every damaged rectangle drawn through the tree.
void UpdateAndRedraw(benchmark::State& state, bool linear) {
  CMeterBenchTree bench(linear);
  Orvel::Graphics::CDIBBitmap bitmap(C2DSize(300, 120), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  long long damage = 0;
  int step = 0;
  for (auto _ : state) {
    bench.tree.host.invalidated.clear();
    // Up and down in 1/40 steps: every step moves the thumb or the frame.
    const int phase = ++step % 40;
    bench.param->SetValue((phase < 20 ? phase : 40 - phase) / 20.0);
    for (const C2DRectangle& rect : bench.tree.host.invalidated) {
      damage += static_cast<long long>(rect.width) * rect.height;
      const Orvel::Graphics::CSimple2DRegion region(rect);
      bench.tree.root->GetRecursiveGraphics()->Draw(*surface, &region);
    }
  }
  state.counters["damage_px"] = static_cast<double>(damage) / static_cast<double>(state.iterations());
}

void LinearMeter200pxUpdateAndRedraw(benchmark::State& state) {
  UpdateAndRedraw(state, true);
}
BENCHMARK(LinearMeter200pxUpdateAndRedraw)->Unit(benchmark::kMicrosecond);

void ImageMeter64FramesUpdateAndRedraw(benchmark::State& state) {
  UpdateAndRedraw(state, false);
}
BENCHMARK(ImageMeter64FramesUpdateAndRedraw)->Unit(benchmark::kMicrosecond);

void ValueChangeAllocations(benchmark::State& state, bool linear) {
  CMeterBenchTree bench(linear);
  bench.tree.host.invalidated.reserve(1u << 20);
  int i = 0;
  OrvelTest::AllocScope scope;
  for (auto _ : state) {
    bench.param->SetValue((++i & 1) != 0 ? 0.2 : 0.8);
    // The test host records damage in a vector: kept from growing, it is not the meter's allocation.
    if (bench.tree.host.invalidated.size() > (1u << 19)) bench.tree.host.invalidated.clear();
  }
  state.counters["allocs"] = static_cast<double>(scope.Allocations()) / static_cast<double>(state.iterations());
}

void LinearMeterValueChangeAllocations(benchmark::State& state) {
  ValueChangeAllocations(state, true);
}
BENCHMARK(LinearMeterValueChangeAllocations);

void ImageMeterValueChangeAllocations(benchmark::State& state) {
  ValueChangeAllocations(state, false);
}
BENCHMARK(ImageMeterValueChangeAllocations);

// "-12.5 dB" in the default font on its own background.
void TextControlRedraw(benchmark::State& state) {
  auto param = OrvelTest::MakeParam(-24, 24, -12.5);
  CGUIParamTextControl control(*param, false);
  OrvelBench::RunDrawerDraws(state, control.GetTextGraphics());
}
BENCHMARK(TextControlRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
