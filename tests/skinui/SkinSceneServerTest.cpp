// A skin's row of controls in a skin window under a real server: a film-strip knob, a slider, a parameter text
// control and an action button popping a menu, on the skin's own parameters and pictures. An XTest drag turns the
// knob (its parameter and the text follow); the menu's pick closes the skin window from inside the pick. The
// picture goes to skin-scene-row.png for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/ISkinModel.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "datamodel/actions/CAction.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/IRGBPixelAccess.h"
#include "graphics/resources/CResourcesManager.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "platform/responder/CScriptedResponder.h"
#include "platform/x11/CXInputReader.h"
#include "tests/serialization/TempFolder.h"
#include "tests/skinui/CGUISkinDataTestAccess.h"
#include "tests/support/CallCommand.h"
#include "tests/support/RecordingDialogResponder.h"
#include "tests/views/ViewsSupport.h"
#include "tests/x11/XTestServer.h"
#include "tools/common/BitmapPng.h"
#include "widgets/CGUIImageActionButton.h"
#include "widgets/CGUIImageParamButton.h"
#include "widgets/CGUIImageParamDropDownList.h"
#include "widgets/CGUIImageParamKnob.h"
#include "widgets/CGUIImageParamToggleSwitch.h"
#include "widgets/CGUIInvisibleWidgets.h"
#include "widgets/CGUIParamTextControl.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CGUISkinWindow;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Graphics::CRGBColor;
namespace SkinObject = Orvel::AppEngine::SkinObject;

// Where the host lies on the screen and how large it is; the height and width match those in the
// first skin.
constexpr int kLeft = 40;
constexpr int kTop = 40;
constexpr int kWidth = 360;
constexpr int kHeight = 120;
// The knob's strip is 16 frames of 48 pixels, one above the other, so 48 x 768. The count must
// agree with images_count in the skin, and the side enters the expected positions in the test.
constexpr int kKnobFrames = 16;
constexpr int kKnobSide = 48;

// Margin 10, spacing 12: knob at 10, slider at 70, text at 106, button at 198.
constexpr const char* kSkin = R"SKIN(<SKIN width="360" height="120" background_color="#1C2A36" text_color="#E8E0C8"
      font_size="13">
  <PARAM id="gain" min="-24" max="24" default="0" unit="dB"/>
  <PARAM id="mix" min="0" max="100" default="75" unit="%"/>
  <POPUP_MENU id="presets">
    <MENU_ITEM name="Keep open"/>
    <MENU_ITEM name="Close the skin" action_id="close"/>
  </POPUP_MENU>
  <ROW margin="10" spacing="12">
    <IMAGE_PARAM_KNOB param_id="gain" image="knob.png" image_hover="knob.png" image_focus="knob.png"
                      image_pushed="knob_pushed.png" images_count="16"/>
    <IMAGE_PARAM_SLIDER param_id="mix" image="track.png" thumb_image="thumb.png" image_hover="track.png"
                        image_focus="track.png" thumb_image_hover="thumb.png" thumb_image_focus="thumb.png"/>
    <PARAM_TEXT_CONTROL param_id="gain" width="80" text_h_align="left"/>
    <IMAGE_ACTION_BUTTON action="presets.Popup" image="button.png" image_hover="button.png"
                         image_focus="button.png" image_pushed="button.png"/>
  </ROW>
</SKIN>)SKIN";

// A small canvas for the skins' pictures: fill rectangles, then write once. The pixel access is
// made from the bitmap, so the bitmap must stay declared first, as members are initialised in that
// order.
class CPicture {
 public:
  CPicture(int width, int height) : mBitmap(C2DSize(width, height), 32), mPixels(mBitmap.CreatePixelAccess()) {}
  void Fill(const C2DRectangle& rect, CRGBColor color) {
    // The right and bottom edges are exclusive and nothing is clipped, so the rectangle must lie
    // within the picture.
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      for (int x = rect.x; x < rect.x + rect.width; ++x) mPixels->SetPixel({x, y}, color);
  }
  bool Write(const std::string& path) {
    // The pixel access is given up before the bitmap is encoded, so Fill must not be called after
    // Write.
    mPixels.reset();
    return Orvel::Tools::WriteBitmapPng(mBitmap, path.c_str(), "skinui_scene_x11_tests");
  }

 private:
  Orvel::Graphics::CDIBBitmap mBitmap;
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> mPixels;
};

std::uint32_t PixelAt(const Orvel::Graphics::CDIBBitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.GetBits() + (y * bitmap.GetSize().width + x) * 4;
  // Packs the pixel as 0xRRGGBB, so it compares directly with a skin's colour text: #1C2A36 is
  // 0x1C2A36. The fourth byte is left out.
  return static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

// Writes the pictures and the skin into a temporary folder and creates the native host; opening
// the skin is left to the test. The helpers find widgets by type and parameters by id, and paint
// the host into a bitmap.
class SkinSceneServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    if (IsSkipped()) return;
    // The skin names its pictures without a path, so they are written beside skin.xml, before a
    // test opens it.
    WritePictures();
    std::ofstream(Path("skin.xml"), std::ios::binary | std::ios::trunc) << kSkin;
    for (int i = 0; i < 8; ++i) boxes.QueueBoxAnswer(0);
    ParkPointer(display);
    window = std::make_unique<CGUISkinWindow>();
    host.SetSize(C2DSize(kWidth, kHeight));
    host.SetPosition(C2DPoint(kLeft, kTop));
    ASSERT_TRUE(host.Create(Orvel::Core::MakeWindowId(DefaultRootWindow(display))));
  }
  void TearDown() override {
    if (IsSkipped()) return;
    // The order matters: the window goes before the host it was opened in, and the shared
    // resources are released when no widget is left to use them.
    window.reset();
    host.Destroy();
    Orvel::GUI::CResourcesManager::GetInstance().Release(true);
  }
  std::string Path(const char* name) const { return folder / name; }

  // Knob frames: a dark face with a lit bar from the bottom, frame / 15 high; held, the rim is light.
  void WritePictures() {
    WriteKnob("knob.png", CRGBColor{60, 64, 70});
    WriteKnob("knob_pushed.png", CRGBColor{200, 204, 210});
    WriteOthers();
  }
  void WriteKnob(const char* name, CRGBColor rim) {
    CPicture knob(kKnobSide, kKnobSide * kKnobFrames);
    for (int frame = 0; frame < kKnobFrames; ++frame) {
      const int top = frame * kKnobSide;
      // The whole frame is filled with the rim colour and then covered two pixels in by the face,
      // which leaves the rim as a border.
      knob.Fill(C2DRectangle(0, top, kKnobSide, kKnobSide), rim);
      knob.Fill(C2DRectangle(2, top + 2, kKnobSide - 4, kKnobSide - 4), CRGBColor{34, 38, 44});
      // At most 40 pixels, in whole numbers: frame 0 gives 0, frame 1 gives 40 / 15 = 2, frame 8
      // gives 21 and frame 15 gives 40. The bar ends four pixels above the frame's bottom, so the
      // full one also starts four below its top.
      const int lit = (kKnobSide - 8) * frame / (kKnobFrames - 1);
      knob.Fill(C2DRectangle(8, top + kKnobSide - 4 - lit, kKnobSide - 16, lit), CRGBColor{240, 170, 40});
    }
    ASSERT_TRUE(knob.Write(Path(name)));
  }
  void WriteOthers() {
    CPicture track(8, 70);
    track.Fill(C2DRectangle(0, 0, 8, 70), CRGBColor{70, 76, 84});
    track.Fill(C2DRectangle(3, 0, 2, 70), CRGBColor{20, 22, 26});
    ASSERT_TRUE(track.Write(Path("track.png")));
    // The thumb is 24 wide and the track only 8, so it is the thumb that sets the slider's width
    // in the row.
    CPicture thumb(24, 10);
    thumb.Fill(C2DRectangle(0, 0, 24, 10), CRGBColor{220, 224, 230});
    thumb.Fill(C2DRectangle(0, 4, 24, 2), CRGBColor{200, 60, 50});
    ASSERT_TRUE(thumb.Write(Path("thumb.png")));
    CPicture button(36, 24);
    button.Fill(C2DRectangle(0, 0, 36, 24), CRGBColor{90, 120, 170});
    button.Fill(C2DRectangle(8, 10, 20, 4), CRGBColor{240, 240, 240});
    ASSERT_TRUE(button.Write(Path("button.png")));
  }
  void Settle(int rounds = 20) {
    // The condition is never true, so each round runs for its full time and handles whatever
    // arrives. The name is qualified because the fixture's own PumpUntil would hide the free
    // function.
    for (int i = 0; i < rounds; ++i)
      OrvelTest::PumpUntil(
          display, loop, [] { return false; }, 1);
  }
  bool Picture(Orvel::Graphics::CDIBBitmap& bitmap, const char* name) {
    // The picture is painted from the view tree and not read back from the screen, so the host
    // must have been created first.
    auto* node = static_cast<Orvel::GUI::CViewNode*>(host.GetNativeHandle());
    Orvel::GUI::PaintViewTree(node, bitmap, C2DRectangle(C2DPoint(), bitmap.GetSize()));
    return Orvel::Tools::WriteBitmapPng(bitmap, name, "skinui");
  }
  template <class Widget>
  Widget* FindWidget() {
    // The first match in the walk wins, and a derived class matches as well. The result is null
    // when the skin has no such widget, so tests check it before use.
    Widget* found = nullptr;
    Orvel::AppEngine::CGUISkinDataTestAccess::ForEachLightWidget(window->GetSkinData(),
                                                                 [&](Orvel::GUI::ILightWidget* widget) {
                                                                   if (found == nullptr)
                                                                     found = dynamic_cast<Widget*>(widget);
                                                                 });
    return found;
  }
  // The widget's centre in the host's coordinates.
  static C2DPoint CentreOf(Orvel::GUI::ILightWidget& widget) {
    // Starts from the middle of the widget and adds the position of each parent on the way up. For
    // the knob this gives 24 + 10 + 58 = 92 across.
    C2DPoint at(widget.GetSize().width / 2, widget.GetSize().height / 2);
    for (Orvel::GUI::ILightWidget* w = &widget; w != nullptr; w = w->GetParent()) {
      at.x += w->GetPosition().x;
      at.y += w->GetPosition().y;
    }
    return at;
  }
  template <class T>
  T* Find(const char* id) {
    // Also null when the id exists but belongs to an object of another type than the one asked
    // for.
    return Orvel::AppEngine::FindSkinModelObject<T>(&window->GetSkinUI().GetSkinModel().GetObjects(), id, false);
  }

  CTempFolder folder;
  Orvel::GUI::CIsolationWidget host;
  // The pick's action closes the skin window from inside the menu's pick; it outlives the window.
  int closes = 0;
  Orvel::DataModel::Objects::CAction close{new CCallCommand([this] {
                                             ++closes;
                                             // Destroy closes the window but leaves the object
                                             // alive: the call comes from inside the window's own
                                             // menu pick, so freeing the object here would pull it
                                             // away from the code still running.
                                             window->Destroy();
                                           }),
                                           1};
  // Made once the run loop is bound to the test's thread.
  std::unique_ptr<CGUISkinWindow> window;
  CRecordingDialogResponder boxes;
};

// Opens the skin, checks the layout against the widths worked out by hand, drags the knob and
// follows the value into the text and the picture, then closes the skin through its own menu. The
// last steps make sure that nothing still runs on the closed window.
TEST_F(SkinSceneServer, ADragTurnsTheKnobAndAPickClosingTheSkinReturnsIntoNothingDestroyed) {
  // The menu item refers to the action by its id, so the model must hold it before the skin is
  // opened.
  window->GetSkinData().GetModel().AddAction("close", static_cast<Orvel::DataModel::Objects::IConstAction*>(&close), 0);
  window->SetSize(C2DSize(kWidth, kHeight));
  ASSERT_TRUE(window->OpenSkin(&host, Path("skin.xml").c_str(), true));
  ASSERT_TRUE(window->IsOpen());
  Settle();
  auto* gain = Find<SkinObject::Param>("gain");
  ASSERT_NE(gain, nullptr);
  ASSERT_EQ(gain->GetValue(), 0.0);
  auto* text = FindWidget<Orvel::DataModel::GUIWidgets::CGUIParamTextControl>();
  auto* knob = FindWidget<Orvel::DataModel::GUIWidgets::CGUIImageParamKnob>();
  auto* button = FindWidget<Orvel::DataModel::GUIWidgets::CGUIImageActionButton>();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(knob, nullptr);
  ASSERT_NE(button, nullptr);
  const C2DPoint knobCentre = CentreOf(*knob);
  const C2DPoint buttonCentre = CentreOf(*button);
  // The row is centred in the skin: 244 wide, the knob 10 past its left end, the button 182 further on.
  EXPECT_EQ(knobCentre.x, (kWidth - 244) / 2 + 10 + kKnobSide / 2) << "the row's margin";
  // Half the knob, a gap, the slider, a gap, the text, a gap and half the button: 24 + 12 + 24 +
  // 12 + 80 + 12 + 18 = 182.
  EXPECT_EQ(buttonCentre.x - knobCentre.x, kKnobSide / 2 + 12 + 24 + 12 + 80 + 12 + 18) << "widths and spacing";
  Orvel::Graphics::CDIBBitmap opened(C2DSize(kWidth, kHeight), 32);
  EXPECT_TRUE(Picture(opened, "skin-scene-opened.png"));
  // Taken as a copy, because the control's value changes during the drag and the two are compared
  // afterwards.
  const std::string before = text->GetTextViewer().GetValue();

  // Up by 40 pixels from the knob's centre.
  const C2DPoint knobOnScreen = knob->GetScreenPosition();
  const int knobX = knobOnScreen.x + kKnobSide / 2;
  const int knobY = knobOnScreen.y + kKnobSide / 2;
  // The views take input once mapped and shown.
  const auto start = std::chrono::steady_clock::now();
  // Pumps for at least 400 milliseconds, so events are handled during the wait, which a plain
  // sleep would not do.
  PumpUntil([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(400); });
  DragInSteps(display, knobX, knobY, knobX, knobY - 40, 8);
  // Only the direction is checked, since the exact gain depends on how far the knob turns per
  // pixel.
  EXPECT_TRUE(PumpUntil([&] { return gain->GetValue() > 0.0; })) << gain->GetValue();
  Settle();
  EXPECT_NE(std::string(text->GetTextViewer().GetValue()), before);

  Orvel::Graphics::CDIBBitmap picture(C2DSize(kWidth, kHeight), 32);
  EXPECT_TRUE(Picture(picture, "skin-scene-row.png"));
  // This point is near the right edge, well past the row, which ends at 58 + 244 = 302.
  EXPECT_EQ(PixelAt(picture, kWidth - 4, 4), 0x1C2A36u) << "the skin's background";
  // Six pixels above the frame's lower edge is row 42 of 48. The bar covers it from frame 1 on
  // (rows 42 and 43) but not in frame 0, so the colour proves that the knob has left the frame at
  // the bottom of its range.
  EXPECT_EQ(PixelAt(picture, knobCentre.x, knobCentre.y + kKnobSide / 2 - 6), 0xF0AA28u)
      << "the knob's frame lit from below";

  // The button posts the menu; the responder picks "Close the skin".
  Orvel::GUI::CScriptedResponder menus;
  menus.Install();
  // Items count from 0, so 1 is the second entry, the one bound to the close action.
  menus.AnswerMenuItem(1);
  const C2DPoint buttonOnScreen = button->GetScreenPosition();
  ClickAt(display, buttonOnScreen.x + button->GetSize().width / 2, buttonOnScreen.y + button->GetSize().height / 2);
  EXPECT_TRUE(PumpUntil([&] { return closes == 1; }));
  // Whatever was still queued at the pick is handled while the closed window object exists; the
  // Settle after the reset does the same once it is gone.
  Settle();
  EXPECT_EQ(menus.GetAskedCount(), 1);
  EXPECT_FALSE(window->IsOpen());
  window.reset();
  Settle();
}

// The image parameter controls of a skin: a three-position button, a momentary switch, a menu button, a
// film-strip meter, a linear meter and an invisible button over an image, on the skin's own parameters.
constexpr const char* kControlsSkin = R"SKIN(<SKIN width="360" height="110" background_color="#22262C">
  <PARAM id="mode" min="0" max="1" default="0"/>
  <PARAM id="hold" type="boolean" default="0"/>
  <PARAM id="shape" type="enumeration" enum_values="Bell;Shelf;Notch;Cut" default="0"/>
  <PARAM id="level" min="0" max="1" default="0.625"/>
  <PARAM id="step" type="integer" min="0" max="3" default="0"/>
  <ROW margin="10" spacing="10">
    <IMAGE_PARAM_BUTTON param_id="mode" image="mode.png" image_hover="mode.png" image_focus="mode.png"
                        image_pushed="mode.png" images_count="3"/>
    <IMAGE_PARAM_TOGGLE_SWITCH param_id="hold" image="switch.png" image_hover="switch_hover.png"
                               image_focus="switch.png" image_pushed="switch_pushed.png"/>
    <IMAGE_PARAM_MENU_BUTTON param_id="shape" image="menu.png" image_hover="menu.png" image_focus="menu.png"
                             image_pushed="menu.png"/>
    <IMAGE_PARAM_METER param_id="level" image="meter.png" images_count="8"/>
    <IMAGE_PARAM_LINEAR_METER param_id="level" image="track.png" image_selected="track_on.png"
                              thumb_image="thumb.png"/>
    <LAYER_STACK>
      <IMAGE image="pad.png"/>
      <INVISIBLE_PARAM_BUTTON param_id="step" positions_count="4" width="40" height="40"/>
    </LAYER_STACK>
  </ROW>
</SKIN>)SKIN";

// Adds a second skin and its pictures to the scene fixture, whose host, window and helpers it
// reuses.
class SkinControlsServer : public SkinSceneServer {
 protected:
  void SetUp() override {
    SkinSceneServer::SetUp();
    if (IsSkipped()) return;
    // Three 40 x 40 frames: dark red, amber, green.
    const CRGBColor modes[] = {{150, 40, 40}, {220, 160, 40}, {60, 180, 80}};
    // One column of three frames, matching images_count="3" in the skin; frame i starts at row i *
    // 40.
    CPicture mode(40, 120);
    for (int i = 0; i < 3; ++i) mode.Fill(C2DRectangle(0, i * 40, 40, 40), modes[i]);
    Write(mode, "mode.png");
    // The three states differ in colour, so the saved pictures show which one the switch was in.
    Plain("switch.png", 30, 40, {70, 80, 90});
    Plain("switch_hover.png", 30, 40, {90, 100, 110});
    Plain("switch_pushed.png", 30, 40, {240, 240, 120});
    Plain("menu.png", 50, 24, {80, 110, 160});
    // Eight 12 x 60 frames lit from the bottom, frame i with i + 1 of eight segments.
    CPicture meter(12, 480);
    for (int frame = 0; frame < 8; ++frame) {
      meter.Fill(C2DRectangle(0, frame * 60, 12, 60), CRGBColor{30, 34, 38});
      // Rounded down to whole pixels: frame 0 lights 60 / 8 = 7 rows, frame 3 lights 30 and frame
      // 7 all 60.
      const int lit = 60 * (frame + 1) / 8;
      meter.Fill(C2DRectangle(2, frame * 60 + 60 - lit, 8, lit), CRGBColor{80, 220, 120});
    }
    Write(meter, "meter.png");
    Plain("track.png", 10, 80, {50, 54, 60});
    Plain("track_on.png", 10, 80, {60, 150, 230});
    Plain("thumb.png", 16, 6, {240, 240, 240});
    Plain("pad.png", 40, 40, {120, 70, 140});
    std::ofstream(Path("controls.xml"), std::ios::binary | std::ios::trunc) << kControlsSkin;
  }
  void TearDown() override {
    // The interval is shared by the whole process and the test sets it to 0, so it is put back
    // here, where it also happens after a failed assertion.
    Orvel::GUI::X11::CClickCounter::SetIntervalForTests(Orvel::GUI::X11::CClickCounter::kInterval);
    SkinSceneServer::TearDown();
  }
  void Plain(const char* name, int width, int height, CRGBColor color) {
    CPicture picture(width, height);
    picture.Fill(C2DRectangle(0, 0, width, height), color);
    Write(picture, name);
  }
  void Write(CPicture& picture, const char* name) { ASSERT_TRUE(picture.Write(Path(name))); }
  template <class Widget>
  C2DPoint ScreenCentre(Widget& widget) {
    // In screen coordinates, as XTest needs them; CentreOf gives the same point relative to the
    // host.
    const C2DPoint at = widget.GetScreenPosition();
    return {at.x + widget.GetSize().width / 2, at.y + widget.GetSize().height / 2};
  }
  void Button(bool down) {
    // The flush only sends the request and does not wait for its effect, so callers pump until
    // they see the change.
    XTestFakeButtonEvent(display, 1, down ? True : False, 0);
    XFlush(display);
  }
};

TEST_F(SkinControlsServer, ClicksStepTheButtonsTheSwitchHoldsAndTheMenuPicks) {
  // The skin is 110 high, ten less than the host made by the base fixture.
  window->SetSize(C2DSize(kWidth, 110));
  ASSERT_TRUE(window->OpenSkin(&host, Path("controls.xml").c_str(), true));
  const auto start = std::chrono::steady_clock::now();
  PumpUntil([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(400); });
  // Clicks in one place are single clicks, however fast.
  Orvel::GUI::X11::CClickCounter::SetIntervalForTests(0);
  auto* mode = Find<SkinObject::Param>("mode");
  auto* hold = Find<SkinObject::Param>("hold");
  auto* shape = Find<SkinObject::Param>("shape");
  auto* step = Find<SkinObject::Param>("step");
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(hold, nullptr);
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(step, nullptr);
  auto* button = FindWidget<Orvel::DataModel::GUIWidgets::CGUIImageParamButton>();
  auto* toggle = FindWidget<Orvel::DataModel::GUIWidgets::CGUIImageParamToggleSwitch>();
  auto* menu = FindWidget<Orvel::DataModel::GUIWidgets::CGUIImageParamDropDownList>();
  auto* invisible = FindWidget<Orvel::DataModel::GUIWidgets::CGUIInvisibleParamButton>();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(toggle, nullptr);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(invisible, nullptr);

  Orvel::Graphics::CDIBBitmap opened(C2DSize(kWidth, 110), 32);
  EXPECT_TRUE(Picture(opened, "skin-controls-opened.png"));

  const C2DPoint at = ScreenCentre(*button);
  std::vector<double> seen;
  // Three images spread over 0 to 1 give the positions 0, 0.5 and 1. Starting from 0, the clicks
  // step to 0.5, then 1, and the third wraps round to 0.
  for (int click = 0; click < 3; ++click) {
    const double before = mode->GetValue();
    ClickAt(display, at.x, at.y);
    // The result is not checked here: a click without effect would leave the old value in the list
    // and fail the comparison below.
    PumpUntil([&] { return mode->GetValue() != before; });
    seen.push_back(mode->GetValue());
  }
  EXPECT_EQ(seen, (std::vector<double>{0.5, 1.0, 0.0}));

  const C2DPoint switchAt = ScreenCentre(*toggle);
  XTestFakeMotionEvent(display, -1, switchAt.x, switchAt.y, 0);
  Button(true);
  EXPECT_TRUE(PumpUntil([&] { return hold->GetValue() == 1.0; }));
  // The button is still down at this point, so the picture shows the switch in its pushed state.
  Settle();
  Orvel::Graphics::CDIBBitmap held(C2DSize(kWidth, 110), 32);
  EXPECT_TRUE(Picture(held, "skin-controls-held.png"));
  // Press and release are sent apart because the switch keeps its value only while it is held: 1
  // until here, 0 after.
  Button(false);
  EXPECT_TRUE(PumpUntil([&] { return hold->GetValue() == 0.0; })) << "momentary";

  Orvel::GUI::CScriptedResponder menus;
  menus.Install();
  // Index 2 is "Notch", the third of the enumeration's values, and the parameter takes that index
  // as its value.
  menus.AnswerMenuItem(2);
  const C2DPoint menuAt = ScreenCentre(*menu);
  ClickAt(display, menuAt.x, menuAt.y);
  EXPECT_TRUE(PumpUntil([&] { return shape->GetValue() == 2.0; })) << shape->GetValue();
  EXPECT_EQ(menus.GetAskedCount(), 1);

  const C2DPoint stepAt = ScreenCentre(*invisible);
  // The button draws nothing itself, so the click lands on the pad picture's area. Four positions
  // over 0 to 3 are one apart, so a single click moves the parameter from 0 to 1.
  ClickAt(display, stepAt.x, stepAt.y);
  EXPECT_TRUE(PumpUntil([&] { return step->GetValue() == 1.0; })) << step->GetValue();
  Settle();
  Orvel::Graphics::CDIBBitmap after(C2DSize(kWidth, 110), 32);
  EXPECT_TRUE(Picture(after, "skin-controls-after.png"));
}

}  // namespace
}  // namespace OrvelTest
