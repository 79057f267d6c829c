// Custom widgets and the about box under a real server: a widget painting a disc and its label with cairo, clipped
// to its cell, a click reaching its handler; the about box showing its skin with the product's version, closing
// through "CloseWindow" after the action returned and through Escape, following a skin that grows, and a missing
// skin. Pictures go to PNG files for a person to look at.
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/FindSkinModelObject.h"
#include "SkinEngine/model/ICollection.h"
#include "SkinEngine/parser/SkinParsingReport.h"
#include "SkinEngine/ui/CGUISkinAboutDialog.h"
#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/commands/TCommand.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/CairoAccess.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "tests/serialization/TempFolder.h"
#include "tests/support/CallCommand.h"
#include "tests/x11/XTestServer.h"
#include "tools/common/BitmapPng.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace OrvelTest {
namespace {

using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

// Reads bytes 0 to 2 of a four-byte pixel, byte 0 lowest, and leaves out the fourth, so bytes 40
// 30 20 (hex) give 0x203040. Rows are taken as exactly width * 4 bytes long, and neither
// coordinate is checked against the bitmap.
std::uint32_t PixelAt(const Orvel::Graphics::CDIBBitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.GetBits() + y * bitmap.GetSize().width * 4 + x * 4;
  return static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16;
}

// DISC: a 60-pixel wide widget painting an orange disc of radius 34 (wider than the widget: clipped at its sides)
// and its "label" in white, counting the presses it takes.
class CDisc : public Orvel::AppEngine::ICustomWidget,
              public Orvel::AppEngine::ICustomWidgetDrawer,
              public Orvel::AppEngine::ICustomMouseHandler {
 public:
  // The counter is borrowed and may be null, in which case presses are not counted.
  CDisc(std::string label, int* clicks) : mLabel(std::move(label)), mClicks(clicks) {}
  // One object is widget, drawer and mouse handler at once, so both getters hand out this object
  // and there is nothing separate to free.
  ICustomWidgetDrawer* GetDrawer() override { return this; }
  ICustomMouseHandler* GetMouseHandler() override { return this; }
  // The natural size the widget asks for. The size it really gets comes back through SetWidth and
  // SetHeight, and Draw uses only that one.
  int GetWidth() override { return 60; }
  int GetHeight() override { return 40; }
  void SetWidth(int width) override { mWidth = width; }
  void SetHeight(int height) override { mHeight = height; }
  void Draw(Orvel::Graphics::PlatformContext* context) override {
    cairo_t* cairo = Orvel::Graphics::GetCairoContext(context);
    if (cairo == nullptr) return;
    cairo_set_source_rgb(cairo, 0.95, 0.55, 0.1);
    // In a 60 x 40 widget the centre is (30, 20), so the arc runs from -4 to 64 across and from
    // -14 to 54 down. Nothing here limits it: only the caller's clip keeps it inside the cell,
    // which is what the first test checks. The end angle is just above two pi, so the circle
    // closes.
    cairo_arc(cairo, mWidth / 2.0, mHeight / 2.0, 34, 0, 6.2832);
    cairo_fill(cairo);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_set_font_size(cairo, 11);
    // cairo places text by its baseline, so starting 4 below the middle brings the letters roughly
    // level with the centre.
    cairo_move_to(cairo, 4, mHeight / 2.0 + 4);
    cairo_show_text(cairo, mLabel.c_str());
  }
  // The corners of a 60 x 40 widget lie about 36 from the centre, beyond the radius of 34, so the
  // background shows through there.
  bool IsOpaque() override { return false; }
  bool HitTest(int, int) override { return true; }
  // The count goes up on the press, not on the release or the click, and returning true marks the
  // press as taken.
  bool OnLeftButtonDown(const Orvel::GUI::IMouseEvent&) override {
    if (mClicks != nullptr) ++*mClicks;
    return true;
  }
  bool OnLeftButtonUp(const Orvel::GUI::IMouseEvent&) override { return true; }
  bool OnLeftClick(const Orvel::GUI::IMouseEvent&) override { return true; }
  bool OnLeftDoubleClick(const Orvel::GUI::IMouseEvent&) override { return false; }
  bool OnRightButtonDown(const Orvel::GUI::IMouseEvent&) override { return false; }
  bool OnRightButtonUp(const Orvel::GUI::IMouseEvent&) override { return false; }
  bool OnRightClick(const Orvel::GUI::IMouseEvent&) override { return false; }
  bool OnRightDoubleClick(const Orvel::GUI::IMouseEvent&) override { return false; }
  bool OnMouseEnter(const Orvel::GUI::IMouseEvent&) override { return false; }
  bool OnMouseMove(const Orvel::GUI::IMouseEvent&) override { return false; }
  bool OnMouseHover(const Orvel::GUI::IMouseEvent&) override { return false; }
  bool OnMouseLeave(const Orvel::GUI::IEvent&) override { return false; }
  bool OnMouseDrag(const Orvel::GUI::IMouseEvent&) override { return false; }
  bool OnMouseWheel(const Orvel::GUI::IMouseWheelEvent&) override { return false; }

 private:
  std::string mLabel;
  int* mClicks;
  // Both sizes stay 0 until the setters are called, so a Draw before that would centre the disc on
  // the widget's origin.
  int mWidth = 0;
  int mHeight = 0;
};

class CDiscFactory : public Orvel::AppEngine::ICustomWidgetFactory {
 public:
  // Tests that only look at the picture leave the counter out, and the widgets then get a null
  // pointer.
  explicit CDiscFactory(int* clicks = nullptr) : mClicks(clicks) {}
  // Makes a new widget on each call, all sharing the one counter. A missing label becomes an empty
  // string, because a std::string must not be built from a null pointer.
  Orvel::AppEngine::ICustomWidget* Create(const Orvel::Containers::IConstNamedAttributes& attributes) const override {
    const char* label = attributes.GetValue("label");
    return new CDisc(label != nullptr ? label : "", mClicks);
  }

 private:
  int* mClicks;
};

// Kept outside the fixture because the shower is a plain function, which has no object to store
// its reports in.
std::vector<std::string> gReports;
// A null text is still recorded, as an empty entry, so the number of entries equals the number of
// reports shown.
void RecordReport(Orvel::AppEngine::ESkinReportKind, Orvel::GUI::IWidget*, const char* text, const char*) {
  gReports.emplace_back(text != nullptr ? text : "");
}

class SkinCustomServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for here
    // before going on.
    if (IsSkipped()) return;
    Orvel::AppEngine::SetSkinMessageBoxShower(&RecordReport);
  }
  void TearDown() override {
    Orvel::AppEngine::SetSkinMessageBoxShower(nullptr);
    // The list outlives the fixture. Without this, reports of one test would add to the exact
    // count that the last test expects.
    gReports.clear();
  }
  // Each call makes a new file, skin0.xml, skin1.xml and so on. The stream is a temporary that is
  // destroyed at the end of its statement, so the text is flushed and the file closed before the
  // path is returned.
  std::string Write(const std::string& text) {
    const std::string path = folder / ("skin" + std::to_string(mWritten++) + ".xml");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }
  // The handle is cast without a check, so it must really be a CViewNode. The tree is painted
  // straight into the bitmap, over its whole area, and no screen contents are read.
  static void Paint(Orvel::Core::ViewHandle view, Orvel::Graphics::CDIBBitmap& bitmap) {
    Orvel::GUI::PaintViewTree(static_cast<Orvel::GUI::CViewNode*>(view), bitmap,
                              C2DRectangle(Orvel::Core::C2DPoint(), bitmap.GetSize()));
  }
  // Runs the command from the about box's own modal loop.
  void Later(Orvel::AppEngine::CGUISkinAboutDialog& /*box*/, std::function<void()> call) {
    // Called before RunModal, which blocks: the call waits in the queue until the modal loop takes
    // it. It may therefore capture the test's locals by reference, and it is also the place where
    // the box gets closed so that RunModal can return.
    loop.Post(new CCallCommand(std::move(call)), true);
  }

  CTempFolder folder;

 private:
  int mWritten = 0;
};

TEST_F(SkinCustomServer, DiscsAreClippedToTheirCellsAndAClickReachesTheHandler) {
  Orvel::GUI::CIsolationWidget host;
  host.SetSize(C2DSize(200, 80));
  // The host's place on the root window. ClickAt below works in root coordinates, so these 40
  // pixels are added to each position inside the skin.
  host.SetPosition(Orvel::Core::C2DPoint(40, 40));
  ASSERT_TRUE(host.Create(Orvel::Core::MakeWindowId(DefaultRootWindow(display))));
  Orvel::AppEngine::CGUISkinWindow window;
  int clicks = 0;
  window.GetUIElementsHandler().RegisterCustomWidget("DISC", new CDiscFactory(&clicks), 1);
  window.SetSize(C2DSize(200, 80));
  const std::string path = Write(
      "<SKIN width='200' height='80' background_color='#203040'><ROW>"
      "<DISC label='one'/><DISC label='two'/><DISC label='three'/></ROW></SKIN>");
  ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
  Orvel::Graphics::CDIBBitmap picture(C2DSize(200, 80), 32);
  Paint(host.GetNativeHandle(), picture);
  EXPECT_TRUE(Orvel::Tools::WriteBitmapPng(picture, "skin-custom-discs.png", "skinui"));
  // The third widget ends at 130 + 60 = 190, so x = 195 near the top edge shows nothing but the
  // skin's own colour.
  const std::uint32_t background = PixelAt(picture, 195, 2);
  const int middle = 40;
  // The row's margin puts the three 60-pixel widgets at 10, 70 and 130.
  EXPECT_NE(PixelAt(picture, 160, middle), background) << "the third disc's centre is painted";
  // The third disc is centred on 160 and would reach from 126 to 194 if it were not clipped. 188
  // is inside both the disc and the widget.
  EXPECT_NE(PixelAt(picture, 188, middle), background) << "the disc fills its widget to the side";
  // 192 is inside the unclipped disc but past the widget's end at 190, so this pixel turns orange
  // as soon as the clip is missing.
  EXPECT_EQ(PixelAt(picture, 192, middle), background) << "nothing past the widget's right side";

  const auto start = std::chrono::steady_clock::now();
  // The condition looks at nothing but the clock, so this keeps handling events for about 300 ms
  // before the click is sent.
  PumpUntil([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300); });
  // x = 100 inside the skin is the centre of the second disc, which covers 70 to 130, so the click
  // lands well away from both neighbours.
  ClickAt(display, 40 + 100, 40 + middle);
  EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
  window.Destroy();
}

TEST_F(SkinCustomServer, AboutBoxShowsTheVersionAndClosesAfterItsActionReturned) {
  const std::string path = Write(
      "<SKIN width='220' height='60' background_color='#E8E4DA'><ROW>"
      "<DISC label='$SOFTWARE_NAME$ $SOFTWARE_VERSION$'/></ROW></SKIN>");
  Orvel::DataModel::Objects::CProductInfo product("Corvane Audio", "Tovra EQ", "1.4.2", "Corvane Audio", "");
  auto box = std::make_unique<Orvel::AppEngine::CGUISkinAboutDialog>(path.c_str());
  // The product and the widget kind are both given before RunModal, so they are in place by the
  // time the box shows its skin.
  box->SetProductInfo(product);
  box->GetSkinWindow().GetUIElementsHandler().RegisterCustomWidget("DISC", new CDiscFactory, 1);
  bool openWhileAction = false;
  bool shot = false;
  Later(*box, [&] {
    Orvel::Graphics::CDIBBitmap picture(C2DSize(220, 60), 32);
    Paint(box->GetContentView(), picture);
    shot = Orvel::Tools::WriteBitmapPng(picture, "skin-about-box.png", "skinui");
    auto* close = Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::Objects::IConstAction>(
        &box->GetSkinWindow().GetSkinData().GetModel().GetObjects(), "CloseWindow", false);
    ASSERT_NE(close, nullptr);
    close->Execute();
    // Read between the two calls: Execute may only arrange the closing. Were the skin taken down
    // at once, the action just found in its model would go away while still running.
    openWhileAction = box->GetSkinWindow().IsOpen();
    close->Execute();  // twice: harmless
  });
  box->RunModal();
  // Also shows that the posted call ran at all, since the flag starts as false.
  EXPECT_TRUE(shot);
  EXPECT_TRUE(openWhileAction) << "the skin stays while its own action runs";
  EXPECT_EQ(box->GetContentView(), nullptr) << "the box closed";
  EXPECT_EQ(box->GetProductInfo().GetVersion(), std::string("1.4.2"));
  // A further Close on a box that is already closed has to do nothing.
  box->Close();
}

TEST_F(SkinCustomServer, AboutBoxClosesOnEscapeAndAPostedCloseAfterDeathDoesNothing) {
  const std::string path = Write("<SKIN width='120' height='40' background_color='#E8E4DA'/>");
  auto box = std::make_unique<Orvel::AppEngine::CGUISkinAboutDialog>(path.c_str());
  bool closedByEscape = false;
  Later(*box, [&] {
    Key(XK_Escape);
    // Pumps from inside the posted call, so the key is handled while RunModal is still on the
    // stack. A null content view is how these tests recognise a closed box.
    closedByEscape = PumpUntil([&] { return box->GetContentView() == nullptr; });
    // Never left running: without the keyboard focus the key went elsewhere.
    if (!closedByEscape) box->Close();
  });
  box->RunModal();
  // RunModal returns after the fallback Close too, so only this flag tells whether Escape did the
  // work.
  EXPECT_TRUE(closedByEscape);

  // A close posted by the action and run after the box died.
  auto second = std::make_unique<Orvel::AppEngine::CGUISkinAboutDialog>(path.c_str());
  Later(*second, [&] {
    auto* close = Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::Objects::IConstAction>(
        &second->GetSkinWindow().GetSkinData().GetModel().GetObjects(), "CloseWindow", false);
    if (close != nullptr) close->Execute();
    // Closes at once, without waiting for the close the action has posted, so that one can still
    // be queued when the box is destroyed.
    second->Close();
  });
  second->RunModal();
  second.reset();
  // Runs the queue empty after the box is gone: a late close that still reached for the box would
  // do so here.
  EXPECT_TRUE(PumpUntil([&] { return loop.GetPostedCount() == 0; }));
}

TEST_F(SkinCustomServer, AGrowingSkinResizesTheBoxAndAMissingSkinIsReported) {
  const std::string path = Write("<SKIN width='150' height='50' background_color='#E8E4DA'/>");
  Orvel::AppEngine::CGUISkinAboutDialog box(path.c_str());
  C2DSize seen;
  Later(box, [&] {
    box.GetSkinWindow().SetSize(C2DSize(260, 90));
    // Read straight after SetSize, with no pumping between, so the box must follow the skin within
    // that call. Without any content the default size is stored and the comparison fails instead
    // of dereferencing null.
    seen = box.GetContent() != nullptr ? box.GetContent()->GetSize() : C2DSize();
    box.Close();
  });
  box.RunModal();
  EXPECT_EQ(seen, C2DSize(260, 90));

  // The path string is a temporary that dies with this statement, yet the path is read back below,
  // so the dialog has to keep its own copy.
  Orvel::AppEngine::CGUISkinAboutDialog missing((folder / "nothing.xml").c_str());
  // Nothing is posted to close this box: RunModal has to come back by itself when the skin cannot
  // be opened.
  missing.RunModal();
  EXPECT_FALSE(missing.GetSkinWindow().IsOpen());
  EXPECT_EQ(missing.GetContentView(), nullptr) << "RunModal returned with the box closed";
  EXPECT_EQ(std::string(missing.GetSkinWindow().GetSkinFilePath()), folder / "nothing.xml");
  for (const std::string& report : gReports) std::printf("report: %s\n", report.c_str());
}

// A collection of disc-and-label items after a custom disc in a row: the model sets the count to 4, then to 2.
TEST_F(SkinCustomServer, CollectionItemsFollowTheCountInRowOrder) {
  Orvel::GUI::CIsolationWidget host;
  host.SetSize(C2DSize(420, 70));
  host.SetPosition(Orvel::Core::C2DPoint(40, 140));
  ASSERT_TRUE(host.Create(Orvel::Core::MakeWindowId(DefaultRootWindow(display))));
  Orvel::AppEngine::CGUISkinWindow window;
  window.GetUIElementsHandler().RegisterCustomWidget("DISC", new CDiscFactory, 1);
  window.SetSize(C2DSize(420, 70));
  const std::string path = Write(
      "<SKIN width='420' height='70' background_color='#203040' text_color='#F0F0F0' font_size='11'>"
      "<ROW spacing='4'><DISC label='custom'/><COLLECTION id='bands' count='1'><COLUMN>"
      "<DISC label='$item_id$'/><TEXT value='$item_id$'/></COLUMN></COLLECTION></ROW></SKIN>");
  ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
  auto* bands = Orvel::AppEngine::FindSkinModelObject<Orvel::DataModel::ICollection>(
      &window.GetSkinData().GetModel().GetObjects(), "bands", false);
  ASSERT_NE(bands, nullptr);
  const auto litColumns = [&](const char* png) {
    // A new bitmap for each count, so discs of an earlier picture cannot be counted again.
    Orvel::Graphics::CDIBBitmap picture(C2DSize(420, 70), 32);
    Paint(host.GetNativeHandle(), picture);
    EXPECT_TRUE(Orvel::Tools::WriteBitmapPng(picture, png, "skinui"));
    // Each disc fills its widget's width somewhere: count the runs of columns holding orange.
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < 420; ++x) {
      bool orange = false;
      // One orange pixel settles a column, so the scan downwards stops there.
      for (int y = 0; y < 70 && !orange; ++y) {
        const std::uint32_t p = PixelAt(picture, x, y);
        // The disc's 0.95, 0.55, 0.1 comes to about 242, 140, 26 and passes all three limits.
        // White labels and the light text fail on blue, the background 20 30 40 (hex) on red.
        orange = (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 100 && (p & 0xFF) < 60;
      }
      // Counts only the step from a plain column to an orange one, so discs must be at least one
      // column apart. This leans on the clipping too: unclipped, each disc would stick out 4
      // pixels on both sides, fill the 4-pixel spacing and merge with its neighbour.
      if (orange && !inside) ++runs;
      inside = orange;
    }
    return runs;
  };
  bands->SetCount(4);
  EXPECT_EQ(litColumns("skin-custom-collection-4.png"), 5) << "the custom disc and four items";
  // Going down from 4 must also take the surplus items out of the picture: 1 custom disc + 2 items
  // = 3 runs.
  bands->SetCount(2);
  EXPECT_EQ(litColumns("skin-custom-collection-2.png"), 3);
  window.Destroy();
}

// The skin window installs the toolkit's boxes only where no shower is installed: the test's stays and sees the
// report of a missing skin, once, naming the file.
TEST_F(SkinCustomServer, AMissingAboutSkinShowsOneReportAndRunModalReturns) {
  const std::string path = folder / "no-such-about.xml";
  Orvel::AppEngine::CGUISkinAboutDialog missing(path.c_str());
  missing.RunModal();
  EXPECT_EQ(missing.GetContentView(), nullptr);
  // Stops the test on a wrong count, because the next line reads entry 0.
  ASSERT_EQ(gReports.size(), 1u);
  EXPECT_NE(gReports[0].find("no-such-about.xml"), std::string::npos) << gReports[0];
}

}  // namespace
}  // namespace OrvelTest
