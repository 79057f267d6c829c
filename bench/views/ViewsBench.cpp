// Drawing a 760 x 440 window holding 50 widgets: a full redraw and a 20 x 20 damage, painted into a
// 32-bit buffer alone (Paint) and, with a server, painted and pushed to a window of ours (Window).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/ISimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "tests/views/CNativeHostTestAccess.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Graphics::CRGBColor;

constexpr int kWidth = 760;
constexpr int kHeight = 440;

// Fills the bounds of the clip it is handed and ignores SetSize, so the painted area follows the
// damage and not the widget's own size.
class CFill : public IWidgetGraphics {
 public:
  explicit CFill(CRGBColor color) : mColor(color) {}
  void Draw(Orvel::Graphics::IDrawSurface& surface, const Orvel::Graphics::ISimple2DRegion& clip) override {
    surface.SetFillColor(mColor);
    surface.FillRectangle(clip.GetBounds());
  }
  bool HitTest(const C2DPoint&) override { return true; }
  bool IsTransparent() const override { return false; }
  void SetSize(const C2DSize&) override {}

 private:
  CRGBColor mColor;
};

// The fill is a member and GetGraphics returns its address, so that pointer is valid only while
// the box lives.
class CBox : public CCustomWidget {
 public:
  explicit CBox(CRGBColor color) : mFill(color) {}
  IWidgetGraphics* GetGraphics() override { return &mFill; }

 private:
  CFill mFill;
};

// A content widget and 50 children in a 10 x 5 grid of overlapping boxes, some buffered, some half-opaque.
struct Scene {
  // Parent is a view node in BM_Paint and a window id in BM_Window; the template lets the same
  // tree be built under either.
  template <typename Parent>
  explicit Scene(Parent parent) : content(CRGBColor{30, 30, 30}) {
    content.SetSize(C2DSize(kWidth, kHeight));
    created = content.Create(parent);
    for (int i = 0; i < 50; ++i) {
      auto box = std::make_unique<CBox>(CRGBColor{static_cast<std::uint8_t>(i * 5), 100, 200});
      // Boxes of 90 x 100 at steps of 75 and 86 overlap by 15 across and 14 down. The last, at
      // (675, 344), reaches (765, 444) and so runs slightly past the window's edge.
      box->SetPosition(C2DPoint((i % 10) * 75, (i / 10) * 86));
      box->SetSize(C2DSize(90, 100));
      // Multiples of 3 are buffered, 17 boxes, and multiples of 7 are half-opaque, 8 boxes; 0, 21
      // and 42 are both.
      if (i % 3 == 0) box->SetBufferMode(2);
      if (i % 7 == 0) box->SetOpacity(0.5f);
      box->Create(content);
      boxes.push_back(std::move(box));
    }
  }
  // Declared before the boxes, so the children are destroyed while their parent still exists.
  CBox content;
  std::vector<std::unique_ptr<CBox>> boxes;
  bool created = false;
};

// Needs no X server: the tree hangs under a plain view node and is painted into a bitmap. The node
// is declared before the scene and so outlives it.
void BM_Paint(benchmark::State& state) {
  CRunLoop loop;
  loop.BindToCurrentThread();
  CViewNode root(C2DRectangle(0, 0, kWidth, kHeight));
  Scene scene(&root);
  Orvel::Graphics::CDIBBitmap target(C2DSize(kWidth, kHeight), 32);
  // The small area covers 370 to 390 across and 210 to 230 down, which touches only boxes 24 and
  // 25 and the content behind them; box 24 is buffered.
  const C2DRectangle area = state.range(0) ? C2DRectangle(0, 0, kWidth, kHeight) : C2DRectangle(370, 210, 20, 20);
  for (auto _ : state) PaintViewTree(&root, target, area);
  state.SetLabel(state.range(0) ? "full redraw" : "20 x 20 damage");
}
BENCHMARK(BM_Paint)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Held for the whole run: a server that resets when its last client leaves refuses connections meanwhile.
Display* Anchor() {
  // Opened on the first call only. A failed attempt is remembered too, so the later case is
  // skipped as well.
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

void BM_Window(benchmark::State& state) {
  Display* display = Anchor();
  if (!display) {
    state.SkipWithError("no X server");
    // After SkipWithError the loop runs no iterations.
    for (auto _ : state) {
    }
    return;
  }
  CRunLoop loop;
  loop.BindToCurrentThread();
  Scene scene(Orvel::Core::MakeWindowId(DefaultRootWindow(display)));
  if (!scene.created) {
    state.SkipWithError("no window");
    for (auto _ : state) {
    }
    return;
  }
  // Handles the events that creating the window brings before timing starts.
  for (int i = 0; i < 20; ++i) WindowSystem::PumpGUI(loop);
  const C2DRectangle area = state.range(0) ? C2DRectangle(0, 0, kWidth, kHeight) : C2DRectangle(370, 210, 20, 20);
  for (auto _ : state) {
    // The area is invalidated anew for each pass, and the redraw is then called directly, so no
    // pumping of the run loop is timed.
    scene.content.InvalidateRect(area);
    CNativeHostTestAccess::Redraw(*scene.content.GetHostWindow());
  }
  state.SetLabel(state.range(0) ? "full redraw, pushed" : "20 x 20 damage, pushed");
  // The children go before the content widget they were created in, and both while the run loop
  // still exists.
  scene.boxes.clear();
  scene.content.Destroy();
}
BENCHMARK(BM_Window)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
