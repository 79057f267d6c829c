// A skin's row of controls in a skin window under a real server: a film-strip knob, a slider, a parameter text
// control and an action button popping a menu, on the skin's own parameters and pictures. An XTest drag turns the
// knob (its parameter and the text follow); the menu's pick closes the skin window from inside the pick. The
// picture goes to skin-scene-row.png for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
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
#include "tests/support/CallCommand.h"
#include "tests/support/RecordingDialogResponder.h"
#include "tests/views/ViewsSupport.h"
#include "tests/x11/XTestServer.h"
#include "tools/common/BitmapPng.h"
#include "widgets/CGUIImageActionButton.h"
#include "widgets/CGUIImageParamKnob.h"
#include "widgets/CGUIParamTextControl.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CGUISkinWindow;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Graphics::CRGBColor;
namespace SkinObject = Orvel::AppEngine::SkinObject;

constexpr int kLeft = 40;
constexpr int kTop = 40;
constexpr int kWidth = 360;
constexpr int kHeight = 120;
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

class CPicture {
 public:
  CPicture(int width, int height) : mBitmap(C2DSize(width, height), 32), mPixels(mBitmap.CreatePixelAccess()) {}
  void Fill(const C2DRectangle& rect, CRGBColor color) {
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      for (int x = rect.x; x < rect.x + rect.width; ++x) mPixels->SetPixel({x, y}, color);
  }
  bool Write(const std::string& path) {
    mPixels.reset();
    return Orvel::Tools::WriteBitmapPng(mBitmap, path.c_str(), "skinui_scene_x11_tests");
  }

 private:
  Orvel::Graphics::CDIBBitmap mBitmap;
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> mPixels;
};

std::uint32_t PixelAt(const Orvel::Graphics::CDIBBitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.GetBits() + (y * bitmap.GetSize().width + x) * 4;
  return static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

class SkinSceneServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    if (IsSkipped()) return;
    std::string pattern = "/tmp/orvel-skinscene-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    folder = made != nullptr ? made : "/tmp";
    WritePictures();
    std::ofstream(Path("skin.xml"), std::ios::binary | std::ios::trunc) << kSkin;
    for (int i = 0; i < 8; ++i) boxes.QueueBoxAnswer(0);
    ParkPointer(display);
    window = std::make_unique<CGUISkinWindow>();
    host.SetSize(C2DSize(kWidth, kHeight));
    host.SetPosition(C2DPoint(kLeft, kTop));
    ASSERT_TRUE(host.Create(reinterpret_cast<void*>(static_cast<std::uintptr_t>(DefaultRootWindow(display)))));
  }
  void TearDown() override {
    if (IsSkipped()) return;
    window.reset();
    host.Destroy();
    for (const char* name : {"knob.png", "knob_pushed.png", "track.png", "thumb.png", "button.png", "skin.xml"})
      std::remove(Path(name).c_str());
    rmdir(folder.c_str());
    Orvel::GUI::CResourcesManager::GetInstance().Release(true);
  }
  std::string Path(const char* name) const { return folder + "/" + name; }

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
      knob.Fill(C2DRectangle(0, top, kKnobSide, kKnobSide), rim);
      knob.Fill(C2DRectangle(2, top + 2, kKnobSide - 4, kKnobSide - 4), CRGBColor{34, 38, 44});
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
    for (int i = 0; i < rounds; ++i)
      OrvelTest::PumpUntil(
          display, loop, [] { return false; }, 1);
  }
  bool Picture(Orvel::Graphics::CDIBBitmap& bitmap, const char* name) {
    auto* node = static_cast<Orvel::GUI::CViewNode*>(host.GetNativeHandle());
    Orvel::GUI::PaintViewTree(node, bitmap, C2DRectangle(C2DPoint(), bitmap.GetSize()));
    return Orvel::Tools::WriteBitmapPng(bitmap, name, "skinui");
  }
  template <class Widget>
  Widget* FindWidget() {
    Widget* found = nullptr;
    window->GetSkinData().ForEachLightWidget([&](Orvel::GUI::ILightWidget* widget) {
      if (found == nullptr) found = dynamic_cast<Widget*>(widget);
    });
    return found;
  }
  // The widget's centre in the host's coordinates.
  static C2DPoint CentreOf(Orvel::GUI::ILightWidget& widget) {
    C2DPoint at(widget.GetSize().width / 2, widget.GetSize().height / 2);
    for (Orvel::GUI::ILightWidget* w = &widget; w != nullptr; w = w->GetParent()) {
      at.x += w->GetPosition().x;
      at.y += w->GetPosition().y;
    }
    return at;
  }
  template <class T>
  T* Find(const char* id) {
    return Orvel::AppEngine::FindSkinModelObject<T>(&window->GetSkinUI().GetSkinModel().GetObjects(), id, false);
  }

  std::string folder;
  Orvel::GUI::CIsolationWidget host;
  // The pick's action closes the skin window from inside the menu's pick; it outlives the window.
  int closes = 0;
  Orvel::DataModel::Objects::CAction close{new CCallCommand([this] {
                                             ++closes;
                                             window->Destroy();
                                           }),
                                           1};
  // Made once the run loop is bound to the test's thread.
  std::unique_ptr<CGUISkinWindow> window;
  CRecordingDialogResponder boxes;
};

TEST_F(SkinSceneServer, ADragTurnsTheKnobAndAPickClosingTheSkinReturnsIntoNothingDestroyed) {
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
  EXPECT_EQ(buttonCentre.x - knobCentre.x, kKnobSide / 2 + 12 + 24 + 12 + 80 + 12 + 18) << "widths and spacing";
  Orvel::Graphics::CDIBBitmap opened(C2DSize(kWidth, kHeight), 32);
  EXPECT_TRUE(Picture(opened, "skin-scene-opened.png"));
  const std::string before = text->GetTextViewer().GetValue();

  // Up by 40 pixels from the knob's centre.
  const C2DPoint knobOnScreen = knob->GetScreenPosition();
  const int knobX = knobOnScreen.x + kKnobSide / 2;
  const int knobY = knobOnScreen.y + kKnobSide / 2;
  // The views take input once mapped and shown.
  const auto start = std::chrono::steady_clock::now();
  PumpUntil([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(400); });
  DragInSteps(display, knobX, knobY, knobX, knobY - 40, 8);
  EXPECT_TRUE(PumpUntil([&] { return gain->GetValue() > 0.0; })) << gain->GetValue();
  Settle();
  EXPECT_NE(std::string(text->GetTextViewer().GetValue()), before);

  Orvel::Graphics::CDIBBitmap picture(C2DSize(kWidth, kHeight), 32);
  EXPECT_TRUE(Picture(picture, "skin-scene-row.png"));
  EXPECT_EQ(PixelAt(picture, kWidth - 4, 4), 0x1C2A36u) << "the skin's background";
  EXPECT_EQ(PixelAt(picture, knobCentre.x, knobCentre.y + kKnobSide / 2 - 6), 0xF0AA28u)
      << "the knob's frame lit from below";

  // The button posts the menu; the responder picks "Close the skin".
  Orvel::GUI::CScriptedResponder menus;
  menus.Install();
  menus.AnswerMenuItem(1);
  const C2DPoint buttonOnScreen = button->GetScreenPosition();
  ClickAt(display, buttonOnScreen.x + button->GetSize().width / 2, buttonOnScreen.y + button->GetSize().height / 2);
  EXPECT_TRUE(PumpUntil([&] { return closes == 1; }));
  Settle();
  EXPECT_EQ(menus.GetAskedCount(), 1);
  EXPECT_FALSE(window->IsOpen());
  window.reset();
  Settle();
}

}  // namespace
}  // namespace OrvelTest
