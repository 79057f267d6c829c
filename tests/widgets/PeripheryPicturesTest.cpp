// The periphery widgets drawn for the eye, written as "periphery-widgets.png" beside the test program: a surface
// colour map with one peak from blue to yellow, an x/y figure as dots and as a curve, a 300 x 200 group box of
// nine generated images tiled and stretched, and a string viewer. The checks read back what the eye should see:
// the peak where it belongs with the first row of samples at the bottom, boxes without gaps, the text unclipped.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "datamodel/objects/CCaptureString.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "tests/widgets/PeripheryFixtures.h"
#include "tools/common/BitmapPng.h"
#include "widgets/CGUIImageGroupBox.h"
#include "widgets/CGUIStringViewer.h"
#include "widgets/graphs/CGUISurfaceColorMap.h"
#include "widgets/graphs/CXYCurvesViewer.h"

namespace Orvel::DataModel::GUIWidgets {
namespace {

using Core::C2DRectangle;
using Graphics::CRGBColor;

constexpr CRGBColor kPictureBackground{24, 26, 32};
constexpr CRGBColor kFigure{255, 196, 64};
constexpr CRGBColor kLabel{220, 224, 232};

void DrawPeripheryAt(Graphics::IDrawSurface& surface, Graphics::I2DGraphics& drawer, int x, int y) {
  surface.SaveState();
  surface.Translate(Core::C2DVector(x, y));
  const Core::C2DSize size = drawer.GetSize();
  surface.ClipToRect(C2DRectangle(0, 0, size.width, size.height));
  drawer.Draw(surface, nullptr);
  surface.RestoreState();
}

// One of the nine frame parts: a bevelled dark frame 12 pixels thick (light at the top and left, dark at the bottom
// and right, with a gold inner rim) around a fine diagonal texture.
std::unique_ptr<Graphics::ISharedImage> FramePart(int part) {
  constexpr int kEdge = 12;
  const int column = part % 3;
  const int row = part / 3;
  const int w = column == 1 ? 24 : kEdge;
  const int h = row == 1 ? 24 : kEdge;
  return OrvelTest::PaintedImage(w, h, [&](int x, int y) {
    if (part == 4) {
      const bool stripe = (x + y) % 8 < 2;
      return stripe ? CRGBColor{58, 62, 74} : CRGBColor{46, 49, 59};
    }
    // Depth into the frame from the outside (0) to the inside rim (kEdge - 1), per side.
    int depth = kEdge;
    bool lit = false;
    auto nearer = [&](int d, bool light) {
      if (d < depth) {
        depth = d;
        lit = light;
      }
    };
    if (row == 0) nearer(y, true);
    if (column == 0) nearer(x, true);
    if (row == 2) nearer(kEdge - 1 - y, false);
    if (column == 2) nearer(kEdge - 1 - x, false);
    if (depth >= kEdge - 2) return CRGBColor{200, 160, 60};  // the rim
    const int shade = lit ? 150 - 8 * depth : 60 - 3 * depth;
    const auto v = static_cast<std::uint8_t>(shade);
    return CRGBColor{v, v, static_cast<std::uint8_t>(shade + 12)};
  });
}

TEST(PeripheryPictures, WritesThePicture) {
  Graphics::CDIBBitmap bitmap({960, 520}, 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  ASSERT_NE(surface, nullptr);
  surface->SetFillColor(kPictureBackground);
  surface->FillRectangle(C2DRectangle(0, 0, 960, 520));

  // A peak at x 0.25, y 0.75 (upper left) over frequency-like axes, blue to yellow.
  const Objects::CParamInfo unit = OrvelTest::RealAxis(0, 1, 0);
  OrvelTest::SurfaceOf peak(unit, unit, unit, [](double x, double y) {
    const double dx = x - 0.25;
    const double dy = y - 0.75;
    return std::exp(-(dx * dx + dy * dy) / 0.03);
  });
  CGUISurfaceColorMap map(peak.surface);
  map.GetDrawer().SetLowColor({20, 40, 200});
  map.GetDrawer().SetHighColor({255, 230, 0});
  map.GetDrawer().SetSampleRate(0.5f);
  map.GetDrawer().SetSize({300, 200});
  DrawPeripheryAt(*surface, map.GetDrawer(), 20, 20);

  // A closed figure: 3 turns across, 2 up.
  OrvelTest::CurveOf across(unit, unit, [](double t) { return 0.5 + 0.45 * std::cos(2 * std::numbers::pi * 3 * t); });
  OrvelTest::CurveOf up(unit, unit, [](double t) { return 0.5 + 0.45 * std::sin(2 * std::numbers::pi * 2 * t); });
  CXYCurvesViewer dots(across.curve, up.curve);
  dots.GetDrawer().SetColor(kFigure);
  dots.GetDrawer().SetPositionsCount(240);
  dots.GetDrawer().SetAntiAlias(false);
  dots.GetDrawer().SetSize({200, 200});
  DrawPeripheryAt(*surface, dots.GetDrawer(), 340, 20);
  CXYCurvesViewer curve(across.curve, up.curve);
  curve.GetDrawer().SetColor(kFigure);
  curve.GetDrawer().SetGraphStyle(CXYCurvesGraphics::kCurve);
  curve.GetDrawer().SetAntiAlias(true);
  curve.GetDrawer().SetSize({200, 200});
  DrawPeripheryAt(*surface, curve.GetDrawer(), 560, 20);

  // The same nine parts tiled and stretched.
  std::unique_ptr<Graphics::ISharedImage> parts[9];
  for (int i = 0; i < 9; ++i) parts[i] = FramePart(i);
  CGUIImageGroupBox tiled;
  CGUIImageGroupBox stretched;
  for (CGUIImageGroupBox* box : {&tiled, &stretched}) {
    for (int i = 0; i < 9; ++i) box->GetDrawer().SetImage(i, parts[i].get(), nullptr);
    box->GetDrawer().SetSize({300, 200});
  }
  stretched.GetDrawer().SetDrawMode(Graphics::CImageGraphics::kStretched);
  DrawPeripheryAt(*surface, tiled.GetDrawer(), 20, 260);
  DrawPeripheryAt(*surface, stretched.GetDrawer(), 340, 260);

  Objects::CCaptureString name;
  name.SetValue("Preset: Warm Vocal Air");
  CGUIStringViewer label(name, true);
  label.GetTextDrawer().SetTextColor(kLabel);
  DrawPeripheryAt(*surface, label.GetTextDrawer(), 680, 300);
  surface.reset();

  ASSERT_TRUE(Tools::WriteBitmapPng(bitmap, "periphery-widgets.png", "widgets_periphery_tests"));

  std::unique_ptr<Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  ASSERT_NE(pixels, nullptr);
  auto at = [&](int x, int y) {
    const std::uint32_t p = pixels->GetPixel({x, y});
    return CRGBColor{static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
                     static_cast<std::uint8_t>(p >> 16)};
  };
  // The peak lies a quarter across and a quarter down (y 0.75 is near the top); the bottom-left is far from it.
  const CRGBColor top = at(20 + 75, 20 + 50);
  EXPECT_GT(top.red, 200);
  EXPECT_GT(top.green, 180);
  EXPECT_LT(top.blue, 80);
  const CRGBColor low = at(20 + 2, 20 + 197);
  EXPECT_LT(low.red, 60);
  EXPECT_GT(low.blue, 150);
  // No background shows inside either box.
  const std::uint32_t background =
      Graphics::PackRGB(kPictureBackground.red, kPictureBackground.green, kPictureBackground.blue);
  int gaps = 0;
  for (int left : {20, 340}) {
    for (int y = 260; y < 460; ++y) {
      for (int x = left; x < left + 300; ++x) gaps += pixels->GetPixel({x, y}) == background ? 1 : 0;
    }
  }
  EXPECT_EQ(gaps, 0);
  // The curve reaches its extremes: the figure touches near both sides.
  int figureLeft = 1000;
  int figureRight = -1;
  for (int y = 20; y < 220; ++y) {
    for (int x = 560; x < 760; ++x) {
      if (pixels->GetPixel({x, y}) == background) continue;
      figureLeft = std::min(figureLeft, x - 560);
      figureRight = std::max(figureRight, x - 560);
    }
  }
  EXPECT_LE(figureLeft, 12);
  EXPECT_GE(figureRight, 187);
  // The label's box holds its whole text.
  const Core::C2DSize labelSize = label.GetSize();
  const Core::C2DSize textSize = label.GetTextDrawer().GetTextExtent(0, nullptr);
  EXPECT_GE(labelSize.width, textSize.width);
  EXPECT_GE(labelSize.height, textSize.height);
  EXPECT_LE(680 + labelSize.width, 960);
}

}  // namespace
}  // namespace Orvel::DataModel::GUIWidgets
