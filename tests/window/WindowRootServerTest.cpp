// The window root over a real X window: title, the close button's order of events, the window
// following its content's size.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>

#include "tests/views/ViewsSupport.h"
#include "tests/window/WindowSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DSize;
using OrvelTest::CRecordingWindow;
using OrvelTest::Log;

class WindowRootServer : public OrvelTest::CWindowServer {
 protected:
  // Gives an empty string when the property is missing or has another type than UTF8_STRING, so a
  // title stored as a different type fails the comparison too.
  std::string Utf8Property(Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length limit of 1024 counts 32-bit units, so up to 4096 bytes of text are read.
    if (XGetWindowProperty(anchor, window, XInternAtom(anchor, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
      if (type == XInternAtom(anchor, "UTF8_STRING", False)) text.assign(reinterpret_cast<char*>(data), count);
      // Xlib allocates the data, so it is freed even when its type did not match.
      XFree(data);
    }
    return text;
  }
  // Asks the server for the size it holds, where GetSize gives the window's own answer; the two
  // can differ until the requests have arrived. A failed query gives a default size.
  C2DSize ServerSize(Window window) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(anchor, window, &root, &x, &y, &width, &height, &border, &depth)) return C2DSize();
    return C2DSize(static_cast<int>(width), static_cast<int>(height));
  }
};

TEST_F(WindowRootServer, TheTitleIsTheWindowsUtf8Name) {
  CRecordingWindow window;
  window.SetTitle("Réglages – Tovra");
  window.SetSize(C2DSize(240, 120));
  window.SetPosition(C2DPoint(30, 40));
  ASSERT_TRUE(window.CreateWithParent(nullptr));
  // The server sees our requests in its own time: asked until they arrived.
  EXPECT_TRUE(PumpUntil([&] { return Utf8Property(window.XId(), "_NET_WM_NAME") == "Réglages – Tovra"; }));
  EXPECT_EQ(window.GetSize(), C2DSize(240, 120));
  window.SetTitle("Second");
  EXPECT_TRUE(PumpUntil([&] { return Utf8Property(window.XId(), "_NET_WM_NAME") == "Second"; }));
  EXPECT_STREQ(window.GetTitle(), "Second");
}

TEST_F(WindowRootServer, TheCloseButtonNotifiesUserCloseThenCloseThenOnClose) {
  CRecordingWindow window;
  window.SetSize(C2DSize(200, 100));
  ASSERT_TRUE(window.CreateWithParent(nullptr));
  // Kept now because it is needed after the window has closed, to check that this first X window
  // is gone.
  const Window id = window.XId();
  SendCloseRequest(id);
  ASSERT_TRUE(PumpUntil([&] { return !window.IsCreated(); }));
  EXPECT_EQ(window.log, (Log{"OnOpen", "user-close", "close", "OnClose"}));
  // Closed from code next time: no user close.
  window.log.clear();
  ASSERT_TRUE(window.CreateWithParent(nullptr));
  window.Close();
  // The log is compared without pumping: a close from code notifies its listeners before it
  // returns, while a close request has to come in through the loop.
  EXPECT_EQ(window.log, (Log{"OnOpen", "close", "OnClose"}));
  // The X windows are gone once the loop turned.
  PumpFor(2);
  EXPECT_FALSE(OrvelTest::IsTopLevel(anchor, id));
}

TEST_F(WindowRootServer, TheWindowGrowsWithItsContent) {
  CRecordingWindow window;
  window.SetSize(C2DSize(200, 100));
  ASSERT_TRUE(window.CreateWithParent(nullptr));
  auto* content = new OrvelTest::CTestWidget(Orvel::Graphics::CRGBColor{0, 0, 255});
  content->SetSize(C2DSize(180, 90));
  // True goes with a widget made by new that the test does not delete itself; the widgets on the
  // stack in the next test are passed with false.
  window.SetContent(content, true);
  EXPECT_EQ(window.GetSize(), C2DSize(180, 90));  // the window takes the content's size
  content->SetSize(C2DSize(190, 110));
  // The window's own size changes at once, without the loop turning; the server's size is waited
  // for separately.
  EXPECT_EQ(window.GetSize(), C2DSize(190, 110));
  EXPECT_TRUE(PumpUntil([&] { return ServerSize(window.XId()) == C2DSize(190, 110); }));
  // Gives late size reports from the server time to be handled: they must not bring back an
  // earlier size.
  PumpFor(3);
  EXPECT_EQ(window.GetSize(), C2DSize(190, 110));
  // The content is what the window shows, corner to corner.
  ASSERT_TRUE(PumpUntil([&] {
    // Reading pixels from a window that is not viewable is an X error, so the map state is awaited
    // before the image is taken.
    XWindowAttributes attributes{};
    return XGetWindowAttributes(anchor, window.XId(), &attributes) && attributes.map_state == IsViewable;
  }));
  PumpFor(3);
  // With a size of 190 by 110, the last pixel is at (189, 109).
  for (const C2DPoint& point : {C2DPoint(0, 0), C2DPoint(189, 109)}) {
    XImage* image = XGetImage(anchor, window.XId(), point.x, point.y, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // The mask keeps the 24 colour bits and drops whatever the server leaves above them.
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFFu, 0x0000FFu) << point.x;
    XDestroyImage(image);
  }
}

TEST_F(WindowRootServer, ReplacedContentLeavesTheWindowADestroyedViewKeepsTheWidget) {
  CRecordingWindow window;
  window.SetSize(C2DSize(100, 80));
  ASSERT_TRUE(window.CreateWithParent(nullptr));
  OrvelTest::CTestWidget first(Orvel::Graphics::CRGBColor{255, 0, 0});
  OrvelTest::CTestWidget second(Orvel::Graphics::CRGBColor{0, 255, 0});
  first.SetSize(C2DSize(100, 80));
  second.SetSize(C2DSize(60, 40));
  window.SetContent(&first, false);
  window.SetContent(&second, false);
  // Replacing the content takes the first widget out of the window without destroying its view, so
  // it stays created but has no owner window.
  EXPECT_TRUE(first.IsCreated());
  EXPECT_EQ(first.GetOwnerWindow(), nullptr);  // out of the window
  EXPECT_EQ(second.GetOwnerWindow(), window.GetNativeHandle());
  EXPECT_EQ(window.GetSize(), C2DSize(60, 40));
  second.Destroy();  // only the view goes: the widget stays the content
  EXPECT_EQ(window.GetContent(), &second);
  // The widgets are declared after the window and so are destroyed before it. Taking the content
  // out here keeps the window from holding a widget that no longer exists.
  window.SetContent(nullptr, false);
}

}  // namespace
