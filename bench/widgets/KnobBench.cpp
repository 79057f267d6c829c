// The knob: a drag step from the input message to the knob's frame redrawn (only the damaged area drawn;
// counter "damage_px" is the damaged area per step, the knob's own 64 × 64 = 4096 expected), one draw of a
// 64-frame 64 × 64 knob, and the heap allocations per value change of the parameter (counter "allocs").
#include <benchmark/benchmark.h>

#include <memory>

#include "graphics/region/CSimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "tests/support/AllocCounter.h"
#include "tests/widgets/KnobSupport.h"

namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::DataModel::GUIWidgets::CGUIImageParamKnob;

constexpr int kKnobBenchFrames = 64;
constexpr int kKnobBenchSize = 64;

// A continuous knob of 64 frames of 64 × 64 pixels at (20, 20) in a hosted tree of 200 × 200.
struct CKnobBenchTree {
  CKnobBenchTree() : param(OrvelTest::MakeParam(0, 1, 0.5, "Drive", "")) {
    knob = new CGUIImageParamKnob(*param);
    strips = std::make_unique<OrvelTest::KnobSupport::CKnobStrips>(knob->GetKnobGraphics(), kKnobBenchFrames,
                                                                   kKnobBenchSize);
    knob->GetParamControl().SetStepsCount(-1);
    knob->SetPosition(C2DPoint(20, 20));
    tree.root->AddChild(knob, 1);
  }
  // The parameter outlives the tree.
  std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> param;
  OrvelTest::CHostedTree tree{C2DSize(200, 200)};
  CGUIImageParamKnob* knob = nullptr;
  std::unique_ptr<OrvelTest::KnobSupport::CKnobStrips> strips;
};

void KnobDragStepToRedrawnFrame(benchmark::State& state) {
  CKnobBenchTree bench;
  Orvel::Graphics::CDIBBitmap bitmap(C2DSize(200, 200), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  OrvelTest::KnobSupport::CLightDriver driver(*bench.knob);
  Orvel::GUI::CInputMessage message;
  message.clickCount = 1;
  message.kind = Orvel::GUI::EInputKind::kLeftDown;
  message.position = C2DPoint(30, 30);
  driver.Send(message);
  message.kind = Orvel::GUI::EInputKind::kDrag;
  long long damage = 0;
  int step = 0;
  for (auto _ : state) {
    bench.tree.host.invalidated.clear();
    // Up and down over 20 pixels: every step moves the frame.
    message.position = C2DPoint(30, 30 - ((++step % 20) < 10 ? step % 20 : 20 - step % 20));
    driver.Send(message);
    for (const C2DRectangle& rect : bench.tree.host.invalidated) {
      damage += static_cast<long long>(rect.width) * rect.height;
      const Orvel::Graphics::CSimple2DRegion region(rect);
      bench.tree.root->GetRecursiveGraphics()->Draw(*surface, &region);
    }
  }
  message.kind = Orvel::GUI::EInputKind::kLeftUp;
  driver.Send(message);
  state.counters["damage_px"] = static_cast<double>(damage) / static_cast<double>(state.iterations());
}
BENCHMARK(KnobDragStepToRedrawnFrame)->Unit(benchmark::kMicrosecond);

void KnobDraw64Frames64px(benchmark::State& state) {
  CKnobBenchTree bench;
  Orvel::Graphics::CDIBBitmap bitmap(C2DSize(kKnobBenchSize, kKnobBenchSize), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  Orvel::Graphics::I2DGraphics* graphics = bench.knob->GetGraphics();
  graphics->Draw(*surface, nullptr);
  for (auto _ : state) graphics->Draw(*surface, nullptr);
}
BENCHMARK(KnobDraw64Frames64px)->Unit(benchmark::kMicrosecond);

void KnobValueChangeAllocations(benchmark::State& state) {
  CKnobBenchTree bench;
  bench.tree.host.invalidated.reserve(1u << 20);
  int i = 0;
  OrvelTest::AllocScope scope;
  for (auto _ : state) {
    bench.param->SetValue((++i & 1) != 0 ? 0.2 : 0.8);
    // The test host records damage in a vector: kept from growing, it is not the knob's allocation.
    if (bench.tree.host.invalidated.size() > (1u << 19)) bench.tree.host.invalidated.clear();
  }
  state.counters["allocs"] = static_cast<double>(scope.Allocations()) / static_cast<double>(state.iterations());
}
BENCHMARK(KnobValueChangeAllocations);

// The knob's own part alone: the control and the drawer that follow the value, no tree to redraw.
void KnobDrawerValueChangeAllocations(benchmark::State& state) {
  auto param = OrvelTest::MakeParam(0, 1, 0.5, "Drive", "");
  Orvel::DataModel::Controls::CParamControl control(*param);
  class CBenchState final : public Orvel::DataModel::GUIWidgets::PushableWidget::IConstStateValue {
   public:
    Orvel::Core::IEventProvider& GetValueChangedEvent() const override { return mEvent; }
    Orvel::DataModel::GUIWidgets::PushableWidget::EStateValue GetValue() const override {
      return Orvel::DataModel::GUIWidgets::PushableWidget::kStateNormal;
    }

   private:
    mutable Orvel::Core::CEventProvider mEvent;
  } pushable;
  Orvel::DataModel::GUIWidgets::CParamKnobGraphics graphics(&control, &pushable);
  OrvelTest::KnobSupport::CKnobStrips strips(graphics, kKnobBenchFrames, kKnobBenchSize);
  control.SetStepsCount(-1);
  int i = 0;
  OrvelTest::AllocScope scope;
  for (auto _ : state) param->SetValue((++i & 1) != 0 ? 0.2 : 0.8);
  state.counters["allocs"] = static_cast<double>(scope.Allocations()) / static_cast<double>(state.iterations());
}
BENCHMARK(KnobDrawerValueChangeAllocations);

}  // namespace
