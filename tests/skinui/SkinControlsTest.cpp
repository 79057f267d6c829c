// Builders of the image and invisible parameter controls, the knob, the pad and the joystick, read from small
// skins whose pictures the test writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/ui/CSkinUIElementsHandlerControlSupport.h"
#include "graphics/catalogs/CImageCatalog.h"
#include "graphics/resources/CResourcesManager.h"
#include "gui/light/CLightWidgetLayoutCell.h"
#include "tests/images/PngFixtures.h"  // NOLINT(misc-include-cleaner)
#include "tests/raster/RecordingSurface.h"
#include "tests/skinui/SkinAttrFixture.h"
#include "tests/widgets/CTextControlGraphicsTestAccess.h"
#include "widgets/CGUIImageActionButton.h"
#include "widgets/CGUIImageParamButton.h"
#include "widgets/CGUIImageParamJoystick.h"
#include "widgets/CGUIImageParamKnob.h"
#include "widgets/CGUIImageParamLinearMeter.h"
#include "widgets/CGUIImageParamMeter.h"
#include "widgets/CGUIInvisibleWidgets.h"
#include "widgets/CGUIParamMouseCoordinates.h"
#include "widgets/CGUIParamTextControl.h"
#include "widgets/CGUIParamTextWidget.h"
#include "widgets/CGUIXYZoomSelector.h"
#include "widgets/CParamScratchPad.h"
#include "widgets/CSkinLinearParamSlider.h"

namespace OrvelTest {
namespace {

using Orvel::AppEngine::FindSkinModelObject;
using Orvel::AppEngine::SkinObject::Param;
using Orvel::Core::C2DSize;

// Reads one small skin after another into a fake window and checks the widgets, parameters and
// warnings that come out. A test usually asks for published names first, parses, then fetches the
// newest widget with Last and inspects it or drives it. Elements that need a parameter go through
// ParseBound, which declares a fresh one for them. The message log gathers over the whole test, so
// warnings are compared with an earlier count or the log is cleared. The pictures are files that
// live as long as the fixture.
class SkinControlsTest : public SkinAttrTest {
 protected:
  SkinControlsTest() {
    Picture("strip.png", 10, 40);  // four frames of 10 x 10
    Picture("track.png", 10, 100);
    Picture("thumb.png", 20, 9);
  }
  // The files listed in mNames go here, so a picture made through Picture needs no removal of its
  // own, even when a derived fixture made it. A derived fixture's destructor has already run by
  // then.
  ~SkinControlsTest() override {
    window.GetFakeSkinUI().Disconnect();
    for (const std::string& name : mNames) std::remove((folder + "/" + name).c_str());
    Orvel::GUI::CResourcesManager::GetInstance().Release(true);
  }
  // Colour type 2 is plain RGB, so these pictures have no alpha channel. The fatal assertion ends
  // this method alone: after a failed write the name is not listed and the caller goes on.
  void Picture(const std::string& name, int width, int height) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colourType = 2;
    spec.pixel = {30, 90, 200};
    ASSERT_TRUE(WritePng(folder + "/" + name, spec));
    mNames.push_back(name);
  }
  // Searches from the newest widget back, so with two of a kind in a skin the later one is found.
  // The cast accepts derived classes as well. The window keeps ownership, and the result is null
  // when nothing matches.
  template <class Widget>
  Widget* Last() {
    const auto& widgets = window.GetFakeSkinUI().GetLightWidgets();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
      if (auto* widget = dynamic_cast<Widget*>(it->get())) return widget;
    }
    return nullptr;
  }
  // Gives null for a name that was not published, which the tests use to prove that nothing was
  // made.
  Param* Published(const char* name) {
    return FindSkinModelObject<Param>(&Handler().GetModelFactory().GetLookupDictionary(), name, false);
  }
  // Counts since the log was last cleared, across parses; a test of one parse has to subtract the
  // count taken before it.
  int Warnings() const { return CountOfType(Orvel::Core::kMessageWarning); }
  // Under a skin PARAM "p", which every element's param_id names (an absent one fails the links).
  // Each parse declares a new PARAM, as the model keeps the names of earlier parses.
  bool ParseBound(std::string body) {
    // The first call of a test declares p0, the next p1, and so on, whether or not the parse
    // succeeds.
    const std::string name = "p" + std::to_string(mParses++);
    // The 12 characters are param_id="p" with both quotes. Longer names that end the same way,
    // such as z_param_id or y_zoom_param_id, are bound too. The search may resume at the same
    // place, since the new text param_id="p0" no longer matches.
    for (size_t at = body.find("param_id=\"p\""); at != std::string::npos; at = body.find("param_id=\"p\"", at))
      body.replace(at, 12, "param_id=\"" + name + "\"");
    // The declaration stands in front of the body, so the parameter comes before the elements that
    // name it.
    return Parse("<PARAM id=\"" + name + "\"/>" + body);
  }

 private:
  std::vector<std::string> mNames;
  int mParses = 0;
};

// Just the exact text "false" turns looping off: "no" and "FALSE" leave it on, like an absent
// attribute.
TEST_F(SkinControlsTest, LoopIsPublishedOnRequestWithTheElementsFlagAsDefault) {
  struct Case {
    const char* element;
    const char* loop;  // null: absent
    bool looping;
  };
  const Case cases[] = {
      {"IMAGE_PARAM_BUTTON", nullptr, true},     {"IMAGE_PARAM_BUTTON", "false", false},
      {"IMAGE_PARAM_BUTTON", "no", true},        {"INVISIBLE_PARAM_BUTTON", "false", false},
      {"INVISIBLE_PARAM_BUTTON", "FALSE", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The ids b0 to b4 differ because the model keeps names from earlier parses; a repeated id
    // could find the previous case's parameter.
    const std::string id = "b" + std::to_string(n++);
    const std::string name = id + ".loop";
    // The request has to precede the parse, as the parameter is made just for names somebody asked
    // for.
    Request({name.c_str()});
    std::string skin = std::string("<") + c.element + " param_id=\"p\" id=\"" + id + "\"";
    if (c.loop != nullptr) skin += std::string(" loop=\"") + c.loop + "\"";
    ASSERT_TRUE(ParseBound(skin + "/>")) << c.element << " " << ::testing::PrintToString(Texts());
    Param* loop = Published(name.c_str());
    ASSERT_NE(loop, nullptr) << name;
    EXPECT_EQ(loop->GetInfo().GetDefault(), c.looping ? 1.0 : 0.0) << name;
    EXPECT_EQ(loop->GetValue(), c.looping ? 1.0 : 0.0) << name;
    // Writing the opposite value shows that the parameter drives the button. With loop="false" it
    // starts at 0, is set to 1, and the button must then loop.
    loop->SetValue(c.looping ? 0.0 : 1.0);
    // The two buttons are different classes, so each is looked up by its own type.
    if (std::string(c.element) == "IMAGE_PARAM_BUTTON") {
      EXPECT_EQ(Last<Orvel::DataModel::GUIWidgets::CGUIImageParamButton>()->GetLoop(), !c.looping) << name;
    } else {
      EXPECT_EQ(Last<Orvel::DataModel::GUIWidgets::CGUIInvisibleParamButton>()->GetLoop(), !c.looping) << name;
    }
  }
  // Not referred to, or without an id: nothing is made.
  ASSERT_TRUE(ParseBound(
      "<IMAGE_PARAM_BUTTON param_id=\"p\" id=\"quiet\"/><IMAGE_PARAM_BUTTON param_id=\"p\" loop=\"false\"/>"));
  // The first button has an id but its name was not requested; the second has no id, and must not
  // end up under the bare suffix.
  EXPECT_EQ(Published("quiet.loop"), nullptr);
  EXPECT_EQ(Published(".loop"), nullptr);
  EXPECT_EQ(Warnings(), 0);
}

// The comparison is case-sensitive: "ctrl" gives key code 2, while "Ctrl" and "alt" give 0, the
// same as no reset key. The button and the knob keep the code in different control objects, so
// both are read.
TEST_F(SkinControlsTest, OnlyTheExactCtrlMakesControlTheResetKey) {
  const std::pair<const char*, int> cases[] = {{"ctrl", 2}, {"Ctrl", 0}, {"alt", 0}, {"", 0}};
  for (const auto& [text, code] : cases) {
    ASSERT_TRUE(ParseBound(std::string("<IMAGE_PARAM_BUTTON param_id=\"p\" reset_modifier_key=\"") + text +
                           "\"/><IMAGE_PARAM_KNOB param_id=\"p\" reset_modifier_key=\"" + text + "\"/>"));
    EXPECT_EQ(Last<Orvel::DataModel::GUIWidgets::CGUIImageParamButton>()->GetUserControl().GetResetModifierKey(), code)
        << text;
    EXPECT_EQ(Last<Orvel::DataModel::GUIWidgets::CGUIImageParamKnob>()->GetMouseControl().GetResetModifierKey(), code)
        << text;
  }
}

// A count that is a number is held to 1..32767 with a warning, so 0 and -3 become 1 and 2000000000
// becomes 32767. A missing count or one that is no number, such as "abc", quietly gives 2.
TEST_F(SkinControlsTest, ImagesCountIsBroughtIntoAStripsReachWithAWarning) {
  struct Case {
    const char* count;
    int frames;
    bool warns;
  };
  const Case cases[] = {{nullptr, 2, false},         {"4", 4, false},  {"0", 1, true}, {"-3", 1, true},
                        {"2000000000", 32767, true}, {"abc", 2, false}};
  for (const Case& c : cases) {
    // The log is not cleared between cases, so the warnings of this case are the difference from
    // here.
    const int before = Warnings();
    const std::string count = c.count != nullptr ? std::string(" images_count=\"") + c.count + "\"" : "";
    // Every state named: a missing one would warn as well.
    ASSERT_TRUE(
        ParseBound("<IMAGE_PARAM_KNOB param_id=\"p\" image=\"strip.png\" image_hover=\"strip.png\""
                   " image_focus=\"strip.png\" image_pushed=\"strip.png\"" +
                   count + "/><IMAGE_PARAM_METER param_id=\"p\" image=\"strip.png\"" + count + "/>"));
    auto* knob = Last<Orvel::DataModel::GUIWidgets::CGUIImageParamKnob>();
    auto* meter = Last<Orvel::DataModel::GUIWidgets::CGUIImageParamMeter>();
    EXPECT_EQ(knob->GetKnobGraphics().GetImagesCount(), c.frames) << c.count;
    EXPECT_EQ(meter->GetMeterGraphics().GetImagesCount(), c.frames) << c.count;
    // Two warnings are due for a bad count, one from the knob and one from the meter.
    EXPECT_EQ(Warnings() - before, c.warns ? 2 : 0) << c.count;
    // Four frames split the 10 x 40 strip into pieces of 10 x 10, and the control takes the size
    // of one piece, not of the strip.
    if (c.frames == 4) {
      EXPECT_EQ(knob->GetKnobGraphics().GetSize(), C2DSize(10, 10)) << "one frame";
      EXPECT_EQ(meter->GetMeterGraphics().GetSize(), C2DSize(10, 10)) << "one frame";
    }
  }
  // Counted over the whole test: of the cases, just the knob's count of 0 makes a warning that
  // starts this way.
  EXPECT_EQ(CountStartingWith("IMAGE_PARAM_KNOB, 'images_count' 0"), 1);
}

// A control given only its normal picture draws nothing while hovered, focused, pushed or disabled, but the pointer
// still finds it where the normal picture is; one warning per skin names every such control.
TEST_F(SkinControlsTest, ControlsWithOnlyANormalPictureAreHitInEveryStateWithOneWarningPerSkin) {
  using Orvel::DataModel::GUIWidgets::CPushableWidgetState;
  using Orvel::DataModel::GUIWidgets::PushableWidget::EStateValue;
  // The popup menu in the skin below is there so that m.Popup names a real action for the action
  // button.
  const int before = Warnings();
  ASSERT_TRUE(
      ParseBound("<POPUP_MENU id=\"m\"/><IMAGE_PARAM_KNOB param_id=\"p\" image=\"strip.png\" images_count=\"4\"/>"
                 "<IMAGE_PARAM_BUTTON param_id=\"p\" image=\"strip.png\" images_count=\"4\"/>"
                 "<IMAGE_ACTION_BUTTON action=\"m.Popup\" image=\"thumb.png\" image_hover=\"thumb.png\"/>"));
  auto* knob = Last<Orvel::DataModel::GUIWidgets::CGUIImageParamKnob>();
  auto* button = Last<Orvel::DataModel::GUIWidgets::CGUIImageParamButton>();
  auto* action = Last<Orvel::DataModel::GUIWidgets::CGUIImageActionButton>();
  ASSERT_TRUE(knob != nullptr && button != nullptr && action != nullptr);
  struct Case {
    const char* name;
    Orvel::GUI::ILightWidget* widget;
    CPushableWidgetState* state;
    Orvel::Core::C2DPoint inside, outside;
    bool drawn[5];  // per state value: disabled, normal, focused, mouse over, pushed
  };
  // The points follow the pictures: a strip frame is 10 wide, so x = 12 lies outside it, and the
  // thumb is 20 wide, so x = 25 does. The action button also has a hover picture and therefore
  // draws in state 3.
  const Case cases[] = {
      {"knob", knob, &knob->GetPushableState(), {5, 5}, {12, 5}, {false, true, false, false, false}},
      {"button", button, &button->GetPushableState(), {5, 5}, {12, 5}, {false, true, false, false, false}},
      {"action", action, &action->GetPushableState(), {10, 4}, {25, 4}, {false, true, false, true, false}},
  };
  for (const Case& c : cases) {
    for (int value = 0; value < 5; ++value) {
      // The state is set directly, without pointer events, so that the disabled one can be tested
      // in the same loop.
      c.state->SetValue(static_cast<EStateValue>(value));
      EXPECT_TRUE(c.widget->HitTest(c.inside)) << c.name << " in state " << value;
      EXPECT_FALSE(c.widget->HitTest(c.outside)) << c.name << " in state " << value;
      // A new surface for each state starts with no recorded calls, so an empty list means that
      // this state drew nothing.
      RecordingSurface surface;
      c.widget->GetGraphics()->Draw(surface, nullptr);
      EXPECT_EQ(!surface.calls.empty(), c.drawn[value]) << c.name << " in state " << value;
    }
  }
  ASSERT_EQ(Warnings() - before, 1) << ::testing::PrintToString(Texts());
  EXPECT_EQ(CountStartingWith("Controls without a picture for a state the pointer brings"), 1);
  std::string line;
  for (const std::string& text : Texts())
    if (text.rfind("Controls without", 0) == 0) line = text;
  // ParseBound has renamed the parameter to p0, and the search for "IMAGE_PARAM_KNOB p" still
  // matches as the start of that name. The action button lists no hover, because it was given that
  // picture.
  for (const char* named :
       {"IMAGE_PARAM_KNOB p", "(hover, focus, pushed)", "IMAGE_ACTION_BUTTON m.Popup (focus, pushed)"})
    EXPECT_NE(line.find(named), std::string::npos) << named << " in " << line;

  // A skin that names every state warns no more.
  const int complete = Warnings();
  ASSERT_TRUE(ParseBound(
      "<IMAGE_PARAM_BUTTON param_id=\"p\" image=\"strip.png\" image_hover=\"strip.png\" image_focus=\"strip.png\""
      " image_pushed=\"strip.png\"/>"));
  EXPECT_EQ(Warnings(), complete);
}

// A negative width counts as given, so the cell is not automatic. A width of "nan" counts as
// absent, and the layout then decides the width while the height stays at 7.
TEST_F(SkinControlsTest, InvisibleButtonsTakeTheirSizeOrFollowTheLayout) {
  struct Case {
    const char* attributes;
    C2DSize fixed;
    bool autoWidth, autoHeight;
  };
  const Case cases[] = {
      {"width=\"-5\" height=\"7\"", C2DSize(0, 7), false, false},
      {"height=\"7\"", C2DSize(0, 7), true, false},
      {"width=\"nan\" height=\"7\"", C2DSize(0, 7), true, false},
  };
  for (const Case& c : cases) {
    Orvel::GUI::CLightWidgetLayoutCell* cell = nullptr;
    // The PROBE is a child of the button, so the current layout group during its hook is the
    // button's own cell. The hook holds a reference to this turn's variable and is therefore
    // registered anew each turn.
    Probe([&](const Orvel::Containers::IConstNamedAttributes&) {
      cell = dynamic_cast<Orvel::GUI::CLightWidgetLayoutCell*>(Handler().GetContext().GetCurrentLayoutGroup());
    });
    ASSERT_TRUE(ParseBound(std::string("<INVISIBLE_PARAM_BUTTON param_id=\"p\" ") + c.attributes +
                           "><PROBE/></INVISIBLE_PARAM_BUTTON>"));
    ASSERT_NE(cell, nullptr) << c.attributes;
    EXPECT_EQ(cell->IsAutoWidth(), c.autoWidth) << c.attributes;
    EXPECT_EQ(cell->IsAutoHeight(), c.autoHeight) << c.attributes;
    if (!c.autoWidth || !c.autoHeight) {
      EXPECT_EQ(cell->GetFixedSize().GetHeight(), 7) << c.attributes;
    }
  }
}

// The thumb is 20 x 9 and the track 10 x 100. Half a thumb, 4 whole pixels, is added at both ends
// for a height of 108, and the wider of the two pictures gives the width of 20.
TEST_F(SkinControlsTest, LinearMeterHoldsItsThumbAtBothEndsUnlessTheSkinSizesIt) {
  struct Case {
    const char* attributes;
    C2DSize size;
  };
  // Margins of 4 at both ends already leave room for half the thumb, so the height stays at 100. A
  // width from the skin replaces the width alone: 40 x 108.
  const Case cases[] = {
      {"image=\"track.png\" thumb_image=\"thumb.png\"", C2DSize(20, 108)},
      {"image=\"track.png\" thumb_image=\"thumb.png\" margin_before=\"4\" margin_after=\"4\"", C2DSize(20, 100)},
      {"image=\"track.png\"", C2DSize(10, 100)},
      {"image=\"track.png\" thumb_image=\"thumb.png\" width=\"40\"", C2DSize(40, 108)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ParseBound(std::string("<IMAGE_PARAM_LINEAR_METER param_id=\"p\" ") + c.attributes + "/>"));
    auto* meter = Last<Orvel::DataModel::GUIWidgets::CGUIImageParamLinearMeter>();
    EXPECT_EQ(meter->GetMeterGraphics().GetSize(), c.size) << c.attributes;
  }
}

// Same pictures and same sum as for the meter: 100 + 4 + 4 gives 108. Turning off thumb_v_center
// does not change the size, and a height from the skin is taken as it is, even when it is shorter
// than the track.
TEST_F(SkinControlsTest, SliderSizesLikeTheMeterAndTakesTheSkinsSides) {
  struct Case {
    const char* attributes;
    C2DSize size;
  };
  const Case cases[] = {
      {"image=\"track.png\" thumb_image=\"thumb.png\"", C2DSize(20, 108)},
      {"image=\"track.png\" thumb_image=\"thumb.png\" thumb_v_center=\"0\"", C2DSize(20, 108)},
      {"image=\"track.png\" thumb_image=\"thumb.png\" height=\"50\"", C2DSize(20, 50)},
      {"image=\"track.png\"", C2DSize(10, 100)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ParseBound(std::string("<IMAGE_PARAM_SLIDER param_id=\"p\" ") + c.attributes + "/>"));
    auto* slider = Last<Orvel::DataModel::GUIWidgets::CSkinLinearParamSlider>();
    EXPECT_EQ(slider->GetSliderGraphics().GetSize(), c.size) << c.attributes;
  }
}

TEST_F(SkinControlsTest, PadsAndJoystickBindTheAxesTheyNameAndWarnWithoutAny) {
  // An axis without a binding refers to this one parameter, so comparing addresses tells bound
  // axes from unbound ones.
  auto& notFound = window.GetFakeSkinUI().GetSkinModel().GetParamNotFound();
  Request({"a"});
  ASSERT_TRUE(Parse("<PARAM id=\"a\"/><XY_PARAM_PAD y_param_id=\"a\"/><XYZ_IMAGE_PARAM_JOYSTICK x_param_id=\"a\"/>"));
  auto* pad = Last<Orvel::DataModel::GUIWidgets::CGUIParamMouseCoordinates>();
  auto* stick = Last<Orvel::DataModel::GUIWidgets::CGUIImageParamJoystick>();
  EXPECT_EQ(&pad->GetXControl().GetControlledParam(), &notFound);
  EXPECT_NE(&pad->GetYControl().GetControlledParam(), &notFound);
  EXPECT_NE(&stick->GetXControl().GetControlledParam(), &notFound);
  EXPECT_FALSE(stick->GetYControl().IsEnabled()) << "an unbound x or y is disabled";
  EXPECT_FALSE(stick->GetMouseControl().IsZEnabled()) << "no third axis without z";
  // One bound axis is enough to keep both controls quiet, although the pad lacks x and the
  // joystick lacks y and z.
  EXPECT_EQ(Warnings(), 0);

  ASSERT_TRUE(ParseBound("<XY_ZOOM_SELECT_PAD y_zoom_param_id=\"p\" color=\"#102030\"/>"));
  auto* zoom = Last<Orvel::DataModel::GUIWidgets::CGUIXYZoomSelector>();
  // The selector is given its vertical zoom alone, so the horizontal one must stay unbound.
  EXPECT_EQ(&zoom->GetXZoomControl().GetControlledParam(), &notFound);
  EXPECT_NE(&zoom->GetYZoomControl().GetControlledParam(), &notFound);
  EXPECT_EQ(zoom->GetSelectorGraphics().GetRectangleGraphics().GetColor(),
            (Orvel::Graphics::CRGBColor{0x10, 0x20, 0x30}));
  EXPECT_EQ(Warnings(), 0) << "the zoom pad never warns";

  // Plain Parse will do here, since neither element names a parameter. With no axis at all, each
  // control warns once and lists the axes it could have had.
  ASSERT_TRUE(Parse("<XY_PARAM_PAD/><XYZ_IMAGE_PARAM_JOYSTICK/>"));
  EXPECT_EQ(Count("XY_PARAM_PAD, not connected to any parameter (x or y)"), 1);
  EXPECT_EQ(Count("XYZ_IMAGE_PARAM_JOYSTICK, not connected to any parameter (x, y or z)"), 1);
}

// A pixel range is published on request, whether or not its axis is bound or its attribute given:
// x has a range but no parameter, z a parameter but no range. The y range was not requested, so it
// must be missing.
TEST_F(SkinControlsTest, ScratchPadPublishesItsPixelRangesAndWarnsWithoutAnAxis) {
  Request({"pad.x_pixel_range", "pad.z_pixel_range"});
  ASSERT_TRUE(ParseBound("<XYZ_PARAM_SCRATCH_PAD id=\"pad\" z_param_id=\"p\" x_pixel_range=\"120\"/>"));
  auto* pad = Last<Orvel::DataModel::GUIWidgets::CParamScratchPad>();
  EXPECT_EQ(pad->GetXPixelRange(), 120);
  EXPECT_NE(&pad->GetZControl().GetControlledParam(), &window.GetFakeSkinUI().GetSkinModel().GetParamNotFound());
  Param* range = Published("pad.x_pixel_range");
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->GetInfo().GetDefault(), 120.0);
  // Writing the published parameter reaches the pad that was already built, so the range can
  // change after the parse.
  range->SetValue(300);
  EXPECT_EQ(pad->GetXPixelRange(), 300);
  EXPECT_NE(Published("pad.z_pixel_range"), nullptr);
  EXPECT_EQ(Published("pad.y_pixel_range"), nullptr) << "never referred to";
  EXPECT_EQ(Warnings(), 0);

  ASSERT_TRUE(Parse("<XYZ_PARAM_SCRATCH_PAD/>"));
  EXPECT_EQ(Count("XYZ_PARAM_SCRATCH_PAD, not connected to any parameter (x, y or z)"), 1);
}

// A press or drag of the left button, without modifiers.
class CLeftDrag : public Orvel::GUI::IMouseEvent {
 public:
  explicit CLeftDrag(Orvel::Core::C2DPoint p) : mP(p) {}
  // There is no platform event behind this one, so the code under test has to work from the
  // position and the button alone.
  Orvel::GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
  Orvel::Core::C2DPoint GetPosition() const override { return mP; }
  bool IsModifierDown(int) const override { return false; }
  // Button 0 is the left one.
  bool IsButtonDown(int button) const override { return button == 0; }
  bool IsAnyButtonDown() const override { return true; }

 private:
  Orvel::Core::C2DPoint mP;
};

// An axis without a pixel range keeps the pad's 40 pixels; one with a range takes it.
TEST_F(SkinControlsTest, ScratchPadAxesWithoutAPixelRangeKeepFortyPixels) {
  // A drag moves the position by its pixels divided by the range, starting from 0.5. With 40
  // pixels, 10 / 40 adds 0.25 and gives 0.75; with 20, 10 / 20 adds 0.5 and gives 1.0. A range
  // that is no number, such as "wide", leaves the 40 in place.
  const struct {
    const char* ranges;
    double x, y;  // after a drag 10 px right and 10 px up from the middle
  } cases[] = {
      {"", 0.75, 0.75},
      {" x_pixel_range=\"20\"", 1.0, 0.75},
      {" y_pixel_range=\"0\"", 0.75, 0.5},  // 0 turns the axis off
      {" x_pixel_range=\"wide\"", 0.75, 0.75},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each parse declares new names, as the model keeps those of earlier parses.
    const std::string x = "sx" + std::to_string(n), y = "sy" + std::to_string(n++);
    ASSERT_TRUE(Parse("<PARAM id=\"" + x + "\" max=\"1\"/><PARAM id=\"" + y + "\" max=\"1\"/>" +
                      "<XYZ_PARAM_SCRATCH_PAD x_param_id=\"" + x + "\" y_param_id=\"" + y +
                      "\" width=\"100\" height=\"100\"" + c.ranges + "/>"))
        << c.ranges;
    auto* pad = Last<Orvel::DataModel::GUIWidgets::CParamScratchPad>();
    ASSERT_NE(pad, nullptr);
    // No case gives a range for z, so it shows the unchanged 40 each time.
    EXPECT_EQ(pad->GetZPixelRange(), 40) << c.ranges;
    // Both axes are put in the middle first, which leaves equal room either way and makes the
    // expected values simple sums.
    pad->GetXControl().SetPosition(0.5);
    pad->GetYControl().SetPosition(0.5);
    auto& mouse = pad->GetMouseControl();
    mouse.OnLeftButtonDown(CLeftDrag({50, 50}));
    // From (50, 50) to (60, 40) is 10 right and 10 up. Screen y falls on the way up while the y
    // axis must rise, which is why both expected values grow.
    mouse.OnMouseDrag(CLeftDrag({60, 40}));
    mouse.OnLeftButtonUp(CLeftDrag({60, 40}));
    EXPECT_NEAR(pad->GetXControl().GetPosition(), c.x, 1e-12) << c.ranges;
    EXPECT_NEAR(pad->GetYControl().GetPosition(), c.y, 1e-12) << c.ranges;
  }
}

// With neither side given, the layout decides both, and the action waits for more than the press
// of the button.
TEST_F(SkinControlsTest, InvisibleActionButtonWithoutASizeFollowsTheLayout) {
  Orvel::GUI::CLightWidgetLayoutCell* cell = nullptr;
  // The hook runs inside the button element, where the current layout group is the cell that holds
  // the button.
  Probe([&](const Orvel::Containers::IConstNamedAttributes&) {
    cell = dynamic_cast<Orvel::GUI::CLightWidgetLayoutCell*>(Handler().GetContext().GetCurrentLayoutGroup());
  });
  ASSERT_TRUE(
      Parse("<POPUP_MENU id=\"m\"/><INVISIBLE_ACTION_BUTTON action=\"m.Popup\"><PROBE/></INVISIBLE_ACTION_BUTTON>"))
      << ::testing::PrintToString(Texts());
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->IsAutoWidth());
  EXPECT_TRUE(cell->IsAutoHeight());
  auto* button = Last<Orvel::DataModel::GUIWidgets::CGUIInvisibleActionButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->GetUserControl().IsExecuteOnMouseDown());
}

TEST_F(SkinControlsTest, ParamTextFitsItsTextUnlessTheSkinGivesAWidth) {
  Orvel::GUI::CLightWidgetLayoutCell* cell = nullptr;
  Probe([&](const Orvel::Containers::IConstNamedAttributes&) {
    cell = dynamic_cast<Orvel::GUI::CLightWidgetLayoutCell*>(Handler().GetContext().GetCurrentLayoutGroup());
  });
  ASSERT_TRUE(ParseBound("<PARAM_TEXT param_id=\"p\" value_suffix=\" dB\"><PROBE/></PARAM_TEXT>"));
  ASSERT_NE(cell, nullptr);
  auto* text = Last<Orvel::DataModel::GUIWidgets::CGUIParamTextWidget>();
  // The text is measured through the widget's own drawer, so the expected size follows whatever
  // font the test runs with.
  const C2DSize measured = text->GetTextDrawer().GetTextExtent(0, nullptr);
  EXPECT_GT(measured.GetWidth(), 0);
  EXPECT_EQ(cell->GetFixedSize(), measured) << "the size of its text";
  // Without word_break in the skin the wrapping flag must be clear, or the text could be broken
  // instead of setting the width.
  EXPECT_EQ(text->GetTextDrawer().GetTextAlignment().flags & Orvel::Graphics::CTextFormat::kWordBreak, 0);
  EXPECT_GT(text->GetTextDrawer().GetSize().GetWidth(), 0) << "sized to its text";

  // The hook is still registered and runs again, pointing cell at the second element's layout
  // cell.
  ASSERT_TRUE(ParseBound("<PARAM_TEXT param_id=\"p\" width=\"200\"><PROBE/></PARAM_TEXT>"));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetFixedSize().GetWidth(), 200);
}

// The drawer follows the linked parameter's text: one line without a width, wrapped lines within one.
TEST_F(SkinControlsTest, ParamTextWithWordBreakWrapsInItsWidthAndGrowsDown) {
  // The tag is left open so that the same element can be closed as it is or given a width first.
  const std::string text =
      "<PARAM_TEXT param_id=\"p\" content=\"gain in decibels over the reference level\" word_break=\"true\"";
  ASSERT_TRUE(ParseBound(text + "/>"));
  // The size is copied before the next parse, so the comparison below does not depend on the first
  // widget.
  const C2DSize line = Last<Orvel::DataModel::GUIWidgets::CGUIParamTextWidget>()->GetTextDrawer().GetSize();
  EXPECT_GT(line.GetWidth(), 120) << "no width: one line";
  ASSERT_TRUE(ParseBound(text + " width=\"60\"/>"));
  Orvel::Graphics::CTextDrawer& wrapped = Last<Orvel::DataModel::GUIWidgets::CGUIParamTextWidget>()->GetTextDrawer();
  EXPECT_EQ(wrapped.GetSize().GetWidth(), 60);
  // The single line is wider than 120 pixels, so it cannot fit into two lines of 60 and needs at
  // least three.
  EXPECT_GE(wrapped.GetSize().GetHeight(), 3 * line.GetHeight()) << "wrapped into lines of 60 px";
  // Measuring again at 60 pixels has to agree with the height the drawer gave itself, or lines
  // would be cut off or space left over.
  EXPECT_EQ(wrapped.GetTextExtent(60, nullptr).GetHeight(), wrapped.GetSize().GetHeight());
  EXPECT_LE(wrapped.GetTextExtent(60, nullptr).GetWidth(), 60);
}

// The content holds &#10;, the XML reference for a line feed, so the second element has two lines
// by its own text, without wrapping.
TEST_F(SkinControlsTest, MultilineParamTextsWithoutWordBreakTakeTheirOwnLines) {
  for (const std::string element : {"PARAM_TEXT", "PARAM_TEXT_CONTROL"}) {
    ASSERT_TRUE(ParseBound("<" + element + " param_id=\"p\" content=\"gain\"/>" + "<" + element +
                           " param_id=\"p\" content=\"gain&#10;in dB\" multiline=\"true\"/>"));
    std::vector<C2DSize> sizes;
    // Both widget classes are gathered in the order of the window's list, so one loop serves
    // either element.
    for (const auto& widget : window.GetFakeSkinUI().GetLightWidgets()) {
      if (auto* text = dynamic_cast<Orvel::DataModel::GUIWidgets::CGUIParamTextWidget*>(widget.get()))
        sizes.push_back(text->GetTextDrawer().GetSize());
      if (auto* control = dynamic_cast<Orvel::DataModel::GUIWidgets::CGUIParamTextControl*>(widget.get()))
        sizes.push_back(control->GetTextDrawer().GetSize());
    }
    ASSERT_GE(sizes.size(), 2u) << element;
    // The last two entries are the pair just parsed: first the one-line element, then the two-line
    // one. Counting from the end keeps this right if the list holds more.
    const C2DSize line = sizes[sizes.size() - 2];
    const C2DSize lines = sizes.back();
    EXPECT_GT(line.GetHeight(), 0) << element;
    // The bounds allow two lines but not three, with 2 pixels of slack below. If one line is 16
    // high, 30 to 47 passes.
    EXPECT_GE(lines.GetHeight(), 2 * line.GetHeight() - 2) << element;
    EXPECT_LT(lines.GetHeight(), 3 * line.GetHeight()) << element;
  }
}

// A state without a usable colour of its own falls back to text_color. Hover has a # colour and
// takes it; focus names "red", which is not read as one; normal and disabled have none here.
TEST_F(SkinControlsTest, ParamTextControlColoursEachStateFromTheCurrentTextColour) {
  ASSERT_TRUE(
      ParseBound("<PARAM_TEXT_CONTROL param_id=\"p\" text_color=\"#112233\" text_color_hover=\"#ff0000\" "
                 "text_color_focus=\"red\" reset_modifier_key=\"ctrl\"/>"));
  auto* control = Last<Orvel::DataModel::GUIWidgets::CGUIParamTextControl>();
  const Orvel::Graphics::CRGBColor current{0x11, 0x22, 0x33};
  auto& graphics = control->GetTextGraphics();
  // The index is the state value: 0 disabled, 1 normal, 2 focused and 3 mouse over.
  EXPECT_EQ(Orvel::DataModel::GUIWidgets::CTextControlGraphicsTestAccess::GetStateTextColor(graphics, 1), current);
  EXPECT_EQ(Orvel::DataModel::GUIWidgets::CTextControlGraphicsTestAccess::GetStateTextColor(graphics, 3),
            (Orvel::Graphics::CRGBColor{255, 0, 0}));
  EXPECT_EQ(Orvel::DataModel::GUIWidgets::CTextControlGraphicsTestAccess::GetStateTextColor(graphics, 2), current)
      << "not a # colour";
  EXPECT_EQ(Orvel::DataModel::GUIWidgets::CTextControlGraphicsTestAccess::GetStateTextColor(graphics, 0), current);
  EXPECT_EQ(control->GetMouseControl().GetResetModifierKey(), 2);
  // Besides its colours, the control must have been bound to the parameter that param_id names.
  EXPECT_NE(&control->GetParamControl().GetControlledParam(),
            &window.GetFakeSkinUI().GetSkinModel().GetParamNotFound());
}

// ---- state images and hostile pictures (the reader runs inside a PROBE element, the skin's folder set)

class SkinStateImageTest : public SkinControlsTest {
 protected:
  // Writes one picture for each way a hit can be decided, plus one that is too tall. The checks
  // here are EXPECT, because a fatal assertion returns from its function and cannot stand in a
  // constructor.
  SkinStateImageTest() {
    PngSpec clear;  // RGBA, see-through but for one opaque pixel at (2, 2)
    clear.width = 6;
    clear.height = 6;
    clear.colourType = 6;
    clear.pixel = {200, 40, 40, 0};
    clear.oddX = 2;
    clear.oddY = 2;
    clear.oddPixel = {200, 40, 40, 255};
    EXPECT_TRUE(WritePng(folder + "/alpha.png", clear));
    // The bright pixel at (4, 4) differs from the opaque one at (2, 2) in the picture above, so a
    // hit tells which of the two decided it.
    PngSpec mask;  // grey: hits only at (4, 4)
    mask.width = 6;
    mask.height = 6;
    mask.colourType = 0;
    mask.pixel = {0};
    mask.oddX = 4;
    mask.oddY = 4;
    mask.oddPixel = {255};
    EXPECT_TRUE(WritePng(folder + "/mask.png", mask));
    // Made through Picture, so the base fixture removes this file; the others are removed by this
    // class.
    Picture("opaque.png", 6, 6);
    // At 40000 rows it is taller than the 32767 that frame counts and widget sides are held to.
    PngSpec tall;
    tall.width = 1;
    tall.height = 40000;
    tall.pixel = {10, 20, 30};
    EXPECT_TRUE(WritePng(folder + "/tall.png", tall));
  }
  // Runs before the base destructor, and removes the three files that are not in its list.
  ~SkinStateImageTest() override {
    for (const char* name : {"alpha.png", "mask.png", "tall.png"}) std::remove((folder + "/" + name).c_str());
  }
};

// The parts are joined into one attribute name, so "image" and "_hover" look for image_hover. The
// loader answers true in each of these cases, even when the attribute is absent or the state lies
// past the catalog, and it does not enlarge the catalog.
TEST_F(SkinStateImageTest, EachPictureKindGoesToItsEntryAndOthersStayAsTheyWere) {
  struct Case {
    const char* probe;  // the PROBE element's attributes
    std::vector<const char*> parts;
    int state;
    const char* kind;  // "none": the entry stays empty
    bool hasMask;
  };
  // An alpha picture brings a mask of its own, while an opaque one has a mask just when an
  // attribute with the suffix _mouse_mask names one.
  const Case cases[] = {
      {R"(image="opaque.png")", {"image", "_hover"}, 1, "none", false},
      {R"(image="alpha.png")", {"image"}, 0, "alpha", true},
      {R"(image="opaque.png")", {"image"}, 1, "normal", false},
      {R"(image="opaque.png" image_mouse_mask="mask.png")", {"image"}, 1, "normal", true},
      {R"(image="opaque.png")", {"image"}, 5, "none", false},  // past the catalog's two entries
  };
  for (const Case& c : cases) {
    // Each case starts from an empty catalog of two entries, so whatever is found in it was put
    // there by this parse.
    Orvel::Graphics::CDynamicImageCatalog catalog(2);
    bool answered = false;
    Probe([&](const Orvel::Containers::IConstNamedAttributes& attributes) {
      // The names are passed as a braced list, whose length is fixed in the source, so one part
      // and two parts need separate calls.
      if (c.parts.size() == 1) {
        answered = Handler().LoadStateImage(catalog, attributes, {c.parts[0]}, c.state);
      } else {
        answered = Handler().LoadStateImage(catalog, attributes, {c.parts[0], c.parts[1]}, c.state);
      }
    });
    ASSERT_TRUE(Parse(std::string("<PROBE ") + c.probe + "/>")) << c.probe;
    EXPECT_TRUE(answered) << c.probe;
    EXPECT_EQ(catalog.GetImagesCount(), 2) << c.probe;
    const Orvel::Graphics::CImageElement* entry = catalog.GetElement(c.state);
    // The alpha class is tested for first; an entry of another class counts as "normal".
    const std::string kind = entry == nullptr                                                             ? "none"
                             : dynamic_cast<const Orvel::Graphics::CAlphaImageElement*>(entry) != nullptr ? "alpha"
                                                                                                          : "normal";
    EXPECT_EQ(kind, c.kind) << c.probe << " state " << c.state;
    if (entry != nullptr) {
      EXPECT_EQ(entry->GetMask() != nullptr, c.hasMask) << c.probe;
    }
    // When nothing was to be stored, the neighbouring entry must be empty as well, or the picture
    // went to the wrong state.
    if (std::string(c.kind) == "none" && c.state < 2) {
      EXPECT_EQ(catalog.GetElement(c.state == 0 ? 1 : 0), nullptr);
    }
  }
  EXPECT_EQ(Warnings(), 0) << ::testing::PrintToString(Texts());
}

TEST_F(SkinStateImageTest, AlphaPicturesAreHitOnlyWhereTheyShowAndAMouseMaskDecidesForOpaqueOnes) {
  Orvel::Graphics::CDynamicImageCatalog catalog(2);
  Probe([&](const Orvel::Containers::IConstNamedAttributes& attributes) {
    Handler().LoadStateImage(catalog, attributes, {"image"}, 0);
    // The mask's attribute name is built from the picture's, so "opaque" is paired with
    // opaque_mouse_mask and leaves the first picture alone.
    Handler().LoadStateImage(catalog, attributes, {"opaque"}, 1);
  });
  ASSERT_TRUE(Parse(R"(<PROBE image="alpha.png" opaque="opaque.png" opaque_mouse_mask="mask.png"/>)"));
  const Orvel::Core::C2DPoint origin(0, 0);
  EXPECT_TRUE(catalog.HitTest(0, {2, 2}, origin, 0.5f));
  EXPECT_FALSE(catalog.HitTest(0, {0, 0}, origin, 0.5f)) << "a clear pixel";
  // This is the mouse mask's bright pixel, but that mask belongs to entry 1, so entry 0 must still
  // miss here.
  EXPECT_FALSE(catalog.HitTest(0, {4, 4}, origin, 0.5f));
  EXPECT_TRUE(catalog.HitTest(1, {4, 4}, origin, 0.5f)) << "the mouse mask's one bright pixel";
  EXPECT_FALSE(catalog.HitTest(1, {2, 2}, origin, 0.5f)) << "opaque, but dark in its mouse mask";
}

TEST_F(SkinStateImageTest, HostilePicturesAndSidesWarnAndStayBounded) {
  struct Case {
    const char* skin;
    const char* warning;  // a warning starting with this text; null: none expected
  };
  // The tall picture as 40000 frames goes over the limit and warns, but as 2 frames each is 20000
  // high and fits. Missing files and paths that climb out of the skin's folder get the same
  // message, which quotes the path as written.
  const Case cases[] = {
      {R"(<IMAGE_PARAM_KNOB param_id="p" image="tall.png" images_count="40000"/>)",
       "IMAGE_PARAM_KNOB, 'images_count' 40000 out of 1..32767"},
      {R"(<IMAGE_PARAM_METER param_id="p" image="tall.png" images_count="2"/>)", nullptr},
      {R"(<IMAGE_PARAM_KNOB param_id="p" image="missing.png"/>)",
       "IMAGE_PARAM_KNOB, 'image': no picture from 'missing.png'"},
      {R"(<IMAGE_PARAM_KNOB param_id="p" image="../../x.png"/>)",
       "IMAGE_PARAM_KNOB, 'image': no picture from '../../x.png'"},
      {R"(<IMAGE_PARAM_LINEAR_METER param_id="p" image="track.png" width="nan" height="1e9"/>)", nullptr},
      {R"(<IMAGE_PARAM_SLIDER param_id="p" image="track.png" thumb_image="thumb.png" width="1e9" height="nan"/>)",
       nullptr},
  };
  for (const Case& c : cases) {
    // Clearing the log lets each case expect exactly one matching warning, whatever the cases
    // before it reported.
    log.Clear();
    // The answer of the parse is not checked; what matters is that a widget was still built and
    // how large it is.
    ParseBound(c.skin);
    const auto& widgets = window.GetFakeSkinUI().GetLightWidgets();
    ASSERT_FALSE(widgets.empty()) << c.skin;
    // The control is the last widget of the skin. Sides such as "nan" and "1e9" must still come
    // out between 0 and 32767.
    const C2DSize size = widgets.back()->GetSize();
    EXPECT_GE(size.width, 0) << c.skin;
    EXPECT_GE(size.height, 0) << c.skin;
    EXPECT_LE(size.width, 32767) << c.skin;
    EXPECT_LE(size.height, 32767) << c.skin;
    if (c.warning != nullptr) {
      EXPECT_EQ(CountStartingWith(c.warning), 1) << c.skin << ::testing::PrintToString(Texts());
    }
  }
}

}  // namespace
}  // namespace OrvelTest
