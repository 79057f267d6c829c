// The image meter's frame and strip, read back from the pixels it paints; and the parameter text widgets'
// colours per state, their sizes and what they take of the mouse.
#include <gtest/gtest.h>

#include <memory>

#include "tests/widgets/SliderSupport.h"
#include "widgets/CGUIImageParamMeter.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CGUIParamTextWidget.h"

namespace OrvelTest {
namespace {

using Orvel::DataModel::GUIWidgets::CGUIImageParamMeter;
using Orvel::DataModel::GUIWidgets::CGUIParamTextControl;
using Orvel::DataModel::GUIWidgets::CGUIParamTextWidget;
using Orvel::Graphics::CRGBColor;

// The strip (0 disabled, 1 enabled) and frame the meter's centre pixel shows.
struct CShown {
  int strip;
  int frame;
  bool operator==(const CShown&) const = default;
};

// Inverts KnobSupport::FrameColor at the centre pixel: red 80 gives strip (80 - 40) / 40 = 1, and
// blue is the frame number itself. Blue is stored modulo 256, so the reading is unambiguous for
// strips of up to 256 frames.
CShown ShownBy(CGUIImageParamMeter& meter) {
  const SliderSupport::CPainted painted(meter.GetMeterGraphics());
  const CRGBColor centre = painted.At(painted.Size().width / 2, painted.Size().height / 2);
  return {(centre.red - 40) / 40, centre.blue};
}

// The expected frame is the value times (frames - 1), rounded with halves going up: 0.44 × 9 =
// 3.96 gives frame 4, 0.5 × 9 = 4.5 gives 5, and with two frames 0.49 stays on 0 while 0.5 reaches
// 1.
TEST(ImageMeter, NearestFrameOfTheEnabledOrDisabledStrip) {
  const struct {
    int frames;
    double value;
    int frame;
  } rows[] = {{10, 0.5, 5}, {10, 0.44, 4}, {11, 1.0, 10}, {11, 0.0, 0}, {2, 0.49, 0}, {2, 0.5, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.frames << " frames at " << row.value);
    auto param = MakeParam(0, 1, row.value, "Level", "");
    CHostedTree tree{C2DSize(100, 100)};
    auto* meter = new CGUIImageParamMeter(*param);
    tree.root->AddChild(meter, 1);
    auto& graphics = meter->GetMeterGraphics();
    graphics.SetImagesCount(row.frames);
    EXPECT_EQ(meter->GetParamViewer().GetStepsCount(), row.frames) << "the viewer gets a position per frame";
    // Replaces the count just checked, so that the frames read below don't depend on the viewer
    // having one position per frame.
    meter->GetParamViewer().SetStepsCount(-1);
    // The graphics are handed raw pointers; these locals keep ownership of the strips while the
    // meter paints from them.
    auto enabled = KnobSupport::MakeStrip(1, row.frames, 8);
    auto disabled = KnobSupport::MakeStrip(0, row.frames, 8);
    graphics.SetImage(1, enabled.get(), nullptr);
    graphics.SetImage(0, disabled.get(), nullptr);
    // MakeStrip stacks its frames top to bottom, so the graphics must cut the strip the same way.
    // UpdateSize then yields one 8 × 8 frame, not the whole strip.
    graphics.SetVerticalFrames(true);
    graphics.UpdateSize();
    EXPECT_EQ(meter->GetSize(), C2DSize(8, 8));
    EXPECT_EQ(ShownBy(*meter), (CShown{1, row.frame}));
    meter->Enable(false);
    EXPECT_EQ(ShownBy(*meter), (CShown{0, row.frame})) << "the disabled strip at the same frame";
    meter->Enable(true);
    EXPECT_EQ(ShownBy(*meter), (CShown{1, row.frame}));
    EXPECT_FALSE(meter->AcceptsMouse());
  }
}

TEST(ImageMeter, FramesSideBySideAndParameterChangesFollowed) {
  auto param = MakeParam(0, 1, 0, "Level", "");
  CHostedTree tree{C2DSize(100, 100)};
  auto* meter = new CGUIImageParamMeter(*param);
  tree.root->AddChild(meter, 1);
  auto& graphics = meter->GetMeterGraphics();
  graphics.SetImagesCount(4);
  // False stands for frames side by side: 24 × 5 pixels cut in four give the 6 × 5 size expected
  // below.
  graphics.SetImageOrientation(false);
  // Four 6 × 5 frames left to right, each of its own blue.
  auto strip = SliderSupport::Painted(24, 5, [](int x, int, CRGBColor& c) {
    // Red 80 is strip 1 in ShownBy's terms, and blue counts the frames: columns 12 to 17 read as
    // frame 2.
    c = {80, 90, static_cast<std::uint8_t>(x / 6)};
    return true;
  });
  graphics.SetImage(1, strip.get(), nullptr);
  graphics.UpdateSize();
  EXPECT_EQ(meter->GetSize(), C2DSize(6, 5));
  // Drops whatever the setup asked for, so that a redraw found at the end can only come from the
  // value change.
  tree.host.invalidated.clear();
  // The last of four frames is 3, and 2/3 × 3 lands on frame 2.
  param->SetValue(2.0 / 3);
  EXPECT_EQ(ShownBy(*meter).frame, 2);
  EXPECT_FALSE(tree.host.invalidated.empty()) << "a new frame asks for a redraw";
}

// A text control in a tree, with a colour of its own for every state.
struct CTextControlFixture {
  // The default member initialisers have run by now, so the parameter and the tree exist before
  // the control is built on them. The parameter is declared before the tree and therefore outlives
  // it.
  explicit CTextControlFixture(bool transparent = true) {
    control = new CGUIParamTextControl(*param, transparent);
    tree.root->AddChild(control, 1);
  }
  void ColourEveryState() {
    for (int state = 0; state < 5; ++state) control->GetTextGraphics().SetStateTextColor(state, Colour(state));
  }
  // Red runs 0, 50, 100, 150, 200 for states 0 to 4, which fits a byte and tells the states apart.
  static CRGBColor Colour(int state) { return {static_cast<std::uint8_t>(50 * state), 100, 200}; }
  // Reads the drawer rather than the table of state colours, so a test sees the colour that was
  // passed on for painting.
  CRGBColor Shown() const { return control->GetTextDrawer().GetTextColor(); }

  std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> param = MakeParam(-24, 24, -12.5);
  CHostedTree tree{C2DSize(200, 100)};
  CGUIParamTextControl* control = nullptr;
};

TEST(ParamTextControl, SystemColoursUntilAStateColourIsSet) {
  for (bool transparent : {true, false}) {
    CTextControlFixture f(transparent);
    EXPECT_EQ(f.control->GetTextDrawer().IsTransparent(), transparent);
    EXPECT_EQ(f.Shown(), (CRGBColor{0, 0, 0}));
    EXPECT_EQ(f.control->GetTextDrawer().GetBackgroundColor(), (CRGBColor{255, 255, 255}));
    EXPECT_STREQ(f.control->GetTextViewer().GetValue(), "-12.5 dB");
    EXPECT_TRUE(f.control->AcceptsMouse());
    EXPECT_EQ(f.control->GetMouseControl().GetPixelRange(), 60.0);
    EXPECT_EQ(f.control->GetKeyboardControl().GetPixelRange(), 60.0);
  }
}

// The states are entered from weakest to strongest without leaving the earlier ones: 1 plain, 2
// focused, 3 hovered, 4 pushed, then 0 disabled. Each check therefore also proves that the newer
// state outranks those still in force.
TEST(ParamTextControl, TextColourFollowsTheStateAndDisabledWins) {
  CTextControlFixture f;
  // Only another state's colour: what shows stays as it was.
  f.control->GetTextGraphics().SetStateTextColor(3, CTextControlFixture::Colour(3));
  EXPECT_EQ(f.Shown(), (CRGBColor{0, 0, 0}));
  f.ColourEveryState();
  EXPECT_EQ(f.Shown(), CTextControlFixture::Colour(1));
  f.control->SetFocus(true);
  EXPECT_EQ(f.Shown(), CTextControlFixture::Colour(2));
  f.control->GetLightMouseTarget()->OnMouseEnter(CFakeMouseEvent(C2DPoint(1, 1)));
  EXPECT_EQ(f.Shown(), CTextControlFixture::Colour(3));
  f.control->GetPushableState().SetPushed(true);
  EXPECT_EQ(f.Shown(), CTextControlFixture::Colour(4));
  f.control->Enable(false);
  EXPECT_EQ(f.Shown(), CTextControlFixture::Colour(0)) << "disabled while hovered and pushed";
  // Recolours the pushed state while disabling hides it: the colour must be stored without
  // showing.
  f.control->GetTextGraphics().SetStateTextColor(4, {1, 2, 3});
  EXPECT_EQ(f.Shown(), CTextControlFixture::Colour(0));
  f.control->GetTextGraphics().SetStateTextColor(7, {1, 2, 3});
  EXPECT_EQ(f.Shown(), CTextControlFixture::Colour(0)) << "a state outside 0-4 is ignored";
  // Disabling did not undo the hover or the push, so state 4 returns, in the colour it was given
  // meanwhile.
  f.control->Enable(true);
  EXPECT_EQ(f.Shown(), (CRGBColor{1, 2, 3}));
}

TEST(ParamTextControl, SizeIsSharedWithTheDrawerAndNeverNegative) {
  CTextControlFixture f;
  auto& graphics = f.control->GetTextGraphics();
  // With fitting on, the text would decide the size; it goes off so that the size set next is the
  // one read back.
  f.control->GetTextDrawer().SetFitToText(false);
  graphics.SetSize(C2DSize(-10, 20));
  EXPECT_EQ(graphics.GetSize(), C2DSize(0, 20));
  EXPECT_EQ(f.control->GetTextDrawer().GetSize(), C2DSize(0, 20));
  // The drawer fitting itself to its text takes the graphics along.
  f.control->GetTextDrawer().SetFitToText(true);
  EXPECT_GT(graphics.GetSize().width, 0);
  EXPECT_EQ(graphics.GetSize(), f.control->GetTextDrawer().GetSize());
  EXPECT_EQ(f.control->GetSize(), graphics.GetSize());
}

TEST(ParamTextWidget, ReadOnlyTextInSystemColoursThatTheMousePassesThrough) {
  auto param = MakeParam(-24, 24, 3);
  CHostedTree tree{C2DSize(200, 100)};
  auto* text = new CGUIParamTextWidget(*param);
  tree.root->AddChild(text, 1);
  EXPECT_FALSE(text->AcceptsMouse());
  EXPECT_FALSE(text->GetTextDrawer().IsTransparent());
  EXPECT_EQ(text->GetTextDrawer().GetTextColor(), (CRGBColor{0, 0, 0}));
  EXPECT_EQ(text->GetTextDrawer().GetBackgroundColor(), (CRGBColor{255, 255, 255}));
  EXPECT_STREQ(text->GetTextViewer().GetValue(), "3.0 dB");
  param->SetValue(-7.3);
  EXPECT_STREQ(text->GetTextViewer().GetValue(), "-7.3 dB");
}

}  // namespace
}  // namespace OrvelTest
