// The linear slider and meter without a server: where track and thumb sit and how big the widget is, what the
// track paints at a position, and the slider's clicks and drags sent through the native dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GestureProbe.h"
#include "tests/widgets/SliderSupport.h"
#include "widgets/CGUIImageParamLinearMeter.h"
#include "widgets/CSkinLinearParamSlider.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Orvel::DataModel::GUIWidgets::ComputeLinearMeterSize;
using Orvel::DataModel::GUIWidgets::CSkinLinearParamSlider;
using SliderSupport::CSliderImages;
namespace Mods = Orvel::GUI::ModifierFlag;

// Positions are relative to the widget. Take the explicit centres row: across the track, thumb
// centre 15 less track centre 2 puts the track at x 13, and 13 + 10 gives the width 23. Along it,
// the thumb's centre row is 0, so its top goes from 49 at value 0 to 0 at value 1, and 49 + 6
// gives the height 55. The track centre's 40 lies along the axis and has no effect.
struct CGeometryCase {
  const char* name;
  bool horizontal;
  C2DSize track;
  C2DSize thumb;
  int before;
  int after;
  C2DPoint trackCenter;
  C2DPoint thumbCenter;
  C2DPoint origin;
  C2DPoint thumbAt0;
  C2DPoint thumbAt1;
  C2DSize full;
};

// The track is moved in only as far as the thumb sticks out. In the first row the thumb's centre
// is 5, so the track starts at x 5, the thumb's left edge runs from 0 to 100, and 100 + 11 gives
// the width 111. In the second row the margin of 4 already covers the thumb's centre of 4, so the
// widget is no wider than its track.
TEST(LinearSliderGeometry, OriginThumbEndsAndFullSize) {
  const CGeometryCase rows[] = {
      {"horizontal 101, thumb 11",
       true,
       {101, 6},
       {11, 14},
       0,
       0,
       {-1, -1},
       {-1, -1},
       {5, 4},
       {0, 0},
       {100, 0},
       {111, 14}},
      // The thumb's centre travels between the margins: 4 to 53.
      {"horizontal, margins 4 and 6",
       true,
       {60, 10},
       {9, 9},
       4,
       6,
       {-1, -1},
       {-1, -1},
       {0, 0},
       {0, 0},
       {49, 0},
       {60, 10}},
      // The thumb's centre at the top margin (7) at 1, at the bottom margin's edge (116) at 0.
      {"vertical, margins 3 and 7",
       false,
       {8, 120},
       {16, 9},
       3,
       7,
       {-1, -1},
       {-1, -1},
       {4, 0},
       {0, 112},
       {0, 3},
       {16, 121}},
      {"vertical, explicit centres",
       false,
       {10, 50},
       {20, 6},
       0,
       0,
       {2, 40},
       {15, 0},
       {13, 0},
       {0, 49},
       {0, 0},
       {23, 55}},
  };
  for (const CGeometryCase& row : rows) {
    SCOPED_TRACE(row.name);
    auto param = MakeParam(0, 1, 0, "Level", "");
    CHostedTree tree{C2DSize(300, 300)};
    auto* slider = new CSkinLinearParamSlider(*param);
    tree.root->AddChild(slider, 1);
    slider->SetHorizontal(row.horizontal);
    auto& graphics = slider->GetSliderGraphics();
    graphics.GetTrack().SetMarginBefore(row.before);
    graphics.GetTrack().SetMarginAfter(row.after);
    graphics.SetTrackCenter(row.trackCenter);
    graphics.SetThumbCenter(row.thumbCenter);
    // Building the images also sizes the slider, so everything the size depends on is set above.
    // The 4 is the slider's number of state pictures; a meter has 2.
    CSliderImages images(graphics, 4, row.track, row.thumb);
    EXPECT_EQ(ComputeLinearMeterSize(graphics), row.full);
    EXPECT_EQ(slider->GetSize(), row.full);
    EXPECT_EQ(graphics.GetTrack().GetSize(), row.track) << "the full size gives the track back";
    EXPECT_EQ(graphics.GetTrackOrigin(), row.origin);
    EXPECT_EQ(graphics.GetThumbPosition(), row.thumbAt0);
    // Nothing is refreshed by hand: the thumb's position has to follow the parameter by itself.
    param->SetValue(1);
    EXPECT_EQ(graphics.GetThumbPosition(), row.thumbAt1);

    // A layout makes it 40 pixels longer: the track takes them all, the thumb still fits at both ends.
    const C2DSize longer =
        row.horizontal ? C2DSize(row.full.width + 40, row.full.height) : C2DSize(row.full.width, row.full.height + 40);
    // The size calculation now runs the other way, from widget to track. In the first row 111 + 40
    // is 151, the thumb's overhang of 10 comes off, and the track becomes 141, which is 101 + 40.
    // Computing the full size from that track must give 151 again.
    slider->SetSize(longer);
    const C2DSize track = graphics.GetTrack().GetSize();
    EXPECT_EQ(row.horizontal ? track.width : track.height, (row.horizontal ? row.track.width : row.track.height) + 40);
    EXPECT_EQ(ComputeLinearMeterSize(graphics), longer);
    for (double value : {0.0, 1.0}) {
      param->SetValue(value);
      // Checked at both ends because each has its own overhang: a track that took too much of the
      // new length would push the thumb out at one of them.
      const C2DRectangle thumb = graphics.GetThumbRect();
      EXPECT_GE(thumb.x, 0) << value;
      EXPECT_GE(thumb.y, 0) << value;
      EXPECT_LE(thumb.x + thumb.width, longer.width) << value;
      EXPECT_LE(thumb.y + thumb.height, longer.height) << value;
    }
  }
}

// Whether the track pixel at i along the axis (from the minimum end) shows the filled look.
bool FilledAt(const SliderSupport::CPainted& painted, C2DPoint origin, C2DSize track, bool horizontal, int i) {
  // A vertical track has its minimum at the bottom, so i counts upwards from the last row: on a
  // track of 80, i = 0 reads row 79. The sample is taken in the middle across the track.
  const SliderSupport::CRGBColor seen = horizontal
                                            ? painted.At(origin.x + i, origin.y + track.height / 2)
                                            : painted.At(origin.x + track.width / 2, origin.y + track.height - 1 - i);
  // Colour 1 belongs to state 1, the picture an enabled meter shows.
  return seen == SliderSupport::FilledColor(1);
}

// The fill is the margin before plus the active length times the position, rounded to the nearest
// pixel. A third of 100 - 4 - 6 = 90 is 30, plus 4 gives 34; a quarter of 80 - 3 - 7 = 70 is 17.5,
// which rounds to 18, plus 3 gives 21. The ends are special: exactly 0 fills nothing, not even the
// margin before, and only exactly 1 fills the margin after. At 0.999 the active length rounds to
// its full 90, yet the fill stops at 94.
TEST(LinearMeterTrack, FillLengthMarginsAndReversal) {
  const struct {
    const char* name;
    bool horizontal;
    int length;
    int before;
    int after;
    double value;
    bool reverse;
    int filled;  // pixels from the minimum end
  } rows[] = {
      {"half of 100", true, 100, 0, 0, 0.5, false, 50},
      {"a third between margins 4 and 6", true, 100, 4, 6, 1.0 / 3, false, 4 + 30},
      {"0 leaves the margin before empty", true, 100, 4, 6, 0.0, false, 0},
      {"1 fills the margin after too", true, 100, 4, 6, 1.0, false, 100},
      {"just below 1 leaves the margin after empty", true, 100, 4, 6, 0.999, false, 94},
      {"vertical a quarter", false, 80, 3, 7, 0.25, false, 3 + 18},
      // Reversed, the filled look starts at the maximum end: the minimum end shows the rest empty.
      {"reversed a quarter", true, 100, 0, 0, 0.25, true, 75},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto param = MakeParam(0, 1, row.value, "Level", "");
    CHostedTree tree{C2DSize(300, 300)};
    auto* meter = new CGUIImageParamLinearMeter(*param);
    tree.root->AddChild(meter, 1);
    // With a steps count of -1 the position isn't rounded to steps; otherwise 0.999 could snap to
    // 1 and the row just below 1 would test nothing.
    meter->GetParamViewer().SetStepsCount(-1);
    meter->GetParamViewer().SetReverse(row.reverse);
    auto& graphics = meter->GetMeterGraphics();
    graphics.GetTrack().SetHorizontal(row.horizontal);
    graphics.GetTrack().SetMarginBefore(row.before);
    graphics.GetTrack().SetMarginAfter(row.after);
    const C2DSize track = row.horizontal ? C2DSize(row.length, 8) : C2DSize(8, row.length);
    // The thumb is given no size, so it can't cover the track pixels that are sampled, and the
    // track isn't moved in to make room for it.
    CSliderImages images(graphics, 2, track, C2DSize());
    const SliderSupport::CPainted painted(graphics);
    const C2DPoint origin = graphics.GetTrackOrigin();
    int filled = 0;
    for (int i = 0; i < row.length; ++i) {
      // Reversed, a quarter fills the 25 pixels at the maximum end, so the pixels from 75 on are
      // expected to be filled.
      const bool expected = row.reverse ? i >= row.filled : i < row.filled;
      EXPECT_EQ(FilledAt(painted, origin, track, row.horizontal, i), expected) << "pixel " << i;
      filled += FilledAt(painted, origin, track, row.horizontal, i) ? 1 : 0;
    }
    EXPECT_EQ(filled, row.reverse ? row.length - row.filled : row.filled);
  }
}

// The first three kinds send a mouse message; kPosition sends nothing and compares the slider's
// position at that moment.
enum class ESliderStep { kDown, kDrag, kUp, kPosition };

// Only a kPosition step reads expect, and only the other kinds read x, y and mods. The points are
// in the slider's own coordinates.
struct CSliderStep {
  ESliderStep kind;
  int x = 0;
  int y = 0;
  std::uint32_t mods = 0;
  double expect = 0.0;
};

CSliderStep Press(int x, int y, std::uint32_t mods = 0) {
  return {ESliderStep::kDown, x, y, mods};
}
CSliderStep DragTo(int x, int y) {
  return {ESliderStep::kDrag, x, y};
}
CSliderStep Release(int x, int y) {
  return {ESliderStep::kUp, x, y};
}
CSliderStep IsAt(double position) {
  return {ESliderStep::kPosition, 0, 0, 0, position};
}

// A row is a whole gesture with checks in between. With resetWithControl the reset modifier is
// changed to Control; without it the slider keeps its default, which the Alt-click row relies on.
struct CSliderScript {
  const char* name;
  bool horizontal;
  C2DSize track;
  C2DSize thumb;
  int before;
  int after;
  double value;
  std::vector<CSliderStep> steps;
  bool resetWithControl = false;
  int begun = 1;
};

// In the first row the press at x 55 lies 55 - 1 - 4 = 50 pixels into the active length of 100, so
// the value jumps to 0.5, and dragging 20 pixels on to 75 adds 0.2. In the second row the thumb
// covers x 0 to 10 at value 0, so a press at 5 only grabs it, and 30 pixels of drag give 0.3.
// Vertically the top margin is 7: y 57 is 50 pixels below the maximum, which gives 0.5, and 20
// pixels up gives 0.7.
TEST(LinearSliderInput, ClicksJumpThenDragInOneGesture) {
  // Horizontal: track 110 with margins 4 and 6 (length 100), thumb 11 × 16; the track starts at x 1, y 3.
  // Vertical: track 110 with margins 3 and 7, thumb 16 × 11; the track starts at x 3, y 0.
  const CSliderScript rows[] = {
      {"click at the middle of the length, then drag",
       true,
       {110, 10},
       {11, 16},
       4,
       6,
       0.0,
       {Press(1 + 4 + 50, 8), IsAt(0.5), DragTo(75, 8), IsAt(0.7), DragTo(75, 60), IsAt(0.7), Release(75, 60),
        IsAt(0.7)}},
      {"click on the thumb does not jump",
       true,
       {110, 10},
       {11, 16},
       4,
       6,
       0.0,
       {Press(5, 8), IsAt(0.0), DragTo(35, 8), IsAt(0.3), Release(35, 8)}},
      {"Alt-click on the track resets without a jump",
       true,
       {110, 10},
       {11, 16},
       4,
       6,
       0.9,
       {Press(30, 8, Mods::kOption), IsAt(0.25), DragTo(80, 8), IsAt(0.25), Release(80, 8)}},
      {"Control-click with \"ctrl\" resets without a jump",
       true,
       {110, 10},
       {11, 16},
       4,
       6,
       0.9,
       {Press(30, 8, Mods::kControl), IsAt(0.25), Release(30, 8)},
       true},
      {"vertical: up is more",
       false,
       {10, 110},
       {16, 11},
       3,
       7,
       0.0,
       {Press(8, 0 + 7 + 50), IsAt(0.5), DragTo(8, 37), IsAt(0.7), Release(8, 37)}},
      {"vertical: a click at the top margin is 1",
       false,
       {10, 110},
       {16, 11},
       3,
       7,
       0.0,
       {Press(8, 7), IsAt(1.0), Release(8, 7)}},
      // Margins as long as the track: nothing to travel over, a click jumps to 0 and drags move nothing.
      {"no active length",
       true,
       {10, 10},
       {},
       5,
       5,
       0.6,
       {Press(4, 4), IsAt(0.0), DragTo(9, 4), IsAt(0.0), Release(9, 4)}},
  };
  for (const CSliderScript& row : rows) {
    SCOPED_TRACE(row.name);
    auto param = MakeParam(0, 1, row.value, "Level", "");
    // The default differs from every row's starting value, so a reset to 0.25 can't be mistaken
    // for a click that changed nothing.
    param->GetInfo().SetDefault(0.25);
    CHostedTree tree{C2DSize(300, 300)};
    auto* slider = new CSkinLinearParamSlider(*param);
    // Placed away from the tree's corner, so that mixing up the tree's coordinates with the
    // slider's would shift the results by 20 pixels.
    slider->SetPosition(C2DPoint(20, 20));
    tree.root->AddChild(slider, 1);
    // Without steps a drag of one pixel counts for exactly 1/100, and the positions can be
    // compared closely below.
    slider->GetParamControl().SetStepsCount(-1);
    slider->SetHorizontal(row.horizontal);
    if (row.resetWithControl) slider->GetMouseControl().SetResetModifierKey(Orvel::GUI::ModifierIndex::kControl);
    slider->GetSliderGraphics().GetTrack().SetMarginBefore(row.before);
    slider->GetSliderGraphics().GetTrack().SetMarginAfter(row.after);
    CSliderImages images(slider->GetSliderGraphics(), 4, row.track, row.thumb);
    // Attached after the set-up, so that only what the steps cause is counted.
    CGestureProbe probe(*param);
    KnobSupport::CLightDriver driver(*slider);
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const CSliderStep& step = row.steps[i];
      // The check comes between messages, while the button may still be down: the value has to
      // change during the gesture and not just at the release.
      if (step.kind == ESliderStep::kPosition) {
        // A small tolerance is needed because 0.7 is reached by adding a drag to 0.5, and that sum
        // needn't equal the literal to the last bit.
        EXPECT_NEAR(slider->GetParamControl().GetPosition(), step.expect, 1e-12);
        continue;
      }
      Orvel::GUI::CInputMessage message;
      message.position = C2DPoint(step.x, step.y);
      message.modifiers = step.mods;
      message.clickCount = 1;
      message.kind = step.kind == ESliderStep::kDown   ? Orvel::GUI::EInputKind::kLeftDown
                     : step.kind == ESliderStep::kDrag ? Orvel::GUI::EInputKind::kDrag
                                                       : Orvel::GUI::EInputKind::kLeftUp;
      driver.Send(message);
    }
    // The jump and the drag after it share one gesture, so a host sees a single edit. A reset
    // click counts as one too, even though the drag that follows it changes nothing.
    EXPECT_EQ(probe.begun, row.begun) << "one gesture from the press to the release";
    EXPECT_EQ(probe.ended, row.begun);
    EXPECT_EQ(probe.changesOutsideGesture, 0);
  }
}

// The range says how many pixels of drag cover the whole span of values. By default it is the
// track's active length, 110 - 4 - 6 = 100, and the mouse and keyboard controls must agree on it
// at each stage.
TEST(LinearSliderInput, AnExplicitPixelRangeHoldsUntilTheTrackIsResized) {
  auto param = MakeParam(0, 1, 0, "Level", "");
  CHostedTree tree{C2DSize(400, 100)};
  auto* slider = new CSkinLinearParamSlider(*param);
  tree.root->AddChild(slider, 1);
  slider->SetHorizontal(true);
  slider->GetSliderGraphics().GetTrack().SetMarginBefore(4);
  slider->GetSliderGraphics().GetTrack().SetMarginAfter(6);
  CSliderImages images(slider->GetSliderGraphics(), 4, {110, 10}, {11, 16});
  EXPECT_EQ(slider->GetMouseControl().GetPixelRange(), 100);
  EXPECT_EQ(slider->GetKeyboardControl().GetPixelRange(), 100);
  slider->SetPixelRange(300);
  EXPECT_EQ(slider->GetMouseControl().GetPixelRange(), 300);
  EXPECT_EQ(slider->GetKeyboardControl().GetPixelRange(), 300);
  // Resizing works the range out again and drops the explicit 300: the track grows from 110 to
  // 160, and 160 - 4 - 6 gives 150.
  slider->SetSize(C2DSize(slider->GetSize().width + 50, slider->GetSize().height));
  EXPECT_EQ(slider->GetMouseControl().GetPixelRange(), 150);
  EXPECT_EQ(slider->GetKeyboardControl().GetPixelRange(), 150);
}

// The states build up and the test takes none of them back, so each step also shows which one
// wins: hover (3) over focus (2), and disabled (0) over both. Track and thumb each keep an index
// of their own, so the checks switch between them.
TEST(LinearSliderLook, StateImagesFollowTheWidgetButNotThePushedFlag) {
  auto param = MakeParam(0, 1, 0.5, "Level", "");
  CHostedTree tree{C2DSize(300, 100)};
  auto* slider = new CSkinLinearParamSlider(*param);
  tree.root->AddChild(slider, 1);
  slider->SetHorizontal(true);
  CSliderImages images(slider->GetSliderGraphics(), 4, {100, 10}, {11, 16});
  auto& graphics = slider->GetSliderGraphics();
  EXPECT_EQ(graphics.GetTrack().GetImageIndex(), 1);
  slider->SetFocus(true);
  EXPECT_EQ(graphics.GetThumb().GetImageIndex(), 2);
  slider->GetLightMouseTarget()->OnMouseEnter(CFakeMouseEvent(C2DPoint(1, 1)));
  EXPECT_EQ(graphics.GetTrack().GetImageIndex(), 3);
  // The slider has only four pictures, with no fifth for pushed, so the index has to stay at the
  // hover picture.
  slider->GetPushableState().SetPushed(true);
  EXPECT_EQ(graphics.GetThumb().GetImageIndex(), 3);
  slider->Enable(false);
  EXPECT_EQ(graphics.GetTrack().GetImageIndex(), 0);
  EXPECT_EQ(graphics.GetThumb().GetImageIndex(), 0);

  auto* meter = new CGUIImageParamLinearMeter(*param);
  tree.root->AddChild(meter, 1);
  // A meter has just two pictures, 0 for disabled and 1 for enabled; an index taken from the
  // slider's four would point past them.
  CSliderImages meterImages(meter->GetMeterGraphics(), 2, {100, 10}, {11, 16});
  EXPECT_EQ(meter->GetMeterGraphics().GetTrack().GetImageIndex(), 1);
  meter->Enable(false);
  EXPECT_EQ(meter->GetMeterGraphics().GetTrack().GetImageIndex(), 0);
  meter->Enable(true);
  EXPECT_EQ(meter->GetMeterGraphics().GetThumb().GetImageIndex(), 1);
  // Asked after the meter was enabled again, so the refusal belongs to the meter itself and isn't
  // a result of being disabled.
  EXPECT_FALSE(meter->AcceptsMouse());
}

}  // namespace
}  // namespace OrvelTest
