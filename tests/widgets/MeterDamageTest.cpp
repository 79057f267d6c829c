// A level meter that moves asks for the pixels that changed only: painting its damage, rectangle by rectangle,
// over what the screen kept gives the pixels of a full redraw, and a move by a few pixels asks for a few rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/CSimple2DRegion.h"
#include "gui/light/CLightTreeHost.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/widgets/ParamWidgetsSupport.h"
#include "tests/widgets/SliderSupport.h"
#include "widgets/CGUIImageParamLinearMeter.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using SliderSupport::CRGBColor;

constexpr int kWidth = 60;
constexpr int kHeight = 140;

// Track images whose every pixel differs from its neighbours', so that a row or column left from another
// position shows.
std::unique_ptr<Orvel::Graphics::ISharedImage> Striped(C2DSize size, int red) {
  return SliderSupport::Painted(size.width, size.height, [red](int x, int y, CRGBColor& c) {
    c = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(7 * y % 256), static_cast<std::uint8_t>(40 * x)};
    return true;
  });
}

// A panel and a meter with margins, with or without a thumb (whose own damage would hide the fill's edge), with or
// without pictures of its track (a held peak's meter shows its thumb only); the screen keeps what was painted, as a
// window's back buffer does.
struct CMeterScreen {
  CMeterScreen(bool horizontal, C2DSize track, bool withThumb, bool withTrack = true)
      : param(MakeParam(0, 1, 0.3, "Level", "")),
        root(new CTestWidget("panel", C2DRectangle(0, 0, kWidth, kHeight), nullptr, {30, 40, 50})),
        tree(&host, root, 1),
        screen(C2DSize(kWidth, kHeight), 32),
        empty(Striped(track, 20)),
        filled(Striped(track, 220)),
        thumb(
            SliderSupport::Solid(horizontal ? 3 : track.width + 2, horizontal ? track.height + 2 : 3, {250, 250, 90})) {
    meter = new CGUIImageParamLinearMeter(*param);
    root->AddChild(meter, 1);
    meter->SetPosition({6, 9});
    meter->GetParamViewer().SetStepsCount(-1);
    auto& graphics = meter->GetMeterGraphics();
    graphics.GetTrack().SetHorizontal(horizontal);
    graphics.GetTrack().SetMarginBefore(3);
    graphics.GetTrack().SetMarginAfter(5);
    // The same look in every widget state.
    for (int state = 0; state < Orvel::DataModel::GUIWidgets::CGUIImageParamLinearMeterGraphics::kImagesCount;
         ++state) {
      if (withTrack) {
        graphics.GetTrack().GetFirstCatalog().SetImage(state, empty.get(), nullptr);
        graphics.GetTrack().GetSecondCatalog().SetImage(state, filled.get(), nullptr);
      }
      if (withThumb) graphics.GetThumb().GetCatalog().SetImage(state, thumb.get(), nullptr);
    }
    SliderSupport::UpdateSize(graphics);
    // A skin gives a thumb-only meter the track's size.
    if (!withTrack) {
      graphics.GetTrack().SetSize(track);
      graphics.SetSize(Orvel::DataModel::GUIWidgets::ComputeLinearMeterSize(graphics));
    }
    meter->SetSize(graphics.GetSize());
    Paint(C2DRectangle(0, 0, kWidth, kHeight));
    host.invalidated.clear();
  }
  void Paint(const C2DRectangle& rect) {
    std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(screen.CreateSurface());
    surface->ClipToRect(rect);
    const Orvel::Graphics::CSimple2DRegion region(rect);
    tree.GetGraphics()->Draw(*surface, &region);
  }
  long PaintDamage() {
    long area = 0;
    for (const C2DRectangle& r : host.invalidated) {
      Paint(r);
      area += static_cast<long>(r.width) * r.height;
    }
    host.invalidated.clear();
    return area;
  }
  int Differences() {
    Orvel::Graphics::CDIBBitmap fresh(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(fresh.CreateSurface());
    tree.GetGraphics()->Draw(*surface, nullptr);
    surface.reset();
    int differences = 0;
    for (int i = 0; i < kWidth * kHeight; ++i)
      differences += std::memcmp(screen.GetBits() + 4 * i, fresh.GetBits() + 4 * i, 4) != 0;
    return differences;
  }

  std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> param;
  CFakeHost host;
  CTestWidget* root;
  Orvel::GUI::CLightTreeHost tree;
  Orvel::Graphics::CDIBBitmap screen;
  std::unique_ptr<Orvel::Graphics::ISharedImage> empty, filled, thumb;
  CGUIImageParamLinearMeter* meter = nullptr;
};

TEST(MeterDamage, EveryMoveLeavesThePixelsOfAFullRedraw) {
  const struct {
    bool horizontal, withThumb, withTrack;
  } meters[] = {{false, false, true}, {true, false, true},  {false, true, true},
                {true, true, true},   {false, true, false}, {true, true, false}};
  for (const auto& [horizontal, withThumb, withTrack] : meters) {
    SCOPED_TRACE(testing::Message() << "horizontal " << horizontal << ", thumb " << withThumb << ", track "
                                    << withTrack);
    CMeterScreen s(horizontal, horizontal ? C2DSize(40, 6) : C2DSize(6, 120), withThumb, withTrack);
    const struct {
      const char* name;
      double value;
      bool reverse;
    } steps[] = {
        {"up a little", 0.33, false}, {"down a little", 0.31, false}, {"the same pixels", 0.3101, false},
        {"down to 0", 0.0, false},    {"up from 0", 0.02, false},     {"up to 1", 1.0, false},
        {"down from 1", 0.97, false}, {"far down", 0.2, false},       {"reversed", 0.2, true},
        {"reversed, up", 0.45, true}, {"back", 0.45, false},          {"below the range", -3.0, false},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.name);
      s.meter->GetParamViewer().SetReverse(step.reverse);
      s.param->SetValue(step.value);
      s.PaintDamage();
      EXPECT_EQ(s.Differences(), 0);
    }
  }
}

TEST(MeterDamage, AMoveOfAFewPixelsAsksForThoseAndTheThumb) {
  CMeterScreen s(false, C2DSize(6, 120), true);
  s.param->SetValue(0.33);
  const long area = s.PaintDamage();
  EXPECT_GT(area, 0);
  // Four rows of the fill and the thumb before and after, not the track's 120.
  EXPECT_LE(area, 6L * 4 + 2L * 8 * 3);
  EXPECT_EQ(s.Differences(), 0);
  s.param->SetValue(0.33);
  EXPECT_EQ(s.PaintDamage(), 0);
  // A move that leaves the fill's edge and the thumb on their pixels (a held peak creeping) asks for nothing.
  s.param->SetValue(0.3301);
  EXPECT_EQ(s.PaintDamage(), 0);
  EXPECT_EQ(s.Differences(), 0);
}

TEST(MeterDamage, AThumbOnlyMeterAsksForItsThumbOnly) {
  CMeterScreen s(false, C2DSize(6, 120), true, false);
  // About one row: the thumb (8 by 3) before and after make one rectangle, and the track, which shows nothing,
  // asks for none of its rows.
  s.param->SetValue(0.31);
  EXPECT_LE(s.PaintDamage(), 8L * 5);
  EXPECT_EQ(s.Differences(), 0);
  // Farther than its length: both places, apart.
  s.param->SetValue(0.5);
  EXPECT_EQ(s.PaintDamage(), 2L * 8 * 3);
  EXPECT_EQ(s.Differences(), 0);
}

}  // namespace
}  // namespace OrvelTest
