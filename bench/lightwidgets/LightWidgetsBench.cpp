// Redrawing a 200-widget editor-like tree (20 panels of 9 knobs and a label) into an 800 x 600
// bitmap: the whole tree, and after one knob asked for a repaint, drawn directly and with every
// panel buffered.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "graphics/region/CSimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/light/CLightWidgets.h"
#include "gui/widgets/CWidgetRoot.h"

namespace {

using namespace Orvel;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using GUI::LightWidgets::CGraphicsLightWidget;

// An opaque rectangle that stands for every widget's picture: root, panel, knob and label. It
// reports itself as not transparent, which holds because Draw fills the whole area asked for.
class CBox : public Graphics::C2DGraphicsBase {
 public:
  CBox(C2DSize size, Graphics::CRGBColor fill) : mFill(fill) { SetSize(size); }
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override {
    surface.SetFillColor(mFill);
    // Only the part of the box within the region is filled, while the outline below is issued for
    // the full size every time.
    surface.FillRectangle(GetDrawArea(region));
    surface.SetPenColor({0, 0, 0});
    surface.DrawRectangle(C2DRectangle(C2DPoint(), GetSize()));
  }
  bool HitTest(const C2DPoint&) override { return true; }
  bool IsTransparent() const override { return false; }
  void Changed() { NotifyRedraw(); }

 private:
  Graphics::CRGBColor mFill;
};

// Stands for the native widget: repaint requests reaching it are only counted.
class CHost : public GUI::CWidgetRoot {
 public:
  void InvalidateRect(const C2DRectangle&) override { ++invalidations; }
  void Reserved1() override {}
  void Reserved2() override {}
  bool CanBecomeKeyView() const override { return false; }
  void SetCanBecomeKeyView(bool) override {}
  void SetBufferMode(int) override {}
  void SetRedrawOnInvalidate(bool) override {}
  System::ITimerProvider* GetTimerProvider() override { return nullptr; }
  System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
  void DefaultProc(GUI::INativeEvent&) override {}
  int invalidations = 0;
};

// host is declared before root, so the widgets are destroyed while the host they were given still
// exists. boxes and knobs hold plain pointers into the tree and free nothing.
struct Tree {
  explicit Tree(bool buffered) {
    root.reset(Make(C2DRectangle(0, 0, 800, 600), {230, 230, 230}));
    root->SetHost(&host, nullptr);
    for (int p = 0; p < 20; ++p) {
      // Five panels across and four down, on a pitch of 160 x 150 that leaves gaps of 10 pixels:
      // panel 7 is in column 2 of row 1, at (320, 150).
      auto* panel = Make(C2DRectangle((p % 5) * 160, (p / 5) * 150, 150, 140), {200, 200, 210});
      root->AddChild(panel, 1);
      panel->SetBuffered(buffered);
      for (int k = 0; k < 9; ++k) {
        // Three by three, relative to the panel: knob 4 is at (53, 45). The last one ends at row
        // 119, above the label that starts at 124, so the children of a panel don't overlap.
        auto* knob = Make(C2DRectangle(5 + (k % 3) * 48, 5 + (k / 3) * 40, 40, 34), {180, 60, 40});
        panel->AddChild(knob, 1);
        knobs.push_back(knob);
      }
      panel->AddChild(Make(C2DRectangle(5, 124, 140, 12), {250, 250, 250}), 1);
    }
  }
  // The size travels with the box and the position with the widget, so rect is split between them.
  CGraphicsLightWidget* Make(C2DRectangle rect, Graphics::CRGBColor fill) {
    auto* box = new CBox(rect.GetSize(), fill);
    auto* widget = new CGraphicsLightWidget(box, 1);
    widget->SetPosition(rect.GetOrigin());
    boxes.push_back(box);
    return widget;
  }
  std::vector<CBox*> boxes;
  std::vector<CGraphicsLightWidget*> knobs;
  CHost host;
  std::unique_ptr<CGraphicsLightWidget> root;
};

void FullRedraw(benchmark::State& state) {
  Tree tree(state.range(0) != 0);
  Graphics::CDIBBitmap target(C2DSize(800, 600), 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
  for (auto _ : state) {
    // Every panel's cache is stale, as after a skin change.
    for (auto* knob : tree.knobs) knob->Invalidate();
    // A null region sets no limit, so the whole tree is drawn, unlike the single-knob case below.
    tree.root->GetRecursiveGraphics()->Draw(*surface, nullptr);
  }
  state.SetLabel(state.range(0) != 0 ? "buffered" : "direct");
}

void OneKnobRedraw(benchmark::State& state) {
  Tree tree(state.range(0) != 0);
  Graphics::CDIBBitmap target(C2DSize(800, 600), 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
  // One full draw before the timing, so that the loop starts from a tree already drawn once and
  // doesn't charge that first draw to the knob.
  tree.root->GetRecursiveGraphics()->Draw(*surface, nullptr);
  // Nine knobs a panel make number 40 the middle knob of panel 4 (4 * 9 + 4), at (693, 45) in the
  // bitmap.
  GUI::CLightWidget* knob = tree.knobs[40];
  // The region needs root coordinates, hence the absolute position. It is taken once because
  // nothing moves during the loop.
  const C2DRectangle area(knob->GetAbsolutePosition(), knob->GetSize());
  for (auto _ : state) {
    knob->Invalidate();
    // The host redraws only the dirty rectangle.
    Graphics::CSimple2DRegion region(area);
    tree.root->GetRecursiveGraphics()->Draw(*surface, &region);
  }
  state.SetLabel(state.range(0) != 0 ? "buffered" : "direct");
}

BENCHMARK(FullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneKnobRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
