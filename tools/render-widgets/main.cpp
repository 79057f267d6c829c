// render-widgets OUT.png: draws a tree of light widgets (a striped back panel, a row of opaque
// controls, and a translucent buffered panel at half opacity over both, with children of its own)
// and writes it as a PNG to look at. Exit status 2 for bad arguments, 1 when the file cannot be
// written.
#include <cstdio>
#include <memory>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/drawers/C2DGraphicsBase.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/light/CLightWidgets.h"
#include "tools/common/BitmapPng.h"
#include "tools/common/ToolUsage.h"

namespace {

using namespace Orvel;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using GUI::LightWidgets::CGraphicsLightWidget;

constexpr int kWidth = 480;
constexpr int kHeight = 320;

// A filled box with a one-pixel frame, optionally striped.
class CBox : public Graphics::C2DGraphicsBase {
 public:
  CBox(C2DSize size, Graphics::CRGBColor fill, Graphics::CRGBColor frame, int stripes = 0)
      : mFill(fill), mFrame(frame), mStripes(stripes) {
    SetSize(size);
  }
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) override {
    const C2DSize size = GetSize();
    surface.SetFillColor(mFill);
    surface.FillRectangle(C2DRectangle(C2DPoint(), size));
    if (mStripes > 0) {
      surface.SetFillColor(mFrame);
      for (int x = 0; x < size.width; x += 2 * mStripes)
        surface.FillRectangle(C2DRectangle(x, 0, mStripes, size.height));
    }
    surface.SetPenColor(mFrame);
    surface.DrawRectangle(C2DRectangle(C2DPoint(), size));
  }
  bool HitTest(const C2DPoint& p) override { return C2DRectangle(C2DPoint(), GetSize()).Contains(p); }
  bool IsTransparent() const override { return false; }

 private:
  Graphics::CRGBColor mFill, mFrame;
  int mStripes;
};

CGraphicsLightWidget* Box(GUI::ILightWidget* parent, C2DRectangle rect, Graphics::CRGBColor fill,
                          Graphics::CRGBColor frame, int stripes = 0) {
  auto* widget = new CGraphicsLightWidget(new CBox(rect.GetSize(), fill, frame, stripes), 1);
  widget->SetPosition(rect.GetOrigin());
  if (parent != nullptr) parent->AddChild(widget, 1);
  return widget;
}

}  // namespace

constexpr char kUsage[] = "usage: render-widgets OUT.png\n";

int main(int argc, char** argv) {
  if (OrvelTools::AnswerHelp(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::unique_ptr<CGraphicsLightWidget> root(
      Box(nullptr, C2DRectangle(0, 0, kWidth, kHeight), {236, 236, 230}, {120, 120, 120}));
  Box(root.get(), C2DRectangle(20, 20, 440, 120), {250, 250, 250}, {40, 60, 160}, 10);
  for (int i = 0; i < 6; ++i) Box(root.get(), C2DRectangle(30 + i * 72, 170, 56, 56), {200, 60, 40}, {60, 20, 10});
  // Half opacity, buffered, over the stripes and the controls, with opaque children that blend as
  // one layer with it.
  auto* glass = Box(root.get(), C2DRectangle(120, 60, 240, 200), {40, 160, 80}, {0, 60, 20});
  Box(glass, C2DRectangle(20, 20, 80, 40), {255, 255, 255}, {0, 0, 0});
  Box(glass, C2DRectangle(60, 40, 80, 120), {20, 20, 200}, {0, 0, 0});
  glass->SetOpacity(0.5f);
  glass->SetBuffered(true);
  // A hidden child draws nothing, nor does its subtree.
  Box(Box(root.get(), C2DRectangle(400, 250, 60, 50), {0, 0, 0}, {0, 0, 0}), C2DRectangle(5, 5, 10, 10), {0, 0, 0},
      {0, 0, 0})
      ->GetParent()
      ->Show(false);

  Graphics::CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
  bitmap.Clear();
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  root->GetRecursiveGraphics()->Draw(*surface, nullptr);
  surface.reset();
  if (!Orvel::Tools::WriteBitmapPng(bitmap, argv[1], "render-widgets")) {
    return 1;
  }
  return 0;
}
