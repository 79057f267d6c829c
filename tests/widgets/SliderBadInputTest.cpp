// What broken skins and broken parameters give the slider, the meters and the text control: frame counts below
// 1, margins longer than the track, extreme centres, a 1 × 1 track, values that are not finite, and a track image
// the loader refuses. Each must keep drawing and taking input with bounded sizes and no undefined arithmetic.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/loading/ImageLoading.h"
#include "graphics/region/CSimple2DRegion.h"
#include "tests/support/GestureProbe.h"
#include "tests/support/NonFinite.h"
#include "tests/widgets/SliderSupport.h"
#include "widgets/CGUIImageParamLinearMeter.h"
#include "widgets/CGUIImageParamMeter.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CSkinLinearParamSlider.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Orvel::DataModel::GUIWidgets::CGUIImageParamMeter;
using Orvel::DataModel::GUIWidgets::CGUIParamTextControl;
using Orvel::DataModel::GUIWidgets::ComputeLinearMeterSize;
using Orvel::DataModel::GUIWidgets::CSkinLinearParamSlider;

// Presses, drags and releases across and beyond the widget, and wheel notches.
void Prod(Orvel::GUI::CLightWidget& widget) {
  // One message object serves the whole round, so fields set earlier carry over: after the first
  // wheel notch, wheelDelta stays 1 in the presses and drags that follow. What the widget does
  // with each message is left to the caller to check.
  KnobSupport::CLightDriver driver(widget);
  Orvel::GUI::CInputMessage message;
  message.clickCount = 1;
  // The last x is INT_MAX / 2, large enough to strain the widget's own sums while the halving and
  // adding below still fit an int: 1073741823 / 2 + 7 is 536870918.
  for (const C2DPoint at : {C2DPoint(0, 0), C2DPoint(3, 3), C2DPoint(-50, 900), C2DPoint(INT_MAX / 2, -5)}) {
    message.position = at;
    message.kind = Orvel::GUI::EInputKind::kLeftDown;
    driver.Send(message);
    message.kind = Orvel::GUI::EInputKind::kDrag;
    // The drag point comes from the press point: (3, 3) drags to (8, -6) and (-50, 900) to (-18,
    // 443), so each drag really moves and some leave the widget. The release happens at the same
    // place as the drag.
    message.position = C2DPoint(at.x / 2 + 7, at.y / 2 - 7);
    driver.Send(message);
    message.kind = Orvel::GUI::EInputKind::kLeftUp;
    driver.Send(message);
    // The wheel turns after the release, when no button is down, so any gesture it opens has to be
    // closed by itself for the callers' begun and ended counts to match.
    message.kind = Orvel::GUI::EInputKind::kWheel;
    message.wheelDelta = 1;
    driver.Send(message);
  }
}

// Draws twice, once with no clip region and once through a small one, because the two ways limit
// the painted area differently. No pixel is read back: the calls only have to finish. The bitmap
// is declared before its surface, so the surface is destroyed first.
void DrawOnce(Orvel::Graphics::I2DGraphics& graphics) {
  Orvel::Graphics::CDIBBitmap bitmap(C2DSize(64, 64), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  graphics.Draw(*surface, nullptr);
  const Orvel::Graphics::CSimple2DRegion region(C2DRectangle(2, 2, 30, 30));
  graphics.Draw(*surface, &region);
}

// The count divides the strip's height into frames, so 0 would divide by zero and a negative count
// would give a negative frame height. INT_MIN is included because negating it overflows an int.
TEST(SliderBadInput, ImagesCountsBelowOneActAsOne) {
  for (int count : {0, -3, INT_MIN}) {
    SCOPED_TRACE(count);
    auto param = MakeParam(0, 1, 0.7, "Level", "");
    CHostedTree tree;
    auto* meter = new CGUIImageParamMeter(*param);
    tree.root->AddChild(meter, 1);
    auto strip = KnobSupport::MakeStrip(1, 3, 8);
    // The count is set before the picture and before UpdateSize, so the size is worked out with
    // the bad count already in place.
    meter->GetMeterGraphics().SetImagesCount(count);
    meter->GetMeterGraphics().SetImage(1, strip.get(), nullptr);
    meter->GetMeterGraphics().UpdateSize();
    // The getter has to report the count in use, 1, and not the number passed in. At 0.7 a single
    // frame leaves only index 0 to show.
    EXPECT_EQ(meter->GetMeterGraphics().GetImagesCount(), 1);
    EXPECT_EQ(meter->GetMeterGraphics().GetFilmStrip().GetFrame(), 0);
    EXPECT_EQ(meter->GetSize(), C2DSize(8, 24)) << "one frame: the whole strip";
    DrawOnce(*meter->GetGraphics());
  }
}

// One row of the layout test. A centre of -1 stands for the middle of the picture, so -5 and
// INT_MAX are the values that are really out of range. The margins count along the track, from its
// minimum end (before) and its maximum end (after).
struct CLayoutCase {
  const char* name;
  bool horizontal;
  C2DSize track;
  C2DSize thumb;
  int before;
  int after;
  C2DPoint trackCenter;
  C2DPoint thumbCenter;
};

// Checks bounds instead of exact places: sizes and pixel range not negative, values between 0 and
// 1, gestures closed. The exact layout of sensible input is checked in the LinearSliderGeometry
// test.
TEST(SliderBadInput, ExtremeMarginsCentresAndTracksStayBounded) {
  const CLayoutCase rows[] = {
      {"margins longer than the track", true, {100, 10}, {11, 11}, 80, 80, {-1, -1}, {-1, -1}},
      {"vertical margins longer than the track", false, {10, 100}, {11, 11}, 300, 2, {-1, -1}, {-1, -1}},
      {"centres -5", true, {100, 10}, {11, 11}, 0, 0, {-5, -5}, {-5, -5}},
      {"centres 2^31-1", true, {100, 10}, {11, 11}, 0, 0, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}},
      {"vertical centres 2^31-1", false, {10, 100}, {11, 11}, 0, 0, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}},
      {"margins at the int limits", true, {100, 10}, {11, 11}, INT_MIN, INT_MAX, {-1, -1}, {-1, -1}},
      {"a 1 x 1 track", true, {1, 1}, {11, 11}, 0, 0, {-1, -1}, {-1, -1}},
      {"a 1 x 1 track without a thumb", false, {1, 1}, {}, 0, 0, {-1, -1}, {-1, -1}},
  };
  for (const CLayoutCase& row : rows) {
    SCOPED_TRACE(row.name);
    // The parameter is declared before the tree because locals are destroyed in reverse order: the
    // tree goes first, and the parameter its slider refers to is still there.
    auto param = MakeParam(0, 1, 0.5, "Level", "");
    CHostedTree tree;
    auto* slider = new CSkinLinearParamSlider(*param);
    tree.root->AddChild(slider, 1);
    slider->SetHorizontal(row.horizontal);
    auto& graphics = slider->GetSliderGraphics();
    // Orientation, margins and centres go in before the pictures, since building CSliderImages
    // also sizes the slider, and that sizing is what the extreme numbers are meant to reach.
    graphics.GetTrack().SetMarginBefore(row.before);
    graphics.GetTrack().SetMarginAfter(row.after);
    graphics.SetTrackCenter(row.trackCenter);
    graphics.SetThumbCenter(row.thumbCenter);
    SliderSupport::CSliderImages images(graphics, 4, row.track, row.thumb);
    const C2DSize full = ComputeLinearMeterSize(graphics);
    EXPECT_GE(full.width, 0);
    EXPECT_GE(full.height, 0);
    // With margins of 80 and 80 on a track of 100 a plain subtraction gives -60, and INT_MIN with
    // INT_MAX can overflow. The range must end at 0 or more, or drags would run backwards.
    EXPECT_GE(slider->GetMouseControl().GetPixelRange(), 0);
    // The probe is attached before any input so that it records every value and gesture Prod
    // causes.
    CGestureProbe probe(*param);
    Prod(*slider);
    for (double value : probe.values) {
      EXPECT_GE(value, 0.0);
      EXPECT_LE(value, 1.0);
    }
    // Only the balance is checked, not a number of gestures: a begin without its end would leave
    // the parameter held as if still being edited.
    EXPECT_EQ(probe.begun, probe.ended);
    for (double value : {0.0, 1.0}) {
      param->SetValue(value);
      // The results of HitTest and IsTransparent are dropped on purpose. They run the layout
      // arithmetic with the thumb at each end, and any answer will do.
      graphics.HitTest(C2DPoint(5, 5));
      graphics.IsTransparent();
      DrawOnce(graphics);
    }
    // A layout can also hand over a bad size. The track's size is worked back from the widget's,
    // so a width of -10 must not reach the track as a negative number.
    slider->SetSize(C2DSize(-10, INT_MAX));
    EXPECT_GE(graphics.GetTrack().GetSize().width, 0);
    EXPECT_GE(graphics.GetTrack().GetSize().height, 0);
    DrawOnce(graphics);
  }
}

TEST(SliderBadInput, ValuesThatAreNotFiniteDrawAtZeroOrTheNearestEnd) {
  // The parameter runs from 0 to 1, so the expected position equals the end the value lands on:
  // plus infinity at 1, minus infinity at 0, and NaN, which has no nearest end, at 0.
  const struct {
    double value;
    float shown;
  } rows[] = {{kNaN, 0.0f}, {kInf, 1.0f}, {-kInf, 0.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    // Built in every pass but bound only in the NaN row. The infinities go through SetValue of an
    // ordinary parameter instead.
    CNaNParam nanParam;
    nanParam.GetInfo().SetMax(1);
    auto param = MakeParam(0, 1, 0.5, "Level", "");
    Orvel::DataModel::Objects::CCaptureParam* bound = param.get();
    // NaN compares unequal even to itself, so the row has to be recognised with isnan.
    if (std::isnan(row.value)) {
      bound = &nanParam;
    } else {
      param->SetValue(row.value);
    }
    CHostedTree tree;
    auto* meter = new CGUIImageParamLinearMeter(*bound);
    tree.root->AddChild(meter, 1);
    meter->GetMeterGraphics().GetTrack().SetHorizontal(true);
    SliderSupport::CSliderImages images(meter->GetMeterGraphics(), 2, {40, 6}, {5, 9});
    meter->GetParamViewer().SetStepsCount(-1);
    // An exact comparison is fine here, since 0 and 1 have exact float values.
    EXPECT_EQ(meter->GetMeterGraphics().GetTrack().GetPosition(), row.shown);
    const C2DRectangle thumb = meter->GetMeterGraphics().GetThumbRect();
    // The thumb's centre travels from pixel 0 to pixel 39 of the 40-pixel track. The track starts
    // 2 pixels in, half the 5-pixel thumb, and that cancels the thumb's own centre, leaving its
    // left edge at 0 or 39.
    EXPECT_EQ(thumb.x, row.shown == 0.0f ? 0 : 39);
    DrawOnce(*meter->GetGraphics());

    auto* film = new CGUIImageParamMeter(*bound);
    tree.root->AddChild(film, 1);
    // No picture is set on this meter: the frame index has to follow the parameter without one.
    // Nine frames make 8 the last index.
    film->GetMeterGraphics().SetImagesCount(9);
    film->GetParamViewer().SetStepsCount(-1);
    EXPECT_EQ(film->GetMeterGraphics().GetFilmStrip().GetFrame(), row.shown == 0.0f ? 0 : 8);

    auto* text = new CGUIParamTextControl(*bound, true);
    tree.root->AddChild(text, 1);
    CGestureProbe probe(*bound);
    Prod(*text);
    EXPECT_EQ(probe.begun, probe.ended);
    DrawOnce(*text->GetGraphics());
  }
}

// The standard CRC of PNG chunks.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    // When the low bit is set, 0u - 1u wraps to all ones and lets the polynomial through;
    // otherwise the mask is 0 and only the shift remains. The operands must stay unsigned for that
    // wrap to be defined.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its numbers with the high byte first, whatever the machine's own order: 50000 becomes
// 00 00 C3 50.
void PutBig(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG that claims a 50,000 × 8 picture: its header alone, well formed.
std::string WriteWideTrackPng() {
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length counts the chunk's data alone: 4 bytes of width, 4 of height and the 5 that follow
  // make 13.
  PutBig(bytes, 13);
  // Marks where the chunk's type starts, because the checksum covers type and data but not the
  // length before them.
  const std::size_t type = bytes.size();
  bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
  PutBig(bytes, 50000);
  PutBig(bytes, 8);
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
  std::vector<std::uint8_t> chunk(bytes.begin() + static_cast<std::ptrdiff_t>(type), bytes.end());
  PutBig(bytes, Crc32(chunk, 0));
  // The closing chunk has no data, so its length is 0 and its checksum is the same in every PNG,
  // which allows it to be written out as constants.
  PutBig(bytes, 0);
  bytes.insert(bytes.end(), {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
  // The process number keeps test programs running at the same time from overwriting each other's
  // file.
  std::string path = testing::TempDir() + "wide-track-" + std::to_string(::getpid()) + ".png";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // An empty path tells the caller that the file could not be created; the test stops on it before
  // loading anything.
  if (file == nullptr) return {};
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

TEST(SliderBadInput, ATrackImageTheLoaderRefusesLeavesAnEmptyLook) {
  const std::string path = WriteWideTrackPng();
  ASSERT_FALSE(path.empty());
  bool alpha = true;
  Orvel::Graphics::PlatformImage* loaded = Orvel::Graphics::LoadImageFile(path.c_str(), alpha);
  // Removed before the first expectation, so the file doesn't stay behind when a check fails.
  std::remove(path.c_str());
  EXPECT_EQ(loaded, nullptr) << "the loader refuses a side above its limit";
  // The check above doesn't end the test when it fails, so a picture that was loaded after all
  // still has to be released.
  if (loaded != nullptr) Orvel::Graphics::ReleasePlatformImage(loaded);

  auto param = MakeParam(0, 1, 0.5, "Level", "");
  CHostedTree tree;
  auto* slider = new CSkinLinearParamSlider(*param);
  tree.root->AddChild(slider, 1);
  slider->SetHorizontal(true);
  auto& graphics = slider->GetSliderGraphics();
  // Without the picture the entries stay empty: nothing to size, paint or hit.
  SliderSupport::UpdateSize(graphics);
  EXPECT_EQ(slider->GetSize(), C2DSize(0, 0));
  EXPECT_TRUE(graphics.IsTransparent());
  EXPECT_FALSE(graphics.HitTest(C2DPoint(0, 0)));
  // A widget of size 0 × 0 can still be sent messages and asked to draw, and both must get through
  // with no track to divide by.
  Prod(*slider);
  DrawOnce(graphics);
}

}  // namespace
}  // namespace OrvelTest
