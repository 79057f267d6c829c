// The sliders, meters and text controls drawn for the eye, written as "slider-widgets.png" beside the test
// program (twice the size): horizontal and vertical sliders with 8-pixel margins at 0, 0.5 and 1, a linear meter
// at 0.25, a 13-frame LED meter and "-12.5 dB" in a text control's normal, hover and disabled colours. The checks
// read back what the eye should see: the thumb centred on the fill's edge, the fill stopping at the margins, no
// thumb cut at either end, the text whole inside its control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/widgets/SliderSupport.h"
#include "tools/common/BitmapPng.h"
#include "widgets/CGUIImageParamLinearMeter.h"
#include "widgets/CGUIImageParamMeter.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CSkinLinearParamSlider.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Orvel::DataModel::GUIWidgets::CGUIImageParamMeter;
using Orvel::DataModel::GUIWidgets::CGUIParamTextControl;
using Orvel::DataModel::GUIWidgets::CLinearMeterGraphicsBase;
using Orvel::DataModel::GUIWidgets::CSkinLinearParamSlider;
using Orvel::Graphics::CRGBColor;
using SliderSupport::Painted;

constexpr CRGBColor kPanel{34, 36, 42};
constexpr CRGBColor kGroove{20, 22, 27};
constexpr CRGBColor kRim{78, 82, 96};
constexpr CRGBColor kFill{236, 140, 40};
constexpr CRGBColor kThumbFace{206, 210, 220};
constexpr CRGBColor kThumbEdge{44, 46, 54};
constexpr CRGBColor kIndex{200, 40, 30};
constexpr CRGBColor kTextNormal{220, 224, 232};
constexpr CRGBColor kTextHover{255, 196, 64};
constexpr CRGBColor kTextDisabled{104, 108, 118};

constexpr int kTrackLength = 160;
constexpr int kTrackWidth = 14;
constexpr int kMargin = 8;

// A pill-shaped groove along the track (u along, v across), its inside dark or filled.
std::unique_ptr<Orvel::Graphics::ISharedImage> Groove(bool horizontal, bool filled) {
  const int w = horizontal ? kTrackLength : kTrackWidth;
  const int h = horizontal ? kTrackWidth : kTrackLength;
  return Painted(w, h, [=](int x, int y, CRGBColor& c) {
    const int u = horizontal ? x : kTrackLength - 1 - y;
    const int v = horizontal ? y : x;
    // The groove is 8 pixels thick, its ends rounded inside the margins.
    const double du = u < 6 ? 6 - u : (u > kTrackLength - 7 ? u - (kTrackLength - 7) : 0);
    const double dv = std::abs(v - 6.5) - 0.5;
    const double d = std::sqrt(du * du + std::max(0.0, dv) * std::max(0.0, dv));
    if (d > 4.0) return false;
    c = d > 3.0 ? kRim : (filled ? kFill : kGroove);
    if (filled && d <= 3.0 && v == 5) c = {250, 190, 110};  // a highlight along the fill
    return true;
  });
}

// A rounded thumb 15 across the track and 24 along the other axis, with a red index line at its centre.
std::unique_ptr<Orvel::Graphics::ISharedImage> Thumb(bool horizontal) {
  const int w = horizontal ? 15 : 24;
  const int h = horizontal ? 24 : 15;
  return Painted(w, h, [=](int x, int y, CRGBColor& c) {
    const int u = horizontal ? x : y;  // across the index line
    const int v = horizontal ? y : x;
    const int cornerU = std::min(u, 14 - u);
    const int cornerV = std::min(v, 23 - v);
    if (cornerU + cornerV < 3) return false;
    c = (cornerU == 0 || cornerV == 0 || cornerU + cornerV == 3) ? kThumbEdge : kThumbFace;
    if (u == 7 && cornerV >= 4) c = kIndex;
    return true;
  });
}

struct CPictureImages {
  std::vector<std::unique_ptr<Orvel::Graphics::ISharedImage>> kept;
  const Orvel::Graphics::ISharedImage* Keep(std::unique_ptr<Orvel::Graphics::ISharedImage> image) {
    kept.push_back(std::move(image));
    return kept.back().get();
  }
  // The same look in every state of a linear drawer, then its size update.
  void Dress(CLinearMeterGraphicsBase& graphics, int states, bool horizontal) {
    const auto* empty = Keep(Groove(horizontal, false));
    const auto* filled = Keep(Groove(horizontal, true));
    const auto* thumb = Keep(Thumb(horizontal));
    for (int state = 0; state < states; ++state) {
      graphics.GetTrack().GetFirstCatalog().SetAlphaImage(state, empty, nullptr, 255);
      graphics.GetTrack().GetSecondCatalog().SetAlphaImage(state, filled, nullptr, 255);
      graphics.GetThumb().GetCatalog().SetAlphaImage(state, thumb, nullptr, 255);
    }
    SliderSupport::UpdateSize(graphics);
  }
};

// 13 frames of a 12-segment LED bar, frame k lighting k segments (green, then amber, then red).
std::unique_ptr<Orvel::Graphics::ISharedImage> LedStrip() {
  constexpr int kFrameWidth = 120;
  constexpr int kFrameHeight = 12;
  return Painted(kFrameWidth, kFrameHeight * 13, [](int x, int y, CRGBColor& c) {
    const int frame = y / kFrameHeight;
    const int row = y % kFrameHeight;
    const int segment = x / 10;
    if (row < 2 || row > 9 || x % 10 > 7) {
      c = kPanel;
      return true;
    }
    const CRGBColor lit =
        segment < 8 ? CRGBColor{70, 220, 90} : (segment < 10 ? CRGBColor{240, 200, 40} : CRGBColor{240, 60, 50});
    c = segment < frame ? lit
                        : CRGBColor{static_cast<std::uint8_t>(lit.red / 5), static_cast<std::uint8_t>(lit.green / 5),
                                    static_cast<std::uint8_t>(lit.blue / 5)};
    return true;
  });
}

CRGBColor PixelAt(const Orvel::Graphics::IRGBPixelAccess& pixels, int x, int y) {
  const std::uint32_t p = pixels.GetPixel({x, y});
  return {static_cast<std::uint8_t>(p & 0xFF), static_cast<std::uint8_t>((p >> 8) & 0xFF),
          static_cast<std::uint8_t>((p >> 16) & 0xFF)};
}

TEST(SliderPictures, WritesSlidersMetersAndTextControls) {
  constexpr int kWidth = 420;
  constexpr int kHeight = 210;
  CPictureImages images;
  std::vector<std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam>> params;
  auto tree = std::make_unique<CHostedTree>(C2DSize(kWidth, kHeight));
  tree->root->AddChild(new CTestWidget("panel", C2DRectangle(0, 0, kWidth, kHeight), nullptr, kPanel), 1);

  const double positions[] = {0.0, 0.5, 1.0};
  std::vector<CSkinLinearParamSlider*> horizontal, vertical;
  for (int i = 0; i < 3; ++i) {
    for (bool across : {true, false}) {
      params.push_back(MakeParam(0, 1, positions[i], "Level", ""));
      auto* slider = new CSkinLinearParamSlider(*params.back());
      slider->GetParamControl().SetStepsCount(-1);
      slider->SetHorizontal(across);
      slider->GetSliderGraphics().GetTrack().SetMarginBefore(kMargin);
      slider->GetSliderGraphics().GetTrack().SetMarginAfter(kMargin);
      images.Dress(slider->GetSliderGraphics(), 4, across);
      slider->SetPosition(across ? C2DPoint(16, 16 + 32 * i) : C2DPoint(200 + 34 * i, 16));
      tree->root->AddChild(slider, 1);
      (across ? horizontal : vertical).push_back(slider);
    }
  }

  params.push_back(MakeParam(0, 1, 0.25, "Level", ""));
  auto* meter = new CGUIImageParamLinearMeter(*params.back());
  meter->GetParamViewer().SetStepsCount(-1);
  meter->GetMeterGraphics().GetTrack().SetHorizontal(true);
  meter->GetMeterGraphics().GetTrack().SetMarginBefore(kMargin);
  meter->GetMeterGraphics().GetTrack().SetMarginAfter(kMargin);
  images.Dress(meter->GetMeterGraphics(), 2, true);
  meter->SetPosition(C2DPoint(16, 120));
  tree->root->AddChild(meter, 1);

  params.push_back(MakeParam(0, 1, 0.6, "Level", ""));
  auto* leds = new CGUIImageParamMeter(*params.back());
  leds->GetMeterGraphics().SetImagesCount(13);
  leds->GetParamViewer().SetStepsCount(-1);
  leds->GetMeterGraphics().SetImage(1, images.Keep(LedStrip()), nullptr);
  leds->GetMeterGraphics().UpdateSize();
  leds->SetPosition(C2DPoint(16, 160));
  tree->root->AddChild(leds, 1);

  params.push_back(MakeParam(-24, 24, -12.5));
  std::vector<CGUIParamTextControl*> texts;
  for (int i = 0; i < 3; ++i) {
    auto* text = new CGUIParamTextControl(*params.back(), true);
    auto& graphics = text->GetTextGraphics();
    for (int state = 0; state < 5; ++state) graphics.SetStateTextColor(state, kTextNormal);
    graphics.SetStateTextColor(0, kTextDisabled);
    graphics.SetStateTextColor(3, kTextHover);
    text->SetPosition(C2DPoint(320, 24 + 30 * i));
    tree->root->AddChild(text, 1);
    texts.push_back(text);
  }
  texts[1]->GetLightMouseTarget()->OnMouseEnter(CFakeMouseEvent(C2DPoint(1, 1)));
  texts[2]->Enable(false);
  texts[1]->SetFocus(false);

  Orvel::Graphics::CDIBBitmap bitmap({kWidth, kHeight}, 32);
  {
    std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
    tree->root->GetRecursiveGraphics()->Draw(*surface, nullptr);
  }
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  ASSERT_NE(pixels, nullptr);
  constexpr int kScale = 2;
  Orvel::Graphics::CDIBBitmap picture({kWidth * kScale, kHeight * kScale}, 32);
  {
    std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> out(picture.CreatePixelAccess());
    ASSERT_NE(out, nullptr);
    for (int y = 0; y < kHeight * kScale; ++y) {
      for (int x = 0; x < kWidth * kScale; ++x) out->SetPixel({x, y}, PixelAt(*pixels, x / kScale, y / kScale));
    }
  }
  ASSERT_TRUE(Orvel::Tools::WriteBitmapPng(picture, "slider-widgets.png", "widgets_slider_tests"));

  // The groove's middle row of the horizontal slider at 0.5: filled up to the thumb, the thumb's index line on the
  // fill's edge (the first pixel past it), dark after the thumb, the margin after never filled.
  CSkinLinearParamSlider& half = *horizontal[1];
  const C2DPoint at = half.GetPosition();
  const C2DRectangle thumb = half.GetSliderGraphics().GetThumbRect();
  const int grooveY = at.y + half.GetSliderGraphics().GetTrackOrigin().y + 7;
  const int edge = at.x + kMargin + 72;  // trunc(144 × 0.5 + 0.5) pixels filled after the margin
  EXPECT_EQ(at.x + thumb.x + 7, edge) << "the index line sits on the first pixel past the fill";
  EXPECT_EQ(PixelAt(*pixels, edge, at.y + thumb.y + 10), kIndex);
  EXPECT_EQ(PixelAt(*pixels, at.x + thumb.x - 1, grooveY), kFill);
  EXPECT_EQ(PixelAt(*pixels, at.x + thumb.x + thumb.width, grooveY), kGroove);
  EXPECT_EQ(PixelAt(*pixels, at.x + kTrackLength - 5, grooveY), kGroove) << "the margin after stays empty";
  EXPECT_EQ(PixelAt(*pixels, horizontal[0]->GetPosition().x + 30, horizontal[0]->GetPosition().y + grooveY - at.y),
            kGroove);
  EXPECT_EQ(PixelAt(*pixels, horizontal[2]->GetPosition().x + 5, horizontal[2]->GetPosition().y + grooveY - at.y),
            kFill)
      << "the margin before is filled";

  // No thumb leaves its slider at either end.
  for (auto* slider : {horizontal[0], horizontal[2], vertical[0], vertical[2]}) {
    const C2DRectangle rect = slider->GetSliderGraphics().GetThumbRect();
    const C2DSize size = slider->GetSize();
    EXPECT_GE(rect.x, 0);
    EXPECT_GE(rect.y, 0);
    EXPECT_LE(rect.x + rect.width, size.width);
    EXPECT_LE(rect.y + rect.height, size.height);
  }
  // The vertical slider at 1: its index line at the top margin, the filled groove just below the thumb.
  const C2DPoint top = vertical[2]->GetPosition();
  const C2DRectangle topThumb = vertical[2]->GetSliderGraphics().GetThumbRect();
  EXPECT_EQ(topThumb.y + 7, kMargin);
  EXPECT_EQ(PixelAt(*pixels, top.x + vertical[2]->GetSliderGraphics().GetTrackOrigin().x + 7,
                    top.y + topThumb.y + topThumb.height + 2),
            kFill);

  // Every text whole inside its control, in its state's colour.
  const CRGBColor colours[] = {kTextNormal, kTextHover, kTextDisabled};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i]->GetTextDrawer().GetTextColor(), colours[i]);
    const C2DPoint origin = texts[i]->GetPosition();
    const C2DSize size = texts[i]->GetSize();
    EXPECT_GE(size.width, 40);
    int inked = 0;
    for (int y = origin.y; y < origin.y + size.height; ++y) {
      for (int x = origin.x; x < origin.x + size.width; ++x) inked += PixelAt(*pixels, x, y) == colours[i] ? 1 : 0;
    }
    EXPECT_GT(inked, 10);
    // Nothing of the text outside the control's rectangle (a column each side).
    for (int y = origin.y; y < origin.y + size.height; ++y) {
      EXPECT_EQ(PixelAt(*pixels, origin.x - 1, y), kPanel);
      EXPECT_EQ(PixelAt(*pixels, origin.x + size.width, y), kPanel);
    }
  }
}

}  // namespace
}  // namespace OrvelTest
