// An equalizer display made of the graph viewers, written as "equalizer-display.png" beside the test program: a
// log frequency grid from 20 Hz to 20 kHz with subdivisions and a 0 dB origin, a response curve with and without
// anti-aliasing and as bars, rulers in Hz and dB, and a colour scale of the gain.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CParamValueToText.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "tests/widgets/GraphFixtures.h"
#include "tools/common/BitmapPng.h"
#include "widgets/graphs/GraphWidgets.h"

namespace Orvel::DataModel::GUIWidgets {
namespace {

using Graphics::CRGBColor;

constexpr CRGBColor kBackground{24, 26, 32};
constexpr CRGBColor kGridMain{72, 76, 90};
constexpr CRGBColor kGridSubdiv{44, 47, 56};
constexpr CRGBColor kOriginLine{150, 156, 172};
constexpr CRGBColor kCurve{255, 196, 64};
constexpr CRGBColor kText{200, 204, 214};

// Gain in dB of a bell at 100 Hz, a cut at 1 kHz and a high shelf from 8 kHz.
double ResponseDb(double hz) {
  const double bass = std::log2(hz / 100.0);
  const double mid = std::log2(hz / 1000.0);
  const double shelf = std::log2(hz / 8000.0);
  return 9.0 * std::exp(-bass * bass / 1.2) - 7.5 * std::exp(-mid * mid / 0.3) + 5.0 / (1.0 + std::exp(-3.0 * shelf));
}

// The axes as an equalizer shows them: frequency on a log scale, for grid and rulers in decades, gain in 6 dB
// steps. The curve itself keeps continuous axes.
void SetAxes(Controls::CCurveViewer& viewer, bool stepped = true) {
  viewer.GetXConfig().SetLogScale(true);
  if (!stepped) return;
  viewer.GetXConfig().SetStepsCount(4);
  viewer.GetYConfig().SetStepsCount(9);
}

void DrawAt(Graphics::IDrawSurface& surface, Graphics::I2DGraphics& drawer, int x, int y) {
  surface.SaveState();
  surface.Translate(Core::C2DVector(x, y));
  const Core::C2DSize size = drawer.GetSize();
  surface.ClipToRect(Core::C2DRectangle(0, 0, size.width, size.height));
  drawer.Draw(surface, nullptr);
  surface.RestoreState();
}

TEST(EqualizerDisplay, WritesThePicture) {
  // Whole numbers, kilohertz with a prefix set apart from the number ("2 kHz").
  auto* hzText = new Objects::CParamValueToText("%.0f", true, "{value}");
  hzText->SetSpaceBeforePrefix(true);
  const Objects::CParamInfo hz(Objects::kParamTypeReal, "Frequency", "Hz", "", hzText, 20, 20000, 20);
  const Objects::CParamInfo db(Objects::kParamTypeReal, "Gain", "dB", "",
                               new Objects::CParamValueToText("%.0f", false, "{value}"), -24, 24, 0);
  OrvelTest::CurveOf data(hz, db, ResponseDb);

  constexpr int kLeft = 64;
  constexpr int kWidth = 600;
  constexpr int kMargin = 36;  // room for half an end label on both sides
  Graphics::CDIBBitmap bitmap({kLeft + kWidth + kMargin, 640}, 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  surface->SetFillColor(kBackground);
  surface->FillRectangle(Core::C2DRectangle(0, 0, bitmap.GetSize().width, bitmap.GetSize().height));

  // Three graphs: anti-aliased curve, integer curve, bars.
  const int tops[] = {16, 226, 406};
  const int heights[] = {180, 150, 150};
  for (int panel = 0; panel < 3; ++panel) {
    const int top = tops[panel];
    const int height = heights[panel];
    CGUICurveGridViewer grid(data.curve);
    SetAxes(grid.GetViewer());
    CGridGraphics& g = grid.GetDrawer();
    g.SetColor(kGridMain);
    g.SetSubdivColor(kGridSubdiv);
    g.SetOriginColor(kOriginLine);
    g.SetXSubdivCount(9);
    g.SetYSubdivCount(1);
    g.SetSize({kWidth, height});
    DrawAt(*surface, g, kLeft, top);

    CGUICurveViewer curve(data.curve);
    SetAxes(curve.GetViewer(), false);
    CCurveGraphics& c = curve.GetDrawer();
    c.SetColor(kCurve);
    c.SetAntiAlias(panel == 0);
    if (panel == 2) {
      c.SetGraphStyle(CCurveGraphics::kBarGraph);
      c.SetSampleRate(0.125f);
    }
    c.SetSize({kWidth, height});
    DrawAt(*surface, c, kLeft, top);

    CGUIYCurveRuler yRuler(data.curve);
    SetAxes(yRuler.GetViewer());
    yRuler.GetDrawer().SetTextColor(kText);
    yRuler.GetDrawer().SetMargin(8);
    yRuler.GetDrawer().SetSize({kLeft - 6, height + 16});
    DrawAt(*surface, yRuler.GetDrawer(), 0, top - 8);

    CGUIXCurveRuler xRuler(data.curve);
    SetAxes(xRuler.GetViewer());
    xRuler.GetDrawer().SetTextColor(kText);
    xRuler.GetDrawer().GetTextViewer().GetConverter().SetTemplate("{text_value}{unit}");
    xRuler.GetDrawer().SetMargin(kMargin);
    xRuler.GetDrawer().FitHeightToText();
    xRuler.GetDrawer().SetSize({kWidth + 2 * kMargin, xRuler.GetDrawer().GetSize().height});
    DrawAt(*surface, xRuler.GetDrawer(), kLeft - kMargin, top + height + 2);
  }

  // The gain as colours, with its own ruler.
  CGUIColorScaleViewer scale(db);
  scale.GetDrawer().SetLowColor({0, 60, 255});
  scale.GetDrawer().SetHighColor({255, 40, 0});
  scale.GetDrawer().SetSize({kWidth, 20});
  DrawAt(*surface, scale.GetDrawer(), kLeft, 586);
  CGUIRuler scaleRuler(db);
  scaleRuler.GetConfig().SetStepsCount(9);
  scaleRuler.GetDrawer().SetTextColor(kText);
  scaleRuler.GetDrawer().SetMargin(kMargin);
  scaleRuler.GetDrawer().FitHeightToText();
  scaleRuler.GetDrawer().SetSize({kWidth + 2 * kMargin, scaleRuler.GetDrawer().GetSize().height});
  DrawAt(*surface, scaleRuler.GetDrawer(), kLeft - kMargin, 608);
  surface.reset();

  ASSERT_TRUE(Tools::WriteBitmapPng(bitmap, "equalizer-display.png", "widgets_graph_tests"));

  std::unique_ptr<Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  ASSERT_NE(pixels, nullptr);
  auto at = [&](int x, int y) { return pixels->GetPixel({x, y}); };
  auto rgb = [](CRGBColor c) { return Graphics::PackRGB(c.red, c.green, c.blue); };
  // The 0 dB line lies on the middle row of the first graph, over the vertical lines, where the curve is away.
  const int zeroRow = tops[0] + (heights[0] - 1) - static_cast<int>(0.5 * (heights[0] - 1) + 0.5);
  EXPECT_EQ(at(kLeft + 3 * 20 + 1, zeroRow), rgb(kOriginLine));
  // The x origin (20 Hz) runs down the left edge, drawn last.
  EXPECT_EQ(at(kLeft, tops[0] + 5), rgb(kOriginLine));
  // Bars rise from the 0 dB row: the first bar's column is lit right above it around the 100 Hz boost.
  const int barRow = tops[2] + (heights[2] - 1) - static_cast<int>(0.5 * (heights[2] - 1) + 0.5);
  const int bassColumn = kLeft + 200;  // 200 Hz: a third of the width, inside the boost
  EXPECT_EQ(at(bassColumn, barRow - 3), rgb(kCurve));
  EXPECT_NE(at(bassColumn, barRow + 3), rgb(kCurve));
}

}  // namespace
}  // namespace Orvel::DataModel::GUIWidgets
