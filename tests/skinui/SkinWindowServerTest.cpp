// The skin window under a real server: the opacity of a top-level window of ours and of a view inside someone
// else's window, the picture of a skin open, closed and opened again, bad skins, and the open and close cost of a
// 200-element skin.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/commands/TCommand.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "graphics/resources/CResourcesManager.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXWindow.h"
#include "tests/datamodel/EventCounter.h"
#include "tests/serialization/TempFolder.h"
#include "tests/support/RecordingDialogResponder.h"
#include "tests/views/ViewsSupport.h"
#include "tests/x11/XTestServer.h"
#include "tools/common/BitmapPng.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>

namespace OrvelTest {
namespace {

using Orvel::AppEngine::CGUISkinWindow;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

// The four bytes of a pixel of a 32-bit bitmap, as one number.
std::uint32_t PixelAt(const Orvel::Graphics::CDIBBitmap& bitmap, int x, int y) {
  // Rows of 32-bit pixels need no padding, so a row is width * 4 bytes. In a bitmap 200 wide,
  // pixel (50, 40) starts at byte 40 * 800 + 200 = 32200. There is no bounds check, so x and y
  // must lie inside the bitmap.
  const std::uint8_t* p = bitmap.GetBits() + y * bitmap.GetSize().width * 4 + x * 4;
  // The first byte ends up lowest. The top byte is widened before the shift, since as a signed int
  // a value of 128 or more would run into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The fallback is only for a missing attribute. Text that is not a number gives 0, and "12px"
// gives 12.
int Attribute(const Orvel::Containers::IConstNamedAttributes& attributes, const char* name, int fallback) {
  const char* value = attributes.GetValue(name);
  return value != nullptr ? static_cast<int>(std::strtol(value, nullptr, 10)) : fallback;
}

// BLOCK x y w h r g b: a native widget filled with one colour, owned by the skin, opened under the skin's
// current native parent once the file was read.
class CBlockFactory : public Orvel::AppEngine::ICustomWidgetFactory {
 public:
  // Keeps a reference, so the window has to outlive the use of the factory.
  explicit CBlockFactory(CGUISkinWindow& window) : mWindow(window) {}
  Orvel::AppEngine::ICustomWidget* Create(const Orvel::Containers::IConstNamedAttributes& attributes) const override {
    // Both passes make a widget; the block belongs to the parse pass's.
    if (mWindow.GetUIElementsHandler().GetHandler().IsPreParsePass()) return new Orvel::AppEngine::ICustomWidget();
    // A missing colour part is 0. The cast keeps the low eight bits, so 256 would also become 0.
    auto* block = new CTestWidget(Orvel::Graphics::CRGBColor{static_cast<std::uint8_t>(Attribute(attributes, "r", 0)),
                                                             static_cast<std::uint8_t>(Attribute(attributes, "g", 0)),
                                                             static_cast<std::uint8_t>(Attribute(attributes, "b", 0))});
    block->SetPosition(Orvel::Core::C2DPoint(Attribute(attributes, "x", 0), Attribute(attributes, "y", 0)));
    block->SetSize(C2DSize(Attribute(attributes, "w", 10), Attribute(attributes, "h", 10)));
    // The skin takes the block over first, then its opening is queued. The block therefore has an
    // owner even if the queue is never run.
    mWindow.GetSkinUI().AddNativeWidget(block);
    mWindow.GetUIElementsHandler().GetHandler().AddOpenWidgetCommand(block);
    ++made;
    return new Orvel::AppEngine::ICustomWidget();
  }
  // Counts blocks of the parse pass only, over all openings: three BLOCK elements give 3 after one
  // opening and 6 after two. It is mutable because Create is const.
  mutable int made = 0;

 private:
  CGUISkinWindow& mWindow;
};

// The background #EBE6D2 is 235, 230, 210 in decimal, the same colour the reopening test sets on
// the window. The gain parameter lets a test look in the model to see whether this skin is still
// loaded.
constexpr const char* kPicture =
    // The blocks place themselves: the root keeps the window's size and hosts them natively.
    "<SKIN light_mode='false' width='190' height='140' background_color='#EBE6D2'>"
    "<PARAM id='gain' max='10' default='3' persistent='true'/>"
    "<BLOCK x='10' y='10' w='80' h='60' r='200' g='40' b='40'/>"
    "<BLOCK x='100' y='10' w='80' h='60' r='40' g='160' b='60'/>"
    "<BLOCK x='55' y='80' w='80' h='50' r='40' g='70' b='200'/></SKIN>";

class SkinWindowServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    if (IsSkipped()) return;
    // A skin that fails to open shows its message box from inside OpenSkin, so the answers have to
    // be waiting before a test starts.
    for (int i = 0; i < 16; ++i) responder.QueueBoxAnswer(0);
  }
  void TearDown() override {
    // Only a test that made a foreign window sets this; it stays 0 in the others and after a skip.
    if (foreign) DestroyHostWindow(display, foreign);
  }
  std::string Write(const std::string& text, const std::string& name = "") {
    // Unnamed files get a running number (skin0.xml, skin1.xml), so several skins of one test do
    // not overwrite each other.
    const std::string path = folder / (name.empty() ? "skin" + std::to_string(mWritten++) + ".xml" : name);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when its path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }
  // A top-level window of ours whose content is host.
  bool OpenTopLevel(Orvel::GUI::CIsolationWidget& host, const C2DSize& size) {
    host.SetSize(size);
    host.SetPosition(Orvel::Core::C2DPoint(30, 30));
    const auto& connection = Orvel::GUI::X11::CXLibraryConnection::Get();
    (void)connection;
    // Having the root window as parent is what makes this window top-level. The test with the
    // foreign window passes that one instead.
    return host.Create(Orvel::Core::MakeWindowId(DefaultRootWindow(display)));
  }
  // The skin window is a view inside host, so this finds the X window that carries both. The
  // opacity tests read the alpha there.
  static Orvel::GUI::X11::CXWindow* WindowOf(const Orvel::GUI::IWidget& widget) {
    return Orvel::GUI::X11::CXWindow::FromHandle(widget.GetOwnerWindow());
  }
  // The picture of host's tree.
  static void Paint(Orvel::GUI::CIsolationWidget& host, Orvel::Graphics::CDIBBitmap& bitmap) {
    auto* node = static_cast<Orvel::GUI::CViewNode*>(host.GetNativeHandle());
    // Paints the views straight into the bitmap instead of reading the screen back, so nothing
    // that covers the window can get into the picture.
    Orvel::GUI::PaintViewTree(node, bitmap, C2DRectangle(C2DPoint(), bitmap.GetSize()));
  }

  CTempFolder folder;
  Window foreign = 0;
  CRecordingDialogResponder responder;

 private:
  using C2DPoint = Orvel::Core::C2DPoint;
  int mWritten = 0;
};

TEST_F(SkinWindowServer, OpacityGoesToATopLevelWindowOfOursClampedAndOnlyOnChange) {
  // Declared before the skin window, so that the window inside it goes first even when a failed
  // assertion leaves the test early.
  Orvel::GUI::CIsolationWidget host;
  ASSERT_TRUE(OpenTopLevel(host, C2DSize(200, 150)));
  CGUISkinWindow window;
  window.SetSize(C2DSize(200, 150));
  // No BLOCK widget is registered here, and the skin is still expected to open.
  ASSERT_TRUE(window.OpenSkin(&host, Write(kPicture).c_str(), true));
  Orvel::GUI::X11::CXWindow* top = WindowOf(window);
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->IsTopLevel());
  // Counting starts after the opening, so only the SetOpacity calls below are counted.
  OrvelTest::EventCounter changed(*window.GetOpacityEvent());

  struct CRow {
    float opacity;
    float alpha;
    // The running total of events since the first row, not the number for this row.
    int events;
  };
  const float nan = std::nanf("");
  // The expected alpha is (35.5 + 220 * opacity) / 255. Opacity 0.5 gives 145.5 / 255, about
  // 0.571, and opacity 1 gives 255.5 / 255, which is over the limit and becomes 1.
  const CRow rows[] = {
      {0.0f, 35.5f / 255.0f, 1},  // about 0.139
      {0.5f, 145.5f / 255.0f, 2},
      {0.5f, 145.5f / 255.0f, 2},  // the same again: no event
      {1.0f, 1.0f, 3},             // 1.002 clamped
      {0.5f, 145.5f / 255.0f, 4},
      {nan, 1.0f, 5},  // not a number counts as 1
  };
  for (const CRow& row : rows) {
    window.SetOpacity(row.opacity);
    EXPECT_NEAR(top->GetAlpha(), row.alpha, 1e-6) << row.opacity;
    EXPECT_EQ(changed.Count(), row.events) << row.opacity;
  }
  // Undoing the formula on the clamped alpha would give 219.5 / 220, about 0.998, so full alpha
  // has to be answered as exactly 1.
  EXPECT_FLOAT_EQ(window.GetOpacity(), 1.0f) << "an opaque window answers 1";
  window.SetOpacity(0.25f);
  // Below the clamp the value survives the round trip: 0.25 becomes 90.5 / 255, and that turns
  // back into 0.25.
  EXPECT_FLOAT_EQ(window.GetOpacity(), 0.25f);
  window.Destroy();
  host.Destroy();
}

TEST_F(SkinWindowServer, InsideSomeoneElsesWindowTheOpacityIsOnlyStored) {
  foreign = MapOverrideHost(display, 40, 40, 200, 150);
  Orvel::GUI::CIsolationWidget host;
  host.SetSize(C2DSize(200, 150));
  ASSERT_TRUE(host.Create(Orvel::Core::MakeWindowId(foreign)));
  CGUISkinWindow window;
  window.SetSize(C2DSize(200, 150));
  ASSERT_TRUE(window.OpenSkin(&host, Write(kPicture).c_str(), true));
  Orvel::GUI::X11::CXWindow* ours = WindowOf(window);
  ASSERT_NE(ours, nullptr);
  EXPECT_FALSE(ours->IsTopLevel());
  OrvelTest::EventCounter changed(*window.GetOpacityEvent());
  // Nothing visible may change in a window that is not top-level: the alpha stays 1, no event
  // fires, and GetOpacity answers 1 rather than 0.5.
  window.SetOpacity(0.5f);
  EXPECT_EQ(ours->GetAlpha(), 1.0f);
  EXPECT_EQ(changed.Count(), 0);
  EXPECT_FLOAT_EQ(window.GetOpacity(), 1.0f);
  window.Destroy();
  host.Destroy();
}

TEST_F(SkinWindowServer, TheSkinShowsTheSamePictureAfterCloseAndReopen) {
  Orvel::GUI::CIsolationWidget host;
  ASSERT_TRUE(OpenTopLevel(host, C2DSize(200, 150)));
  CGUISkinWindow window;
  // The pointer is kept after registration so that the test can read the counter.
  auto* blocks = new CBlockFactory(window);
  window.GetUIElementsHandler().RegisterCustomWidget("BLOCK", blocks, 1);
  window.SetBackgroundGraphics(new Orvel::Graphics::CColorDrawer(Orvel::Graphics::CRGBColor{235, 230, 210}, true));
  window.SetSize(C2DSize(190, 140));
  // The host is 200 by 150 and the skin 190 by 140, so this offset leaves a margin of 5 pixels on
  // each side.
  window.SetPosition(Orvel::Core::C2DPoint(5, 5));
  const std::string path = Write(kPicture);

  ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
  EXPECT_EQ(blocks->made, 3);
  Orvel::Graphics::CDIBBitmap first(C2DSize(200, 150), 32);
  Paint(host, first);
  const bool written = Orvel::Tools::WriteBitmapPng(first, "skin-window-open.png", "skinui");
  EXPECT_TRUE(written);

  // Only the skin window closes. The host stays open, so the next picture shows what is left in
  // it.
  window.Destroy();
  Orvel::Graphics::CDIBBitmap closed(C2DSize(200, 150), 32);
  Paint(host, closed);
  // With the skin open, (50, 40) lies in the first block, which covers x 15 to 94 and y 15 to 74
  // of the host, and (150, 140) lies on the background below the blocks. Equal pixels mean that
  // the block is gone.
  EXPECT_EQ(PixelAt(closed, 50, 40), PixelAt(closed, 150, 140)) << "nothing of the skin is left";

  ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
  // The counter runs on, so 6 means that the second opening made three new blocks.
  EXPECT_EQ(blocks->made, 6);
  Orvel::Graphics::CDIBBitmap second(C2DSize(200, 150), 32);
  Paint(host, second);
  Orvel::Tools::WriteBitmapPng(second, "skin-window-reopened.png", "skinui");
  int differing = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) differing += PixelAt(first, x, y) != PixelAt(second, x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0);
  // Two empty pictures would also be equal, so this makes sure that the comparison above had
  // something to compare.
  EXPECT_NE(PixelAt(first, 50, 40), PixelAt(first, 150, 140)) << "the picture shows the skin";
  window.Destroy();
  host.Destroy();
}

TEST_F(SkinWindowServer, BadSkinsGiveMessagesFalseAndLeaveTheWindowUsable) {
  Orvel::GUI::CIsolationWidget host;
  ASSERT_TRUE(OpenTopLevel(host, C2DSize(200, 150)));
  CGUISkinWindow window;
  window.SetSize(C2DSize(100, 100));
  // A file beside the skin's folder, not inside it.
  const std::string outside = folder.Path() + "-outside.xml";
  // The file is a well-formed parameter on its own. If an include did read it, "leak" would turn
  // up in the model, which the loop checks.
  std::ofstream(outside) << "<PARAM id='leak' max='1' persistent='true'/>";
  // In order: no file, text cut off inside a tag, an external entity, and the outside file
  // included by its full path and by a relative one. For a folder /tmp/a the last would be
  // ../a-outside.xml, since rfind leaves just the file name.
  const std::vector<std::string> bad = {
      folder / "missing.xml",
      Write("<SKIN><PARAM id='a'"),
      Write("<?xml version='1.0'?><!DOCTYPE SKIN [<!ENTITY secret SYSTEM 'file:///etc/passwd'>]>"
            "<SKIN><STRING id='s' default='&secret;' persistent='true'/></SKIN>"),
      Write("<SKIN><INCLUDE file='" + outside + "'/></SKIN>"),
      Write("<SKIN><INCLUDE file='../" + outside.substr(outside.rfind('/') + 1) + "'/></SKIN>"),
  };
  for (const std::string& path : bad) {
    // Without this, a box left from the previous skin would pass the checks for this one.
    responder.boxes.clear();
    EXPECT_FALSE(window.OpenSkin(&host, path.c_str(), true)) << path;
    EXPECT_FALSE(window.IsCreated()) << path;
    ASSERT_FALSE(responder.boxes.empty()) << path;
    EXPECT_EQ(responder.boxes.front().heading, "Skin Parsing Error") << path;
    // The Unix password file has a line starting with "root:", so that text in the message would
    // mean the entity had been expanded.
    EXPECT_EQ(responder.boxes.front().body.find("root:"), std::string::npos) << "nothing outside was read";
    EXPECT_EQ(window.GetSkinData().GetModel().GetObjects().Find("leak"), nullptr);
  }
  // This file lies beside the temporary folder, so it is removed by hand.
  std::remove(outside.c_str());
  // The same window object that has just failed five times has to open a good skin.
  ASSERT_TRUE(window.OpenSkin(&host, Write(kPicture).c_str(), true));
  window.Destroy();
  host.Destroy();
}

// The pictures only the skin's widgets held leave the process's cache when the window closes, while the window object
// stays for the next opening (as an editor's does after effEditClose).
TEST_F(SkinWindowServer, ClosingTheWindowReleasesThePicturesOnlyItsSkinHeld) {
  Orvel::GUI::CIsolationWidget host;
  ASSERT_TRUE(OpenTopLevel(host, C2DSize(200, 150)));
  Orvel::Graphics::CDIBBitmap picture(C2DSize(120, 80), 32);
  ASSERT_TRUE(Orvel::Tools::WriteBitmapPng(picture, (folder / "picture.png").c_str(), "skinui"));
  // The image is named relative to the skin, so both files have to be in the same folder.
  const std::string path = Write(R"(<SKIN><IMAGE image="picture.png"/></SKIN>)");
  const Orvel::Graphics::CGraphicResourcesManager& cache =
      Orvel::GUI::CResourcesManager::GetInstance().GetGraphicResources();
  // The cache is shared by the whole process and may already hold pictures, so the checks compare
  // against this starting value instead of 0.
  const std::size_t before = cache.GetDecodedBytes();
  CGUISkinWindow window;
  window.SetSize(C2DSize(190, 140));
  // The second round shows that a released picture is decoded again on reopening, and released
  // again.
  for (int cycle = 0; cycle < 2; ++cycle) {
    ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
    // The picture, and the mask of its alpha (it is clear) that the widget is hit by.
    EXPECT_EQ(cache.GetDecodedBytes(), before + 120 * 80 * 4 + 120 * 80) << cycle;
    window.Destroy();
    EXPECT_EQ(cache.GetDecodedBytes(), before) << cycle;
  }
  host.Destroy();
}

TEST_F(SkinWindowServer, AHundredOpenCloseCyclesLeaveNothingBehind) {
  Orvel::GUI::CIsolationWidget host;
  ASSERT_TRUE(OpenTopLevel(host, C2DSize(200, 150)));
  CGUISkinWindow window;
  window.GetUIElementsHandler().RegisterCustomWidget("BLOCK", new CBlockFactory(window), 1);
  window.SetSize(C2DSize(190, 140));
  const std::string good = Write(kPicture);
  // The text breaks off inside PARAM, after a complete BLOCK element.
  const std::string broken = Write("<SKIN><BLOCK x='1'/><PARAM id='a'");
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(window.OpenSkin(&host, good.c_str(), true));
    // There is no Destroy between the two openings: the failing one has to clear away the good
    // skin itself, which the missing "gain" confirms.
    EXPECT_FALSE(window.OpenSkin(&host, broken.c_str(), true));
    ASSERT_EQ(window.GetSkinData().GetModel().GetObjects().Find("gain"), nullptr);
    // Handles the events of this round, so that they do not pile up over a hundred rounds.
    loop.Pump();
  }
  // The last opening failed, so this Destroy meets a window with no skin open.
  window.Destroy();
  host.Destroy();
}

// Not a check: prints the cost of opening and closing a skin of 200 elements for the closing note.
TEST_F(SkinWindowServer, OpenAndCloseCostOfATwoHundredElementSkin) {
  Orvel::GUI::CIsolationWidget host;
  ASSERT_TRUE(OpenTopLevel(host, C2DSize(400, 300)));
  CGUISkinWindow window;
  window.GetUIElementsHandler().RegisterCustomWidget("BLOCK", new CBlockFactory(window), 1);
  window.SetSize(C2DSize(400, 300));
  std::string text = "<SKIN>";
  // Each round adds one parameter and one block, which makes 200 elements.
  for (int i = 0; i < 100; ++i) {
    const std::string id = std::to_string(i);
    text += "<PARAM id='p" + id + "' max='10' default='1' persistent='true'/>";
    // Blocks of 18 pixels on a grid of 20 columns and 5 rows, 20 pixels apart, which fits the 400
    // pixel width. Number 37 lands at x 340, y 20. The green value ends at 198, within a byte.
    text += "<BLOCK x='" + std::to_string(i % 20 * 20) + "' y='" + std::to_string(i / 20 * 20) + "' w='18' h='18' g='" +
            std::to_string(i * 2) + "'/>";
  }
  text += "</SKIN>";
  const std::string path = Write(text);
  using Clock = std::chrono::steady_clock;
  double openTotal = 0, closeTotal = 0;
  constexpr int kRounds = 20;
  for (int i = 0; i < kRounds; ++i) {
    // The skin file is already written, so the open time covers reading and building but not
    // writing it. The steady clock cannot jump when the system time is changed.
    const auto start = Clock::now();
    ASSERT_TRUE(window.OpenSkin(&host, path.c_str(), true));
    const auto opened = Clock::now();
    window.Destroy();
    const auto closed = Clock::now();
    openTotal += std::chrono::duration<double, std::milli>(opened - start).count();
    closeTotal += std::chrono::duration<double, std::milli>(closed - opened).count();
  }
  std::printf("200-element skin: open %.2f ms, close %.2f ms (mean of %d)\n", openTotal / kRounds, closeTotal / kRounds,
              kRounds);
  host.Destroy();
}

}  // namespace
}  // namespace OrvelTest
