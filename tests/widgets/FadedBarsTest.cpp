// Translucent bars laid straight over a panel give the bits that drawing them into a clear layer and laying that
// over the panel gives, whatever lies below, at every opacity; what cannot be drawn so is refused untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/LayerBlending.h"
#include "tests/widgets/GraphFixtures.h"
#include "widgets/graphs/GraphWidgets.h"

namespace OrvelTest {
namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;
using Orvel::DataModel::GUIWidgets::CCurveGraphics;
using Orvel::DataModel::GUIWidgets::CGUICurveViewer;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::IAdaptedDrawSurface;

const C2DSize kPanelSize(80, 50);
const C2DSize kBarsSize(60, 36);

enum class Below { kSolid, kNoise, kTranslucent };

// The panel's pixels: one opaque colour, opaque noise, or premultiplied noise of every alpha (a third clear).
void Paint(CDIBBitmap& panel, Below below, unsigned seed) {
  std::mt19937 random(seed);
  auto* words = reinterpret_cast<std::uint32_t*>(panel.GetBits());
  for (int i = 0; i < kPanelSize.width * kPanelSize.height; ++i) {
    if (below == Below::kSolid) {
      words[i] = 0xFF1E2832u;
      continue;
    }
    const std::uint32_t a = below == Below::kNoise ? 255u : (random() % 3 == 0 ? 0u : random() % 256);
    std::uint32_t word = a << 24;
    for (const int shift : {0, 8, 16}) word |= (a == 0 ? 0u : random() % (a + 1)) << shift;
    words[i] = word;
  }
}

std::unique_ptr<IAdaptedDrawSurface> On(CDIBBitmap& bitmap, const C2DVector& origin, const C2DRectangle& clip) {
  std::unique_ptr<IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  surface->Translate(origin);
  surface->ClipToRect(clip);
  return surface;
}

void ShowAsAntialiasedBars(CCurveGraphics& drawer) {
  drawer.SetSize(kBarsSize);
  drawer.SetAntiAlias(true);
  drawer.SetGraphStyle(CCurveGraphics::kBarGraph);
}

TEST(FadedBars, LaidStraightOverGiveWhatTheLayerGives) {
  struct Shape {
    const char* name;
    std::function<double(double)> f;
  };
  // Levels around the base line in the middle: rising, falling, tips within a pixel of the base (both ends of a
  // bar in one pixel), beyond the graph's top and bottom, and gaps.
  const Shape shapes[] = {
      {"noise", [](double x) { return 0.6 * std::sin(23 * x) + 0.3 * std::sin(71 * x); }},
      {"tips near the base", [](double x) { return 0.004 * std::sin(50 * x) + 0.011 * std::cos(13 * x); }},
      {"beyond the edges", [](double x) { return 3.0 * std::sin(9 * x); }},
      {"gaps", [](double x) { return std::sin(40 * x) > 0.7 ? NAN : 0.45 - x; }},
  };
  struct Placing {
    C2DVector origin;
    C2DRectangle clip;
  };
  const Placing placings[] = {
      {C2DVector(0, 0), C2DRectangle(0, 0, kBarsSize.width, kBarsSize.height)},
      {C2DVector(11, 7), C2DRectangle(0, 0, kBarsSize.width, kBarsSize.height)},
      // A damaged band and a damaged corner.
      {C2DVector(13, 9), C2DRectangle(0, 10, kBarsSize.width, 9)},
      {C2DVector(19, 14), C2DRectangle(23, 0, 17, 13)},
  };
  int laid = 0;
  for (const Shape& shape : shapes) {
    CurveOf spectrum(RealAxis(0, 1, 0), RealAxis(-1, 1, 0), shape.f);
    CGUICurveViewer bars(spectrum.curve);
    CCurveGraphics& drawer = bars.GetDrawer();
    ShowAsAntialiasedBars(drawer);
    drawer.SetColor({63, 198, 207});
    for (const Below below : {Below::kSolid, Below::kNoise, Below::kTranslucent}) {
      for (const int alpha : {1, 31, 128, 153, 254}) {
        for (const Placing& placing : placings) {
          SCOPED_TRACE(testing::Message() << shape.name << ", below " << static_cast<int>(below) << ", alpha " << alpha
                                          << ", clip " << placing.clip.x << "," << placing.clip.y);
          const auto opacity = static_cast<std::uint8_t>(alpha);
          CDIBBitmap layered(kPanelSize, 32);
          CDIBBitmap direct(kPanelSize, 32);
          Paint(layered, below, static_cast<unsigned>(alpha));
          Paint(direct, below, static_cast<unsigned>(alpha));
          {
            CDIBBitmap layer(kBarsSize, 32);
            drawer.Draw(*On(layer, C2DVector(0, 0), placing.clip), nullptr);
            ASSERT_TRUE(Orvel::Graphics::BlendLayerAndClear(*On(layered, placing.origin, placing.clip), layer,
                                                            placing.clip, opacity));
          }
          ASSERT_TRUE(drawer.DrawFaded(*On(direct, placing.origin, placing.clip), nullptr, opacity));
          const auto* a = reinterpret_cast<const std::uint32_t*>(layered.GetBits());
          const auto* b = reinterpret_cast<const std::uint32_t*>(direct.GetBits());
          for (int i = 0; i < kPanelSize.width * kPanelSize.height; ++i) {
            ASSERT_EQ(b[i], a[i]) << "pixel " << i % kPanelSize.width << "," << i / kPanelSize.width;
          }
          CDIBBitmap untouched(kPanelSize, 32);
          Paint(untouched, below, static_cast<unsigned>(alpha));
          laid += std::memcmp(untouched.GetBits(), direct.GetBits(),
                              static_cast<std::size_t>(kPanelSize.width) * 4 *
                                  static_cast<std::size_t>(kPanelSize.height)) != 0;
        }
      }
    }
  }
  // The bars showed, not a refusal or an empty draw.
  EXPECT_GT(laid, 150);
}

// Bars off whole pixel columns, lines, aliased bars, and surfaces the layer would not be laid over in place: the
// drawer refuses and the panel keeps every pixel, so that the caller draws through the layer.
TEST(FadedBars, WhatCannotBeLaidSoIsRefusedUntouched) {
  struct Case {
    const char* name;
    std::function<void(CCurveGraphics&)> set;
    int bits;
    C2DVector origin;
    C2DRectangle clip;
  };
  const C2DRectangle whole(0, 0, kBarsSize.width, kBarsSize.height);
  const Case cases[] = {
      {"two bars a pixel", [](CCurveGraphics& d) { d.SetSampleRate(2.0f); }, 32, C2DVector(5, 5), whole},
      {"a line", [](CCurveGraphics& d) { d.SetGraphStyle(CCurveGraphics::kCurve); }, 32, C2DVector(5, 5), whole},
      {"aliased bars", [](CCurveGraphics& d) { d.SetAntiAlias(false); }, 32, C2DVector(5, 5), whole},
      {"a 16-bit panel", [](CCurveGraphics&) {}, 16, C2DVector(5, 5), whole},
      {"the graph left of the panel", [](CCurveGraphics&) {}, 32, C2DVector(-3, 5), whole},
      // A shift of -1 rounds to an origin of 0: only the context's own shift tells it.
      {"a shift of -1 across, the part inside the panel", [](CCurveGraphics&) {}, 32, C2DVector(-1, 4),
       C2DRectangle(5, 5, 30, 20)},
      {"a shift of -1 down, the part inside the panel", [](CCurveGraphics&) {}, 32, C2DVector(4, -1),
       C2DRectangle(5, 5, 30, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurveOf spectrum(RealAxis(0, 1, 0), RealAxis(-1, 1, 0), [](double x) { return 0.8 * std::sin(17 * x); });
    CGUICurveViewer bars(spectrum.curve);
    CCurveGraphics& drawer = bars.GetDrawer();
    ShowAsAntialiasedBars(drawer);
    drawer.SetColor({242, 165, 65});
    c.set(drawer);
    CDIBBitmap panel(kPanelSize, c.bits);
    ASSERT_NE(panel.GetBits(), nullptr);
    const std::size_t bytes = static_cast<std::size_t>(kPanelSize.height) *
                              Orvel::Graphics::GetBitmapContextRowBytes(panel.GetPlatformBitmap());
    std::memset(panel.GetBits(), 0x5A, bytes);
    EXPECT_FALSE(drawer.DrawFaded(*On(panel, c.origin, c.clip), nullptr, 153));
    for (std::size_t i = 0; i < bytes; ++i) ASSERT_EQ(panel.GetBits()[i], 0x5A) << i;
  }
}

}  // namespace
}  // namespace OrvelTest
