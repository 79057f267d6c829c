// Light widgets under a real X server: XTest input read and dispatched as a native widget does into
// a hosted tree, and a translucent buffered child read back from the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "gui/events/InputDispatch.h"
#include "gui/light/CLightTreeHost.h"
#include "platform/x11/CXConnection.h"
#include "platform/x11/CXInputReader.h"
#include "platform/x11/CXNativeEvent.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/x11/InputWindowServer.h"

// Last: Xlib's macros clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace OrvelTest {
namespace {

using namespace Orvel::GUI::X11;

constexpr int kLeft = 70;
constexpr int kTop = 50;
constexpr int kWidth = 200;
constexpr int kHeight = 150;

class LightXServer : public CInputWindowServer {
 protected:
  void SetUp() override {
    OpenInputWindow(kLeft, kTop, kWidth, kHeight, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, kLeft + 150,
                    kTop + 120);
  }
  // The next event of the type, dispatched to the tree's targets as the native widget would.
  void Deliver(GUI::CLightTreeHost& tree, int type) {
    XEvent event{};
    ASSERT_TRUE(WaitFor(type, &event)) << "no event of type " << type;
    CXNativeEvent native(event);
    const GUI::CInputMessage message = reader.Read(event, &native);
    GUI::DispatchInput(message, state, *tree.GetMouseTarget(), *tree.GetKeyboardTarget());
  }

  GUI::CInputState state;
};

TEST_F(LightXServer, PressOnAChildDragOutAndReleaseReachTheChild) {
  Log log;
  CFakeHost host;
  auto* root = new CTestWidget("root", C2DRectangle(0, 0, kWidth, kHeight), &log);
  GUI::CLightTreeHost tree(&host, root, 1);
  host.keys = tree.GetKeyboardTarget();
  root->AddChild(new CTestWidget("child", C2DRectangle(20, 20, 40, 40), &log), 1);

  XTestFakeMotionEvent(display, -1, kLeft + 30, kTop + 30, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeMotionEvent(display, -1, kLeft + 35, kTop + 30, 0);
  XTestFakeMotionEvent(display, -1, kLeft + 100, kTop + 30, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  Deliver(tree, ButtonPress);
  // The move to the press point comes first and is passed over: the native widget's pointer
  // tracking, not its dispatcher, handles moves without a button.
  Deliver(tree, MotionNotify);
  Deliver(tree, MotionNotify);
  Deliver(tree, ButtonRelease);
  const std::vector<std::string> expected = {"child:down(10,10)", "child:focus",       "child:enter(15,10)",
                                             "child:drag(15,10)", "child:drag(80,10)", "child:leave",
                                             "child:up(80,10)",   "child:click(80,10)"};
  std::vector<std::string> seen;
  for (const auto& entry : log)
    if (entry.rfind("root:", 0) != 0) seen.push_back(entry);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(tree.GetInputManager().GetCapture(), nullptr);
}

TEST_F(LightXServer, ATranslucentBufferedChildReadsBackBlended) {
  CFakeHost host;
  auto* root = new CTestWidget("root", C2DRectangle(0, 0, kWidth, kHeight), nullptr, {255, 255, 255});
  GUI::CLightTreeHost tree(&host, root, 1);
  auto* glass = new CTestWidget("glass", C2DRectangle(20, 20, 50, 50), nullptr, {255, 0, 0});
  root->AddChild(glass, 1);
  glass->SetOpacity(0.5f);  // alpha 128
  glass->SetBuffered(true);

  Graphics::CDIBBitmap bitmap(C2DSize(kWidth, kHeight), 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  tree.GetGraphics()->Draw(*surface, nullptr);
  surface.reset();
  XImage* image = XCreateImage(display, DefaultVisual(display, DefaultScreen(display)), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(bitmap.GetBits()), kWidth, kHeight, 32, kWidth * 4);
  ASSERT_NE(image, nullptr);
  GC gc = XCreateGC(display, window, 0, nullptr);
  XPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, kHeight);
  XFreeGC(display, gc);
  image->data = nullptr;  // the bitmap's
  XDestroyImage(image);
  XSync(display, False);

  XImage* back = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  ASSERT_NE(back, nullptr);
  const unsigned long inside = XGetPixel(back, 40, 40);
  const unsigned long outside = XGetPixel(back, 100, 100);
  XDestroyImage(back);
  EXPECT_EQ(outside & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ((inside >> 16) & 0xFF, 255u);
  EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), 127, 1);
  EXPECT_NEAR(static_cast<int>(inside & 0xFF), 127, 1);
}

}  // namespace
}  // namespace OrvelTest
