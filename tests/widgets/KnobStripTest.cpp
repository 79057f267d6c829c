// The knob's drawer on real bitmaps: a generated strip per state decodes back from the centre pixel to the
// frame and state shown; and input no knob should choke on (frame counts, ranges, positions, values, missing
// strips) leaves it drawing and writing finite values.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "datamodel/controls/CParamControl.h"
#include "graphics/surface/IDrawSurface.h"
#include "tests/support/GestureProbe.h"
#include "tests/support/NonFinite.h"
#include "tests/widgets/KnobSupport.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::Controls::CParamControl;
using Orvel::DataModel::GUIWidgets::CGUIImageParamKnob;
using Orvel::DataModel::GUIWidgets::CParamKnobGraphics;
namespace PushableWidget = Orvel::DataModel::GUIWidgets::PushableWidget;

// A drawn state the test sets directly.
class CStripTestState final : public PushableWidget::IConstStateValue {
 public:
  Orvel::Core::IEventProvider& GetValueChangedEvent() const override { return mEvent; }
  PushableWidget::EStateValue GetValue() const override { return mValue; }
  void Set(int value) {
    // The state is stored before the event goes out, so a listener that calls GetValue sees the
    // new one. The cast has no range check; the test passes 0 to 4.
    mValue = static_cast<PushableWidget::EStateValue>(value);
    mEvent.Notify();
  }

 private:
  PushableWidget::EStateValue mValue = PushableWidget::kStateNormal;
  // Mutable so that the const getter can return a non-const reference to it.
  mutable Orvel::Core::CEventProvider mEvent;
};

struct CDecoded {
  int state;
  int frame;
};

// The centre pixel of the drawer painted alone on a bitmap of its size, read back as (state, frame).
CDecoded DecodeCentre(CParamKnobGraphics& graphics) {
  const C2DSize size = graphics.GetSize();
  Orvel::Graphics::CDIBBitmap bitmap(size, 32);
  {
    // The surface has its own scope, so it is gone before the pixels are read.
    std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
    graphics.Draw(*surface, nullptr);
  }
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  const std::uint32_t pixel = pixels->GetPixel({size.width / 2, size.height / 2});
  const int red = static_cast<int>(pixel & 0xFF);
  const int blue = static_cast<int>((pixel >> 16) & 0xFF);
  // The strips hold 40 + 40 * state in red and the frame in blue: red 160 gives (160 - 40) / 40 =
  // 3. A pixel with red 0 gives -1, which matches no state. One byte of blue limits this to frames
  // 0 to 255.
  return {(red - 40) / 40, blue};
}

TEST(KnobStrip, TheCentrePixelShowsTheNearestFrameOfTheStateStrip) {
  auto param = MakeParam(0, 1, 0, "Drive", "");
  CParamControl control(*param);
  CStripTestState state;
  // The control and the state are declared first, so they outlive the drawer that is given their
  // addresses.
  CParamKnobGraphics graphics(&control, &state);
  KnobSupport::CKnobStrips strips(graphics, 64, 16);
  control.SetStepsCount(-1);  // continuous: the frame formula alone picks the frame
  ASSERT_EQ(graphics.GetSize(), C2DSize(16, 16));
  // The expected frame is the one nearest to position * 63: 0.49 gives 30.87 and so 31, while 0.5
  // gives 31.5, which rounds up to 32.
  const struct {
    double position;
    int frame;
  } rows[] = {{0.0, 0}, {0.49, 31}, {0.5, 32}, {1.0, 63}};
  for (int drawn = 0; drawn < 5; ++drawn) {
    state.Set(drawn);
    for (const auto& row : rows) {
      control.SetPosition(row.position);
      const CDecoded decoded = DecodeCentre(graphics);
      EXPECT_EQ(decoded.state, drawn) << row.position;
      EXPECT_EQ(decoded.frame, row.frame) << "state " << drawn << " at " << row.position;
    }
  }
}

// Every value the knob wrote must be finite and inside the range.
void ExpectFiniteValues(const CGestureProbe& probe) {
  // The bounds are those of a parameter made with the range 0 to 1. An empty list passes, so a
  // knob that writes nothing is accepted.
  for (double value : probe.values) {
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_GE(value, 0.0);
    EXPECT_LE(value, 1.0);
  }
}

// Drags, wheel notches and keys, the way a user hammers at a knob.
void Hammer(CGUIImageParamKnob& knob) {
  KnobSupport::CLightDriver driver(knob);
  // One message is reused, so fields keep their last value: the release is sent from the last drag
  // position, y 900, and the key messages still carry the wheel delta of 120.
  Orvel::GUI::CInputMessage message;
  message.clickCount = 1;
  for (std::uint32_t mods : {0u, Orvel::GUI::ModifierFlag::kShift}) {
    message.modifiers = mods;
    message.kind = Orvel::GUI::EInputKind::kLeftDown;
    message.position = C2DPoint(2, 40);
    driver.Send(message);
    message.kind = Orvel::GUI::EInputKind::kDrag;
    // From the press at y 40 these are 10, 40 and 540 pixels up, then 860 down, so the drag runs
    // past both ends of a 60-pixel range.
    for (int y : {30, 0, -500, 900}) {
      message.position = C2DPoint(2, y);
      driver.Send(message);
    }
    // The press and each key down get their release, which lets callers compare begun with ended
    // gestures afterwards.
    message.kind = Orvel::GUI::EInputKind::kLeftUp;
    driver.Send(message);
    message.kind = Orvel::GUI::EInputKind::kWheel;
    for (int delta : {0, 1, -1, 120}) {
      message.wheelDelta = delta;
      driver.Send(message);
    }
    for (std::uint8_t key : {Orvel::GUI::KeyCodes::kUp, Orvel::GUI::KeyCodes::kPageDown}) {
      message.key = key;
      message.kind = Orvel::GUI::EInputKind::kKeyDown;
      driver.Send(message);
      message.kind = Orvel::GUI::EInputKind::kKeyUp;
      driver.Send(message);
    }
  }
}

TEST(KnobBadInput, FrameCountsRangesAndPositionsCountsNeverCrashOrWriteNonFiniteValues) {
  // Counts below 1 are expected to be taken as 1, while larger ones stand, even 1000000 for a
  // strip of 32 rows.
  const struct {
    int frames;
    int positions;  // 0: as the frames give
    int pixelRange;
    int framesSeen;  // the count the drawer works with
  } rows[] = {
      {0, 0, 60, 1},   {-5, 0, 60, 1}, {1000000, 0, 60, 1000000}, {5, 1, 60, 5}, {5, -1, 0, 5},
      {5, -1, -60, 5}, {2, 0, 0, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.frames << " frames, " << row.positions << " positions, range "
                                    << row.pixelRange);
    auto param = MakeParam(0, 1, 0.5, "Drive", "");
    CHostedTree tree(C2DSize(100, 100));
    auto* knob = new CGUIImageParamKnob(*param);
    tree.root->AddChild(knob, 1);
    // A small strip: four 8-pixel frames, whatever count the skin claims.
    auto strip = KnobSupport::MakeStrip(1, 4, 8);
    knob->GetKnobGraphics().SetImagesCount(row.frames);
    knob->GetKnobGraphics().SetImage(1, strip.get(), nullptr);
    knob->GetKnobGraphics().UpdateSize();
    if (row.positions != 0) knob->GetParamControl().SetStepsCount(row.positions);
    knob->SetPixelRange(row.pixelRange);
    EXPECT_EQ(knob->GetKnobGraphics().GetImagesCount(), row.framesSeen);
    CGestureProbe probe(*param);
    Hammer(*knob);
    ExpectFiniteValues(probe);
    // The upper bound is the count the drawer works with, so the rows with one frame allow index 0
    // alone.
    const int frame = knob->GetKnobGraphics().GetFilmStrip().GetFrame();
    EXPECT_GE(frame, 0);
    EXPECT_LT(frame, row.framesSeen);
    EXPECT_EQ(probe.begun, probe.ended);
    Orvel::Graphics::CDIBBitmap bitmap(C2DSize(16, 16), 32);
    std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
    // No pixel is checked: the draw just has to return after all this input.
    knob->GetGraphics()->Draw(*surface, nullptr);
  }
}

TEST(KnobBadInput, OnePositionTakesNoStepAndAPixelRangeOfZeroNoMove) {
  auto param = MakeParam(0, 1, 0.5, "Drive", "");
  CGUIImageParamKnob knob(*param);
  knob.GetParamControl().SetStepsCount(1);
  // A continuous control steps by 1 divided by the pixel range. With one position, or with a range
  // of 0, the step must be exactly 0; an infinity or NaN would fail the comparison.
  EXPECT_EQ(knob.GetKeyboardControl().GetStep(), 0.0);
  knob.GetParamControl().SetStepsCount(-1);
  knob.SetPixelRange(0);
  EXPECT_EQ(knob.GetKeyboardControl().GetStep(), 0.0);
  knob.SetPixelRange(-60);
  // The sign of the range carries over to the step: 1 / -60.
  EXPECT_DOUBLE_EQ(knob.GetKeyboardControl().GetStep(), -1.0 / 60);
}

// A parameter whose value reads as NaN, as a broken source gives it; it keeps what is written to it.
class CNaNReadingParam final : public Orvel::DataModel::Objects::CCaptureParam {
 public:
  double GetValue() const override { return kNaN; }
  void SetValue(double value) override {
    // Recorded as passed in, before the base class handles it. As GetValue keeps returning NaN,
    // this list is where a written value can be seen.
    written.push_back(value);
    CCaptureParam::SetValue(value);
  }
  std::vector<double> written;
};

TEST(KnobBadInput, NonFiniteValuesShowAFrameInsideTheStripAndNothingNonFiniteIsWritten) {
  for (double value : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(value);
    // Both parameters are declared before the tree, so they are destroyed after the knob that
    // refers to them.
    CNaNReadingParam nanParam;
    auto param = MakeParam(0, 1, 0.5, "Drive", "");
    CHostedTree tree(C2DSize(100, 100));
    Orvel::DataModel::Objects::CCaptureParam* bound = param.get();
    // NaN compares unequal even to itself, hence isnan. It is tested through a parameter that
    // keeps reading as NaN, while the infinities are written to an ordinary one.
    if (std::isnan(value)) {
      bound = &nanParam;
      bound->GetInfo().SetMax(1);
    } else {
      param->SetValue(value);
    }
    auto* knob = new CGUIImageParamKnob(*bound);
    tree.root->AddChild(knob, 1);
    KnobSupport::CKnobStrips strips(knob->GetKnobGraphics(), 9, 8);
    knob->GetParamControl().SetStepsCount(-1);
    // Read before the hammering, so this is the frame shown for the bad start value. Nine frames
    // allow 0 to 8.
    const int frame = knob->GetKnobGraphics().GetFilmStrip().GetFrame();
    EXPECT_GE(frame, 0);
    EXPECT_LE(frame, 8);
    CGestureProbe probe(*bound);
    Hammer(*knob);
    if (std::isnan(value)) {
      // Here the values handed to SetValue are judged, since reading this parameter back gives NaN
      // whatever was written.
      for (double written : nanParam.written) EXPECT_TRUE(std::isfinite(written));
    } else {
      ExpectFiniteValues(probe);
    }
    EXPECT_EQ(probe.begun, probe.ended);
  }
}

TEST(KnobBadInput, AMissingStateStripDrawsNothingAndStillTakesInput) {
  auto param = MakeParam(0, 1, 0.0, "Drive", "");
  CHostedTree tree(C2DSize(100, 100));
  auto* knob = new CGUIImageParamKnob(*param);
  tree.root->AddChild(knob, 1);
  auto strip = KnobSupport::MakeStrip(1, 5, 8);
  knob->GetKnobGraphics().SetImagesCount(5);
  knob->GetKnobGraphics().SetImage(1, strip.get(), nullptr);  // normal only: no pushed strip
  knob->GetKnobGraphics().SetImage(7, strip.get(), nullptr);  // beyond the states: ignored
  knob->GetKnobGraphics().UpdateSize();
  EXPECT_EQ(knob->GetSize(), C2DSize(8, 8));
  KnobSupport::CLightDriver driver(*knob);
  Orvel::GUI::CInputMessage message;
  message.clickCount = 1;
  message.kind = Orvel::GUI::EInputKind::kLeftDown;
  message.position = C2DPoint(2, 40);
  driver.Send(message);
  EXPECT_EQ(knob->GetPushableState().GetValue(), PushableWidget::kStatePushed);
  EXPECT_TRUE(knob->GetGraphics()->IsTransparent()) << "the pushed strip is missing";
  Orvel::Graphics::CDIBBitmap bitmap(C2DSize(8, 8), 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  knob->GetGraphics()->Draw(*surface, nullptr);
  message.kind = Orvel::GUI::EInputKind::kDrag;
  message.position = C2DPoint(2, 10);
  driver.Send(message);
  // Moving from y 40 to y 10 is 30 pixels up, and 30 / 60 = 0.5. That is also one of the five
  // positions 0, 0.25, 0.5, 0.75 and 1 that five frames give.
  EXPECT_DOUBLE_EQ(knob->GetParamControl().GetPosition(), 0.5);
  message.kind = Orvel::GUI::EInputKind::kLeftUp;
  driver.Send(message);
}

}  // namespace
}  // namespace OrvelTest
