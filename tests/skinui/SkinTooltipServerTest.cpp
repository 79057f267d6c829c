// Under a real server: a skin's parameter tooltip shows the formatted value where the pointer rests; the tip is
// drawn into a picture beside the test (skinattr-param-tooltip.png) to be looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/ui/CSkinUIFactory.h"
#include "core/log/CMemMessageLog.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/native/CNativeHost.h"
#include "gui/panes/CTooltipManager.h"
#include "tests/panes/TooltipsTestAccess.h"
#include "tests/support/FakeSkinWindow.h"
#include "tests/x11/XTestServer.h"
#include "tools/common/BitmapPng.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

namespace OrvelTest {
namespace {

// Under a server: the tooltip of a skin's parameter shows its formatted value where the pointer rests.
class SkinTooltipServer : public CXTestServer {
 protected:
  void TearDown() override {
    if (host != 0) DestroyHostWindow(display, host);
  }
  Window host = 0;
};

TEST_F(SkinTooltipServer, ParamTooltipShowsTheFormattedValueLook) {
  host = MapOverrideHost(display, 60, 40, 240, 120);
  ParkPointer(display);
  std::string folder = "/tmp/orvel-skinattr-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string path = folder + "/tip.xml";
  std::ofstream(path)
      << "<SKIN width=\"240\" height=\"120\"><PARAM id=\"gain\" min=\"-24\" max=\"24\" default=\"-3.5\" unit=\"dB\"/>"
         "<PARAM_TOOLTIP param_id=\"gain\" font_size=\"+6\" "
         "tip_style=\"balloon\"/></SKIN>";
  Orvel::CoreUtilities::CMemMessageLog log;
  Orvel::AppEngine::CSkinParser parser(&log);
  CFakeSkinWindow window(&log);
  window.SetSize(Orvel::Core::C2DSize(240, 120));
  ASSERT_TRUE(window.Create(AsWindowId(host)));
  {
    Orvel::AppEngine::CSkinUIFactory factory(&log, &parser, &window, nullptr);
    EXPECT_TRUE(factory.Parse(path.c_str()));
  }
  std::remove(path.c_str());
  rmdir(folder.c_str());
  // The pointer rests on the skin's own view.
  ASSERT_NE(window.GetHostWindow(), nullptr);
  SendMotion(display, static_cast<Window>(window.GetHostWindow()->GetWindowId()), 120, 60);
  ASSERT_TRUE(PumpUntil([] { return Orvel::GUI::Tooltips::TooltipsTestAccess::IsShowing(); }));
  const std::string text = Orvel::GUI::Tooltips::TooltipsTestAccess::GetShownText();
  EXPECT_EQ(text, "-3.5 dB");

  const Orvel::Core::C2DSize size = Orvel::GUI::Tooltips::GetTipSize(text.c_str());
  ASSERT_GT(size.width, 0);
  Orvel::Graphics::CDIBBitmap bitmap(size, 32);
  {
    std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
    Orvel::GUI::Tooltips::PaintTip(*surface, size, text.c_str());
  }
  EXPECT_TRUE(Orvel::Tools::WriteBitmapPng(bitmap, "skinattr-param-tooltip.png", "skinui_attr_look_tests"));
  window.GetFakeSkinUI().Disconnect();
  ParkPointer(display);
}

}  // namespace
}  // namespace OrvelTest
