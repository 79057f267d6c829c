// The skin root in a real skin window under a server: both forms size the window from the root and show its
// background; rows lay out inside it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "platform/x11/CXLibraryConnection.h"
#include "tests/serialization/TempFolder.h"
#include "tests/support/RecordingDialogResponder.h"
#include "tests/views/ViewsSupport.h"
#include "tests/x11/XTestServer.h"
#include "tools/common/BitmapPng.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CGUISkinWindow;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

// Red, green and blue of a pixel of a 32-bit bitmap.
std::vector<int> RgbAt(const Orvel::Graphics::CDIBBitmap& bitmap, int x, int y) {
  // The offset takes each row as width * 4 bytes: in a 200 pixel wide bitmap, pixel (60, 40)
  // starts at byte 40 * 800 + 240 = 32240. The bytes run blue, green, red, so they are read
  // backwards. There is no range check, so x and y must lie inside the bitmap.
  const std::uint8_t* p = bitmap.GetBits() + y * bitmap.GetSize().width * 4 + x * 4;
  return {p[2], p[1], p[0]};
}

class SkinRootServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    // A skip in the base SetUp ends only that function, so this one has to return by itself before
    // it goes on.
    if (IsSkipped()) return;
    for (int i = 0; i < 8; ++i) responder.QueueBoxAnswer(0);
  }

  CTempFolder folder;
  std::string path;
  CRecordingDialogResponder responder;
};

TEST_F(SkinRootServer, BothFormsSizeTheWindowAndShowTheBackground) {
  struct Case {
    const char* name;
    const char* root;
  } cases[] = {
      {"light", "<SKIN width='120' height='80' background_color='#3050A0'>"},
      {"native", "<SKIN light_mode='false' width='120' height='80' background_color='#3050A0'>"},
  };
  for (const Case& c : cases) {
    Orvel::GUI::CIsolationWidget host;
    // The host is larger than the 120 x 80 root on purpose: the strip left over is where the test
    // looks for pixels without the background.
    host.SetSize(C2DSize(200, 150));
    ASSERT_TRUE(host.Create(Orvel::Core::MakeWindowId(DefaultRootWindow(display))));
    CGUISkinWindow window;
    path = folder / "root.xml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before OpenSkin reads it. Truncating lets both cases share one path.
    std::ofstream(path, std::ios::trunc) << c.root << "<ROW width='50' height='30' margin='4'/></SKIN>";
    ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true)) << c.name;
    // The test does not size the window itself, so 120 x 80 can only have come from the root's
    // attributes.
    EXPECT_EQ(window.GetSize(), C2DSize(120, 80)) << c.name;

    Orvel::Graphics::CDIBBitmap picture(C2DSize(200, 150), 32);
    auto* node = static_cast<Orvel::GUI::CViewNode*>(host.GetNativeHandle());
    Orvel::GUI::PaintViewTree(node, picture, C2DRectangle(C2DPoint(), picture.GetSize()));
    const std::string png = std::string("skin-root-") + c.name + ".png";
    Orvel::Tools::WriteBitmapPng(picture, png.c_str(), "skinui");
    // The centre of the root and a point two pixels inside its far corner: together they show that
    // the colour covers the root's full size and not just the row.
    EXPECT_EQ(RgbAt(picture, 60, 40), (std::vector<int>{0x30, 0x50, 0xA0})) << c.name;
    EXPECT_EQ(RgbAt(picture, 118, 78), (std::vector<int>{0x30, 0x50, 0xA0})) << c.name;
    EXPECT_NE(RgbAt(picture, 150, 120), (std::vector<int>{0x30, 0x50, 0xA0})) << c.name << ": outside the root";
    // The window is taken down before the host it was opened in, and the next case starts with a
    // fresh pair.
    window.Destroy();
    host.Destroy();
  }
}

// The root is a widget like any other: its published pointer state follows the pointer in both forms, and
// "visible" false hides it.
TEST_F(SkinRootServer, TheRootsMouseOverFollowsThePointerAndVisibleHidesIt) {
  // XTest takes screen coordinates, so the outer window's position is added to every point meant
  // inside it.
  constexpr int kLeft = 40, kTop = 30;
  const Window outer = MapOverrideHost(display, kLeft, kTop, 200, 150);
  ASSERT_NE(outer, 0u);
  struct Case {
    const char* name;
    const char* form;
    bool visible;
  } cases[] = {
      // A light root takes the pointer only when the skin makes it mouse sensitive, as a picture does.
      {"light", "mouse_sensitive='true'", true},
      {"native", "light_mode='false'", true},
      {"light-hidden", "visible='false'", false},
      {"native-hidden", "light_mode='false' visible='false'", false},
  };
  for (const Case& c : cases) {
    Orvel::GUI::CIsolationWidget host;
    host.SetSize(C2DSize(200, 150));
    ASSERT_TRUE(host.Create(AsWindowId(outer))) << c.name;
    CGUISkinWindow window;
    path = folder / "root.xml";
    // The text refers to panel.mouse_over, and the lookup after opening relies on that parameter
    // being in the model.
    std::ofstream(path, std::ios::trunc)
        << "<SKIN id='panel' " << c.form << " width='120' height='80' background_color='#3050A0'>"
        << "<PARAM_TEXT param_id='panel.mouse_over' text_color='#FFFFFF' font_size='20'/></SKIN>";
    ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true)) << c.name;
    const auto* over = Orvel::AppEngine::FindSkinModelObject<Orvel::AppEngine::SkinObject::ConstParam>(
        &window.GetSkinUI().GetSkinModel().GetObjects(), "panel.mouse_over", false);
    ASSERT_NE(over, nullptr) << c.name;
    // Paints the host's view tree into a new bitmap and returns the pixel at (4, 4), just inside
    // the root's top left corner.
    const auto paint = [&](const std::string& suffix) {
      Orvel::Graphics::CDIBBitmap picture(C2DSize(200, 150), 32);
      auto* node = static_cast<Orvel::GUI::CViewNode*>(host.GetNativeHandle());
      Orvel::GUI::PaintViewTree(node, picture, C2DRectangle(C2DPoint(), picture.GetSize()));
      Orvel::Tools::WriteBitmapPng(picture, (std::string("skin-root-") + c.name + suffix + ".png").c_str(), "skinui");
      return RgbAt(picture, 4, 4);
    };
    if (!c.visible) {
      EXPECT_NE(paint(""), (std::vector<int>{0x30, 0x50, 0xA0})) << c.name << ": nothing of the root shows";
    } else {
      // Root point (60, 40), the centre of 120 x 80, is (100, 70) on the screen. XSync makes the
      // server handle the motion; the parameter changes only once the event is pumped here.
      XTestFakeMotionEvent(display, -1, kLeft + 60, kTop + 40, 0);
      XSync(display, False);
      EXPECT_TRUE(PumpUntil([&] { return over->GetValue() == 1.0; })) << c.name;
      EXPECT_EQ(paint("-hovered"), (std::vector<int>{0x30, 0x50, 0xA0})) << c.name;
      // Point (180, 130) is still inside the 200 x 150 host but outside the root, so it is the
      // root's own bounds that end the hover.
      XTestFakeMotionEvent(display, -1, kLeft + 180, kTop + 130, 0);
      XSync(display, False);
      EXPECT_TRUE(PumpUntil([&] { return over->GetValue() == 0.0; })) << c.name << ": the pointer left";
    }
    window.Destroy();
    host.Destroy();
  }
  // The four cases share the outer window, so it goes only after the last host inside it has been
  // destroyed.
  DestroyHostWindow(display, outer);
}

}  // namespace
}  // namespace OrvelTest
