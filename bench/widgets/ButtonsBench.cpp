// Buttons, pads and the drop-down's menu: a pointer move over the XY pad and a drag step of the zoom pad, each
// from the input to the damaged area drawn (counter "damage_px": the area drawn per step); the time to build,
// lay out and paint a menu of 128 items; and the heap allocations per click (counter "allocs") of the parameter
// button and the toggle switch.
#include <benchmark/benchmark.h>

#include <memory>

#include "graphics/region/CSimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/menu/CPopupMenu.h"
#include "gui/menu/MenuPainter.h"
#include "tests/support/AllocCounter.h"
#include "tests/widgets/InputSteps.h"
#include "widgets/CGUIImageParamButton.h"
#include "widgets/CGUIImageParamDropDownList.h"
#include "widgets/CGUIImageParamToggleSwitch.h"
#include "widgets/CGUIParamMouseCoordinates.h"
#include "widgets/CGUIXYZoomSelector.h"

namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::DataModel::Objects::CCaptureParam;

// Draws every rectangle the host was asked to redraw; answers the area drawn.
long long DrawDamage(OrvelTest::CHostedTree& tree, Orvel::Graphics::IDrawSurface& surface) {
  long long damage = 0;
  for (const C2DRectangle& rect : tree.host.invalidated) {
    damage += static_cast<long long>(rect.width) * rect.height;
    const Orvel::Graphics::CSimple2DRegion region(rect);
    tree.root->GetRecursiveGraphics()->Draw(surface, &region);
  }
  tree.host.invalidated.clear();
  return damage;
}

void XYPadMove(benchmark::State& state) {
  auto x = OrvelTest::MakeParam(0, 1, 0.5, "X", "");
  auto y = OrvelTest::MakeParam(0, 1, 0.5, "Y", "");
  OrvelTest::CHostedTree tree{C2DSize(300, 300)};
  auto* pad = new Orvel::DataModel::GUIWidgets::CGUIParamMouseCoordinates(*x, *y);
  pad->SetSize(C2DSize(200, 200));
  tree.root->AddChild(pad, 1);
  Orvel::Graphics::CDIBBitmap bitmap(C2DSize(300, 300), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  long long damage = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    const OrvelTest::InputSteps::CPointEvent event(C2DPoint(step % 200, (step * 7) % 200), 0);
    pad->GetLightMouseTarget()->OnMouseMove(event);
    damage += DrawDamage(tree, *surface);
  }
  state.counters["damage_px"] = static_cast<double>(damage) / static_cast<double>(state.iterations());
}
BENCHMARK(XYPadMove)->Unit(benchmark::kMicrosecond);

void ZoomPadDragStep(benchmark::State& state) {
  auto x = OrvelTest::MakeParam(0, 1, 0, "X", "");
  auto y = OrvelTest::MakeParam(0, 1, 0, "Y", "");
  auto xZoom = OrvelTest::MakeParam(1, 16, 1, "Zoom", "");
  auto yZoom = OrvelTest::MakeParam(1, 16, 1, "Zoom", "");
  auto xOffset = OrvelTest::MakeParam(-10, 10, 0.5, "Offset", "");
  auto yOffset = OrvelTest::MakeParam(-10, 10, 0.5, "Offset", "");
  OrvelTest::CHostedTree tree{C2DSize(300, 300)};
  auto* pad = new Orvel::DataModel::GUIWidgets::CGUIXYZoomSelector(*x, *y, *xZoom, *xOffset, *yZoom, *yOffset);
  pad->SetSize(C2DSize(200, 200));
  tree.root->AddChild(pad, 1);
  Orvel::Graphics::CDIBBitmap bitmap(C2DSize(300, 300), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  OrvelTest::KnobSupport::CLightDriver driver(*pad);
  Orvel::GUI::CInputMessage message;
  message.clickCount = 1;
  message.kind = Orvel::GUI::EInputKind::kLeftDown;
  message.position = C2DPoint(20, 20);
  driver.Send(message);
  DrawDamage(tree, *surface);
  message.kind = Orvel::GUI::EInputKind::kDrag;
  long long damage = 0;
  int step = 0;
  for (auto _ : state) {
    // The corner walks over a 100-pixel square: a rectangle of 1 to 100 pixels a side.
    ++step;
    message.position = C2DPoint(20 + step % 100, 20 + (step * 3) % 100);
    driver.Send(message);
    damage += DrawDamage(tree, *surface);
  }
  state.counters["damage_px"] = static_cast<double>(damage) / static_cast<double>(state.iterations());
}
BENCHMARK(ZoomPadDragStep)->Unit(benchmark::kMicrosecond);

void DropDownMenuOf128Items(benchmark::State& state) {
  auto param = OrvelTest::MakeParam(0, 127, 64, "Note", "");
  Orvel::DataModel::GUIWidgets::CGUIImageParamDropDownList list(*param);
  list.GetParamControl().SetStepsCount(128);
  std::unique_ptr<Orvel::Graphics::CDIBBitmap> bitmap;
  for (auto _ : state) {
    Orvel::GUI::CPopupMenu menu;
    list.GetDropDownAction().BuildMenu(menu);
    const Orvel::GUI::CMenuLayout layout = Orvel::GUI::LayoutMenu(menu.GetNativeMenu());
    if (!bitmap) bitmap = std::make_unique<Orvel::Graphics::CDIBBitmap>(layout.size, 32);
    std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap->CreateSurface());
    Orvel::GUI::PaintMenu(*surface, menu.GetNativeMenu(), layout, 64, 0, layout.size.height);
  }
}
BENCHMARK(DropDownMenuOf128Items)->Unit(benchmark::kMillisecond);

// Press and release over a parameter button (three positions) or a toggle switch, the tree's redraw excluded.
template <class Widget>
void ClickAllocations(benchmark::State& state) {
  auto param = OrvelTest::MakeParam(0, 1, 0, "Mode", "");
  OrvelTest::CHostedTree tree{C2DSize(100, 100)};
  auto* widget = new Widget(*param);
  widget->SetSize(C2DSize(20, 20));
  tree.root->AddChild(widget, 1);
  widget->GetParamControl().SetStepsCount(3);
  tree.host.invalidated.reserve(1u << 20);
  OrvelTest::KnobSupport::CLightDriver driver(*widget);
  driver.Enter();
  Orvel::GUI::CInputMessage message;
  message.clickCount = 1;
  message.position = C2DPoint(5, 5);
  OrvelTest::AllocScope scope;
  for (auto _ : state) {
    message.kind = Orvel::GUI::EInputKind::kLeftDown;
    driver.Send(message);
    message.kind = Orvel::GUI::EInputKind::kLeftUp;
    driver.Send(message);
    // The test host records damage in a vector: kept from growing, it is not the widget's allocation.
    if (tree.host.invalidated.size() > (1u << 19)) tree.host.invalidated.clear();
  }
  state.counters["allocs"] = static_cast<double>(scope.Allocations()) / static_cast<double>(state.iterations());
}
BENCHMARK(ClickAllocations<Orvel::DataModel::GUIWidgets::CGUIImageParamButton>)->Name("ParamButtonClickAllocations");
BENCHMARK(ClickAllocations<Orvel::DataModel::GUIWidgets::CGUIImageParamToggleSwitch>)
    ->Name("ToggleSwitchClickAllocations");

}  // namespace
