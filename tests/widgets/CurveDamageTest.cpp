// A new curve (a spectrum frame) repaints only what changed: painting, rectangle by rectangle, the damage a
// graph of bars, a line on them and a curve over both asks its host for gives the pixels of a full redraw, and
// a frame that moves only low bars asks for less than the graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/CSimple2DRegion.h"
#include "gui/light/CLightTreeHost.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/widgets/GraphFixtures.h"
#include "widgets/graphs/GraphWidgets.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CCurveGraphics;
using Orvel::DataModel::GUIWidgets::CGUICurveViewer;

constexpr int kWidth = 320;
constexpr int kHeight = 120;
const C2DRectangle kGraph(7, 5, 300, 100);

// A panel, the spectrum's bars and its line over them, and a response curve over both, as a factory skin stacks
// them; the screen keeps what was painted, as a window's back buffer does.
struct CGraph {
  CGraph(bool antiAlias, bool translucent = false)
      : spectrum(RealAxis(0, 1, 0), RealAxis(0, 1, 0), [](double) { return -1.0; }),
        response(RealAxis(0, 1, 0), RealAxis(0, 1, 0), [](double x) { return 0.15 + 0.7 * x + 0.1 * std::sin(9 * x); }),
        root(new CTestWidget("panel", C2DRectangle(0, 0, kWidth, kHeight), nullptr, {30, 40, 50})),
        tree(&host, root, 1),
        screen(C2DSize(kWidth, kHeight), 32) {
    for (auto* viewer : {&bars, &line, &curve}) {
      *viewer = new CGUICurveViewer(viewer == &curve ? response.curve : spectrum.curve);
      (*viewer)->SetPosition(kGraph.GetOrigin());
      (*viewer)->GetDrawer().SetSize(kGraph.GetSize());
      (*viewer)->GetDrawer().SetAntiAlias(antiAlias);
      root->AddChild(*viewer, 1);
    }
    bars->GetDrawer().SetGraphStyle(CCurveGraphics::kBarGraph);
    if (translucent) {
      // Each drawn alone into a layer, then laid over the panel.
      bars->SetOpacity(0.12f);
      line->SetOpacity(0.6f);
    }
    bars->GetDrawer().SetColor({20, 90, 110});
    line->GetDrawer().SetColor({60, 140, 160});
    curve->GetDrawer().SetColor({140, 230, 240});
    Paint(C2DRectangle(0, 0, kWidth, kHeight));
    host.invalidated.clear();
  }
  void Paint(const C2DRectangle& rect) {
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(screen.CreateSurface());
    surface->ClipToRect(rect);
    const Graphics::CSimple2DRegion region(rect);
    tree.GetGraphics()->Draw(*surface, &region);
  }
  // The damage asked for since the last call, painted rectangle by rectangle; its area.
  long PaintDamage() {
    long area = 0;
    for (const C2DRectangle& r : host.invalidated) {
      Paint(r);
      area += static_cast<long>(r.width) * r.height;
    }
    host.invalidated.clear();
    return area;
  }
  // Pixels of the screen that differ from a full redraw.
  int Differences() {
    Graphics::CDIBBitmap fresh(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(fresh.CreateSurface());
    tree.GetGraphics()->Draw(*surface, nullptr);
    surface.reset();
    const std::uint8_t* a = screen.GetBits();
    const std::uint8_t* b = fresh.GetBits();
    int differences = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) differences += std::memcmp(a + 4 * i, b + 4 * i, 4) != 0;
    return differences;
  }

  CurveOf spectrum;
  CurveOf response;
  CFakeHost host;
  CTestWidget* root;
  GUI::CLightTreeHost tree;
  CGUICurveViewer* bars = nullptr;
  CGUICurveViewer* line = nullptr;
  CGUICurveViewer* curve = nullptr;
  Graphics::CDIBBitmap screen;
};

// Noise-like levels that stay put from frame to frame where the seed's wobble is 0.
double Level(double x, double tilt, double wobble) {
  return tilt * (1.0 - x) + 0.05 * std::sin(37 * x + wobble) + 0.03 * std::sin(91 * x * (1 + wobble));
}

TEST(CurveDamage, EveryFrameLeavesThePixelsOfAFullRedraw) {
  for (const auto& [antiAlias, translucent] :
       {std::pair(false, false), std::pair(true, false), std::pair(true, true)}) {
    SCOPED_TRACE(testing::Message() << "anti-aliased " << antiAlias << ", translucent " << translucent);
    CGraph g(antiAlias, translucent);
    auto frame = [&](std::function<double(double)> f) { g.spectrum.curve.SetValue(LambdaCurve(std::move(f))); };
    struct Step {
      const char* name;
      std::function<void()> change;
    };
    const Step steps[] = {
        {"rise", [&] { frame([](double x) { return Level(x, 0.5, 0.0); }); }},
        {"rise more", [&] { frame([](double x) { return Level(x, 0.8, 0.3); }); }},
        {"fall", [&] { frame([](double x) { return Level(x, 0.3, 0.7); }); }},
        {"silence", [&] { frame([](double) { return -1.0; }); }},
        {"a peak", [&] { frame([](double x) { return 0.9 * std::exp(-std::pow((x - 0.2) / 0.03, 2)) - 0.1; }); }},
        {"the peak moves right",
         [&] { frame([](double x) { return 0.9 * std::exp(-std::pow((x - 0.35) / 0.03, 2)) - 0.1; }); }},
        {"above the top", [&] { frame([](double x) { return 1.5 - x; }); }},
        {"a line of gaps", [&] { frame([](double x) { return std::sin(40 * x) > 0.9 ? NAN : 0.4; }); }},
        {"noise", [&] { frame([](double x) { return Level(x, 0.6, 1.1); }); }},
        {"reversed axis", [&] { g.bars->GetViewer().GetXConfig().SetReverse(true); }},
        {"noise reversed", [&] { frame([](double x) { return Level(x, 0.6, 1.9); }); }},
        {"zoomed",
         [&] {
           for (auto* v : {g.bars, g.line}) {
             v->GetViewer().GetXConfig().SetZoom(2.0);
             v->GetViewer().GetXConfig().SetZoomPosition(0.3);
           }
         }},
        {"noise zoomed", [&] { frame([](double x) { return Level(x, 0.4, 2.3); }); }},
        {"the response moves", [&] { g.response.curve.SetValue(LambdaCurve([](double x) { return 0.6 - 0.3 * x; })); }},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      step.change();
      const long area = g.PaintDamage();
      EXPECT_GT(area, 0);
      EXPECT_EQ(g.Differences(), 0);
    }
    // The same frame again changes nothing; then two frames before a paint, and one while nothing paints.
    frame([](double x) { return Level(x, 0.4, 2.3); });
    EXPECT_EQ(g.PaintDamage(), 0);
    frame([](double x) { return Level(x, 0.3, 2.5); });
    frame([](double x) { return Level(x, 0.5, 2.7); });
    g.PaintDamage();
    EXPECT_EQ(g.Differences(), 0);
    for (int k = 0; k < 4; ++k) frame([k](double x) { return Level(x, 0.2 + 0.1 * k, k); });
    g.PaintDamage();
    EXPECT_EQ(g.Differences(), 0);
  }
}

TEST(CurveDamage, AFrameMovingOnlyLowBarsAsksForTheirRowsOnly) {
  for (const bool antiAlias : {false, true}) {
    SCOPED_TRACE(antiAlias);
    CGraph g(antiAlias);
    auto frame = [&](double wobble) {
      g.spectrum.curve.SetValue(LambdaCurve([wobble](double x) { return 0.1 + 0.05 * std::sin(50 * x + wobble); }));
    };
    frame(0.0);
    g.PaintDamage();
    frame(1.0);
    // The pixels asked for, each once (the bars and the line on them ask for the same ones).
    std::vector<bool> asked(static_cast<std::size_t>(kWidth * kHeight));
    for (const C2DRectangle& r : g.host.invalidated) {
      for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x)
          asked[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = true;
      // Only the rows of the low bars, within the pen's reach, and nothing outside the graph.
      EXPECT_GE(r.y, kGraph.y + static_cast<int>(kGraph.height * 0.8) - 3) << r.y;
      EXPECT_EQ(r.Intersect(kGraph), r);
    }
    const long area = std::count(asked.begin(), asked.end(), true);
    EXPECT_GT(area, 0);
    EXPECT_LT(area * 4, static_cast<long>(kGraph.width) * kGraph.height);
    g.PaintDamage();
    EXPECT_EQ(g.Differences(), 0);
    // Silence after silence asks for nothing.
    g.spectrum.curve.SetValue(LambdaCurve([](double) { return -1.0; }));
    g.PaintDamage();
    g.spectrum.curve.SetValue(LambdaCurve([](double) { return -2.0; }));
    EXPECT_TRUE(g.host.invalidated.empty());
  }
}

// A spectrum that stays as it was (silence) asks for no paint however long it lasts, and the next frame that
// moves still asks for its rows only.
TEST(CurveDamage, FramesThatChangeNothingNeverAskForPaint) {
  CGraph g(true);
  auto low = [](double wobble) { return [wobble](double x) { return 0.1 + 0.05 * std::sin(50 * x + wobble); }; };
  g.spectrum.curve.SetValue(LambdaCurve(low(0.0)));
  g.PaintDamage();
  for (int k = 0; k < 6; ++k) {
    g.spectrum.curve.SetValue(LambdaCurve(low(0.0)));
    EXPECT_TRUE(g.host.invalidated.empty()) << k;
  }
  g.spectrum.curve.SetValue(LambdaCurve(low(1.0)));
  ASSERT_FALSE(g.host.invalidated.empty());
  for (const C2DRectangle& r : g.host.invalidated) EXPECT_GE(r.y, kGraph.y + kGraph.height * 8 / 10 - 3) << r.y;
  g.PaintDamage();
  EXPECT_EQ(g.Differences(), 0);
}

// Bars reaching thousands of pixels beyond the graph (a narrow value range, or silence at -inf) show the pixels
// of bars that end just beyond it: a frame that moves only their far tips asks for nothing, rightly.
TEST(CurveDamage, BarsReachingFarBeyondTheGraphLeaveThePixelsOfAFullRedraw) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Frame {
    const char* name;
    std::function<double(double)> f;
  };
  const Frame frames[] = {
      {"below the base", [](double) { return -0.5; }},
      {"-inf", [inf](double) { return -inf; }},
      {"far below", [](double) { return -80.0; }},
      {"below the base again", [](double) { return -0.5; }},
      {"above the top", [](double) { return 2.0; }},
      {"far above", [](double) { return 50.0; }},
      {"+inf", [inf](double) { return inf; }},
      {"far both ways", [inf](double x) { return x < 0.5 ? -inf : 80.0; }},
      {"above the top again", [](double) { return 2.0; }},
  };
  for (const auto& [antiAlias, translucent] :
       {std::pair(false, false), std::pair(true, false), std::pair(true, true)}) {
    SCOPED_TRACE(testing::Message() << "anti-aliased " << antiAlias << ", translucent " << translucent);
    CGraph g(antiAlias, translucent);
    for (const Frame& frame : frames) {
      SCOPED_TRACE(frame.name);
      g.spectrum.curve.SetValue(LambdaCurve(frame.f));
      g.PaintDamage();
      EXPECT_EQ(g.Differences(), 0);
    }
  }
}

// A frame is asked of the curve once, in one call, for its change and its paint together and for the bars and the
// line that show it; a paint with no new frame asks nothing.
TEST(CurveDamage, AFrameIsAskedOfTheCurveOnceForAllItsDrawers) {
  for (const bool antiAlias : {false, true}) {
    SCOPED_TRACE(antiAlias);
    CGraph g(antiAlias);
    const long calls = LambdaCurve::calls;
    const long batches = LambdaCurve::batches;
    g.spectrum.curve.SetValue(LambdaCurve([](double x) { return Level(x, 0.5, 0.9); }));
    EXPECT_GT(g.PaintDamage(), 0);
    EXPECT_EQ(g.Differences(), 0);
    // A position per pixel column, shared by the bars and the line.
    EXPECT_EQ(LambdaCurve::batches - batches, 1);
    EXPECT_EQ(LambdaCurve::calls - calls, kGraph.width);
    g.Paint(C2DRectangle(0, 0, kWidth, kHeight));
    EXPECT_EQ(LambdaCurve::calls - calls, kGraph.width);
  }
}

// A line drawn again as it was is written from the pixels it wrote before; whatever changes since (the curve, its
// axes, the colour, the place on the screen) shows as a drawer that never drew before draws it.
TEST(CurveDamage, ALineDrawnAgainShowsWhatAFreshDrawerDraws) {
  for (const bool antiAlias : {false, true}) {
    SCOPED_TRACE(antiAlias);
    CurveOf response(RealAxis(0, 1, 0), RealAxis(0, 1, 0), [](double x) { return 0.2 + 0.6 * x * x; });
    CGUICurveViewer kept(response.curve);
    kept.GetDrawer().SetAntiAlias(antiAlias);
    kept.GetDrawer().SetSize({200, 80});
    kept.GetDrawer().SetColor({140, 230, 240});
    Orvel::Core::C2DVector shift(5, 7);
    // The drawer's pixels on a striped background within the clip, and a fresh drawer's of the same state.
    auto draw = [&](Graphics::I2DGraphics& drawer, const C2DRectangle& clip) {
      auto screen = std::make_unique<Graphics::CDIBBitmap>(C2DSize(220, 100), 32);
      std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(screen->CreateSurface());
      for (int y = 0; y < 100; y += 3) {
        surface->SetFillColor({static_cast<std::uint8_t>(y * 2), 40, 90});
        surface->FillRectangle({0, y, 220, 2});
      }
      surface->ClipToRect(clip);
      surface->Translate(shift);
      drawer.Draw(*surface, nullptr);
      return screen;
    };
    auto differences = [&](const C2DRectangle& clip) {
      CGUICurveViewer fresh(response.curve);
      fresh.GetDrawer().SetAntiAlias(antiAlias);
      fresh.GetDrawer().SetSize(kept.GetDrawer().GetSize());
      fresh.GetDrawer().SetSampleRate(kept.GetDrawer().GetSampleRate());
      fresh.GetDrawer().SetColor(kept.GetDrawer().GetColor());
      fresh.GetViewer().GetXConfig().SetZoom(kept.GetViewer().GetXConfig().GetZoom());
      const auto a = draw(kept.GetDrawer(), clip);
      const auto b = draw(fresh.GetDrawer(), clip);
      int count = 0;
      for (int i = 0; i < 220 * 100; ++i) count += std::memcmp(a->GetBits() + 4 * i, b->GetBits() + 4 * i, 4) != 0;
      return count;
    };
    const C2DRectangle whole(0, 0, 220, 100);
    const C2DRectangle band(0, 30, 220, 20);
    struct Step {
      const char* name;
      std::function<void()> change;
    };
    const Step steps[] = {
        {"as it was", [] {}},
        {"a new curve", [&] { response.curve.SetValue(LambdaCurve([](double x) { return 0.7 - 0.5 * x; })); }},
        {"zoomed", [&] { kept.GetViewer().GetXConfig().SetZoom(1.5); }},
        {"another colour",
         [&] {
           kept.GetDrawer().SetColor({250, 120, 20});
         }},
        {"moved on the screen", [&] { shift = Orvel::Core::C2DVector(9, 2); }},
        {"resized",
         [&] {
           kept.GetDrawer().SetSize({170, 60});
         }},
        {"sampled twice a pixel", [&] { kept.GetDrawer().SetSampleRate(2.0f); }},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      step.change();
      // The first draw of a change, the second (which keeps its pixels), then from what was kept, in a band.
      for (const C2DRectangle& clip : {whole, whole, band, whole}) EXPECT_EQ(differences(clip), 0);
    }
  }
}

}  // namespace
}  // namespace OrvelTest
