// The light-widget adapter as a real native widget under an X server: XTest input through the native
// dispatcher into the hosted tree, and a translucent buffered child read back from the server.
#include <gtest/gtest.h>

#include <functional>

#include "gui/cursors/CCursor.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/native/CNativeHost.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/GUIUtils.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/x11/XTestServer.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace OrvelTest {
namespace {

// Puts a 300x200 host window at (40, 30) for each test. Faked pointer positions are screen
// coordinates, so the tests add kLeft and kTop to the point they want inside the widget.
class LightAdapterServer : public CXTestServer {
 protected:
  void SetUp() override {
    CXTestServer::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be checked here
    // before the display is used.
    if (IsSkipped()) return;
    host = MapOverrideHost(display, kLeft, kTop, 300, 200);
  }
  void TearDown() override { DestroyHostWindow(display, host); }
  bool Viewable(Window window) { return OrvelTest::WindowViewable(display, window); }
  unsigned long Pixel(Window window, int x, int y) { return ServerPixel(display, window, x, y); }

  static constexpr int kLeft = 40;
  static constexpr int kTop = 30;
  Window host = 0;
};

TEST_F(LightAdapterServer, PressOnAChildDragOutAndReleaseReachThePressedChild) {
  Log log;
  auto* root = new CTestWidget("root", C2DRectangle(0, 0, 200, 150), &log);
  root->AddChild(new CTestWidget("child", C2DRectangle(20, 20, 40, 40), &log), 1);
  GUI::CLightWidgetAdapter adapter(root, 1);
  EXPECT_EQ(adapter.GetSize(), C2DSize(200, 150)) << "the root's size";
  ASSERT_TRUE(adapter.Create(AsWindowId(host)));
  const Window ours = OrvelTest::XIdOf(adapter.GetHostWindow()->GetWindowId());
  // Mapping a window is asynchronous. Input faked before the window is viewable would go to
  // whatever lies under the pointer at that moment.
  ASSERT_TRUE(PumpUntil([&] { return Viewable(ours); }));

  // The point (30, 30) in the window is (10, 10) in the child, whose origin is (20, 20). The drag
  // to 35 stays inside it at x = 15; the one to 100 gives x = 80, outside its width of 40, yet the
  // pressed child still receives it.
  XTestFakeMotionEvent(display, -1, kLeft + 30, kTop + 30, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeMotionEvent(display, -1, kLeft + 35, kTop + 30, 0);
  XTestFakeMotionEvent(display, -1, kLeft + 100, kTop + 30, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  // Sends the queued requests and waits until the server has processed them; the events they cause
  // are delivered later, while PumpUntil runs the loop.
  XSync(display, False);
  // The click is the last entry expected, so once it is in the log the earlier ones are there too.
  // The comparison with position 0 makes rfind a test for a prefix.
  const auto clicked = [&] {
    for (const auto& entry : log)
      if (entry.rfind("child:click", 0) == 0) return true;
    return false;
  };
  ASSERT_TRUE(PumpUntil(clicked));

  // From the press on: the pointer's way in before it is the tracking's business.
  std::vector<std::string> seen;
  for (const auto& entry : log) {
    // What the root logs depends on how the pointer reached the child, so its entries are left out
    // of the comparison.
    if (entry.rfind("root:", 0) == 0) continue;
    if (seen.empty() && entry.rfind("child:down", 0) != 0) continue;
    seen.push_back(entry);
  }
  const std::vector<std::string> expected = {"child:down(10,10)", "child:focus", "child:drag(15,10)",
                                             "child:drag(80,10)", "child:leave", "child:up(80,10)",
                                             "child:click(80,10)"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(adapter.GetInputManager().GetCapture(), nullptr);
}

TEST_F(LightAdapterServer, SizeAndEnablingFollowEachOtherBothWaysAndClearKeepsTheRoot) {
  auto* root = new CTestWidget("root", C2DRectangle(0, 0, 200, 150));
  auto* child = new CTestWidget("child", C2DRectangle(20, 20, 40, 40));
  root->AddChild(child, 1);
  GUI::CLightWidgetAdapter adapter(root, 1);
  ASSERT_TRUE(adapter.Create(AsWindowId(host)));
  EXPECT_EQ(adapter.GetBufferMode(), 2);

  // Each change is made on one side and read on the other with no pumping in between, so the
  // mirroring has to happen inside the setter call.
  root->fill.SetSize(C2DSize(180, 120));
  EXPECT_EQ(adapter.GetSize(), C2DSize(180, 120)) << "root to widget";
  adapter.SetSize(C2DSize(160, 100));
  EXPECT_EQ(root->GetSize(), C2DSize(160, 100)) << "widget to root";
  root->Enable(false);
  EXPECT_FALSE(adapter.IsEnabled()) << "root to widget";
  adapter.Enable(true);
  EXPECT_TRUE(root->IsEnabled()) << "widget to root";

  // The strict child edges hold through the native widget's own hit test too.
  root->SetAcceptsMouse(false);
  // With the root out of the way just the child can be hit. It starts at x = 20, and that edge
  // does not belong to it, so 21 is the first column that counts.
  EXPECT_FALSE(adapter.HitTest(C2DPoint(20, 25)));
  EXPECT_TRUE(adapter.HitTest(C2DPoint(21, 25)));
  adapter.SetAcceptsMouse(false);
  EXPECT_FALSE(adapter.HitTest(C2DPoint(21, 25))) << "the widget takes no pointer";
  adapter.SetAcceptsMouse(true);

  // Gives the manager a focused widget to forget. Clear deletes the child, and a focus left on it
  // would be a dangling pointer.
  child->SetFocus(true);
  EXPECT_EQ(adapter.GetInputManager().GetFocus(), child);
  adapter.Clear();
  EXPECT_EQ(adapter.GetInputManager().GetFocus(), nullptr);
  EXPECT_EQ(adapter.GetLightWidget(), root);
  // The caller owns the iterator, hence the unique_ptr, and First has to come before IsDone is
  // asked.
  std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget*>> children(root->GetChildren());
  children->First();
  EXPECT_TRUE(children->IsDone()) << "the children went, the root stayed";
}

TEST_F(LightAdapterServer, AHoveredWidgetWithoutACursorOfItsOwnShowsTheArrow) {
  auto* root = new CTestWidget("root", C2DRectangle(0, 0, 200, 150));
  auto* child = new CTestWidget("child", C2DRectangle(20, 20, 40, 40));
  root->AddChild(child, 1);
  GUI::CLightWidgetAdapter adapter(root, 1);
  EXPECT_EQ(adapter.GetCursor(), nullptr) << "nothing hovered";
  ASSERT_TRUE(adapter.Create(AsWindowId(host)));
  const Window ours = OrvelTest::XIdOf(adapter.GetHostWindow()->GetWindowId());
  ASSERT_TRUE(PumpUntil([&] { return Viewable(ours); }));
  XTestFakeMotionEvent(display, -1, kLeft + 30, kTop + 30, 0);
  // The cursor follows the hovered widget, so the test waits until the motion has arrived before
  // it reads GetCursor.
  ASSERT_TRUE(PumpUntil([&] { return child->IsMouseOver(); }));
  ASSERT_NE(adapter.GetCursor(), nullptr);
  EXPECT_NE(adapter.GetCursor()->GetNativeCursor(), nullptr) << "the system arrow";

  GUI::CCursor own(GUI::GUIUtils::CreateNativeCursor(1));
  ASSERT_NE(own.GetNativeCursor(), nullptr);
  child->SetCursor(&own);
  EXPECT_EQ(adapter.GetCursor()->GetNativeCursor(), own.GetNativeCursor()) << "the widget's own cursor wins";
}

TEST_F(LightAdapterServer, ATranslucentBufferedChildReadsBackBlended) {
  auto* root = new CTestWidget("root", C2DRectangle(0, 0, 200, 150), nullptr, {255, 255, 255});
  auto* glass = new CTestWidget("glass", C2DRectangle(20, 20, 50, 50), nullptr, {255, 0, 0});
  root->AddChild(glass, 1);
  glass->SetOpacity(0.5f);  // alpha 128
  glass->SetBuffered(true);
  GUI::CLightWidgetAdapter adapter(root, 1);
  ASSERT_TRUE(adapter.Create(AsWindowId(host)));
  const Window ours = OrvelTest::XIdOf(adapter.GetHostWindow()->GetWindowId());
  // A viewable window need not be painted yet. The point (100, 100) lies outside the glass, which
  // covers 20 to 70, so white there shows that the root has been drawn.
  ASSERT_TRUE(PumpUntil([&] { return Viewable(ours) && Pixel(ours, 100, 100) == 0xFFFFFFu; }));
  const unsigned long inside = Pixel(ours, 40, 40);
  // Red over white leaves the red channel at 255. Green and blue keep the white's share, 255 x
  // (255 - 128) / 255 = 127, with a tolerance of 1 for rounding.
  EXPECT_EQ((inside >> 16) & 0xFF, 255u);
  EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), 127, 1);
  EXPECT_NEAR(static_cast<int>(inside & 0xFF), 127, 1);
}

}  // namespace
}  // namespace OrvelTest
