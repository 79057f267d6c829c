// Native widgets on a real server: the content of an X window of ours under a test "host" window,
// pixels read back with XGetImage, only the damage pushed, adopted host windows and hostile hosts.
#include <gtest/gtest.h>

// Before Xlib.h, whose DestroyAll macro would rename the adapter list's own.
#include "tests/views/CWidgetAdapterTestAccess.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/native/CNativeHost.h"
#include "gui/native/CWidgetAdapter.h"
#include "gui/native/CWidgetIterator.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXLibraryConnection.h"
#include "tests/events/RecordingTargets.h"
#include "tests/views/CNativeHostTestAccess.h"
#include "tests/views/ViewsSupport.h"
#include "tests/x11/XServerSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Graphics::CRGBColor;
using OrvelTest::CTestWidget;

#define REQUIRE_SERVER() \
  if (!OrvelTest::AnchorDisplay()) GTEST_SKIP() << "no X server"

using OrvelTest::AsWindowId;
using OrvelTest::SendMotion;

class Server : public ::testing::Test {
 protected:
  void SetUp() override {
    anchor = OrvelTest::AnchorDisplay();
    if (!anchor) return;
    loop.BindToCurrentThread();
    // Other tests leave the pointer wherever they stopped: start away from every window of ours.
    OrvelTest::ParkPointer(anchor);
    host = OrvelTest::MapHostWindow(anchor, 300, 200);
  }
  void TearDown() override { OrvelTest::DestroyHostWindow(anchor, host); }
  bool PumpUntil(const std::function<bool()>& done) { return OrvelTest::PumpUntil(anchor, loop, done); }
  // The pixel of an X window as the server holds it (red, green, blue).
  CRGBColor ServerPixel(Window window, int x, int y) {
    const unsigned long pixel = OrvelTest::ServerPixel(anchor, window, x, y);
    return CRGBColor{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                     static_cast<std::uint8_t>(pixel)};
  }
  bool Viewable(Window window) { return OrvelTest::WindowViewable(anchor, window); }

  Display* anchor = nullptr;
  Window host = 0;
  CRunLoop loop;
};

const CRGBColor kRed{255, 0, 0};
const CRGBColor kBlue{0, 0, 255};

TEST_F(Server, TheFrameworksOriginIsTheTopLeftPixelAndOnlyTheDamageIsPushed) {
  REQUIRE_SERVER();
  CTestWidget content(kRed);
  content.SetSize(C2DSize(120, 80));
  ASSERT_TRUE(content.Create(AsWindowId(host)));
  CTestWidget child(kBlue);
  child.SetPosition(C2DPoint(50, 30));
  child.SetSize(C2DSize(20, 20));
  ASSERT_TRUE(child.Create(content));
  const Window ours = OrvelTest::XIdOf(content.GetHostWindow()->GetWindowId());
  ASSERT_TRUE(PumpUntil([&] { return Viewable(ours) && ServerPixel(ours, 0, 0) == kRed; }));
  EXPECT_EQ(ServerPixel(ours, 0, 0), kRed) << "framework (0, 0) is the top-left pixel";
  EXPECT_EQ(ServerPixel(ours, 50, 30), kBlue);
  EXPECT_EQ(ServerPixel(ours, 70, 50), kRed);
  // The map's exposure is already on our connection (the server sent it before our pixel read); handle it now,
  // or its full repaint lands after the green fill below.
  for (int i = 0; i < 3; ++i) WindowSystem::PumpGUI(loop);

  // Paint the server's copy green behind our back; a 20 x 20 damage must push only that square.
  GC gc = XCreateGC(anchor, ours, 0, nullptr);
  XSetForeground(anchor, gc, 0x00FF00);
  XFillRectangle(anchor, ours, gc, 0, 0, 120, 80);
  XFreeGC(anchor, gc);
  XSync(anchor, False);
  content.InvalidateRect(C2DRectangle(0, 0, 20, 20));
  ASSERT_TRUE(PumpUntil([&] { return ServerPixel(ours, 5, 5) == kRed; }));
  EXPECT_EQ(ServerPixel(ours, 19, 19), kRed);
  EXPECT_EQ(ServerPixel(ours, 20, 20), (CRGBColor{0, 255, 0})) << "outside the damage nothing was pushed";
  EXPECT_EQ(ServerPixel(ours, 55, 35), (CRGBColor{0, 255, 0}));
}

TEST_F(Server, ThePointerIsTrackedByHitTestAndFallsThroughWhereItIsFalse) {
  REQUIRE_SERVER();
  CTestWidget content(kRed);
  content.SetSize(C2DSize(100, 100));
  ASSERT_TRUE(content.Create(AsWindowId(host)));
  CTestWidget back(kRed);
  back.SetSize(C2DSize(80, 80));
  ASSERT_TRUE(back.Create(content));
  CTestWidget front(kBlue);
  front.SetSize(C2DSize(40, 40));
  front.graphics.transparent = true;
  front.graphics.inner = C2DRectangle(0, 0, 10, 10);  // hit only in its top-left corner
  ASSERT_TRUE(front.Create(content));
  const Window ours = OrvelTest::XIdOf(content.GetHostWindow()->GetWindowId());

  SendMotion(anchor, ours, 5, 5);
  ASSERT_TRUE(PumpUntil([&] { return front.IsMouseOver(); }));
  EXPECT_FALSE(back.IsMouseOver());
  SendMotion(anchor, ours, 30, 30);  // inside front's frame, where its hit test is false
  ASSERT_TRUE(PumpUntil([&] { return back.IsMouseOver(); }));
  EXPECT_FALSE(front.IsMouseOver()) << "left the front widget";
  EXPECT_EQ(CNativeHostTestAccess::GetTrackedWidget(*content.GetHostWindow()), &back);
  SendMotion(anchor, ours, 90, 90);
  ASSERT_TRUE(PumpUntil([&] { return !back.IsMouseOver(); }));
  EXPECT_EQ(CNativeHostTestAccess::GetTrackedWidget(*content.GetHostWindow()), &content);
  EXPECT_EQ(content.GetParent(), CWidgetAdapter::GetWidgetForWindow(AsWindowId(host))) << "the host window's adapter";
}

// Destroys itself when the pointer enters it.
class CSelfDestroying : public CTestWidget {
 public:
  void OnMouseTracking(int kind, const C2DPoint& point, const CInputState& buttons) override {
    CTestWidget::OnMouseTracking(kind, point, buttons);
    if (kind == 0) Destroy();
  }
};

TEST_F(Server, AWidgetDestroyedInItsOwnPointerHandlerIsNotFollowed) {
  REQUIRE_SERVER();
  CTestWidget content(kRed);
  content.SetSize(C2DSize(60, 60));
  ASSERT_TRUE(content.Create(AsWindowId(host)));
  CSelfDestroying widget;
  widget.SetSize(C2DSize(30, 30));
  ASSERT_TRUE(widget.Create(content));
  const Window ours = OrvelTest::XIdOf(content.GetHostWindow()->GetWindowId());
  SendMotion(anchor, ours, 5, 5);
  ASSERT_TRUE(PumpUntil([&] { return !widget.IsCreated(); }));
  EXPECT_EQ(CNativeHostTestAccess::GetTrackedWidget(*content.GetHostWindow()), nullptr);
  SendMotion(anchor, ours, 6, 6);  // now over the content itself
  EXPECT_TRUE(PumpUntil([&] { return content.IsMouseOver(); }));
}

// Sends a button press or release to a window of ours as the server would.
void SendButton(Display* display, Window window, int type, unsigned int button, int x, int y) {
  static Time time = 1000;
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.display = display;
  event.xbutton.window = window;
  event.xbutton.button = button;
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.time = time += 1000;  // never a double click
  event.xbutton.same_screen = True;
  XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
  XSync(display, False);
}

// A widget whose mouse calls are written to a log that outlives it; it deletes itself in the
// release handler named by endIn.
class CLoggingWidget : public CTestWidget {
 public:
  explicit CLoggingWidget(std::vector<std::string>* log, std::string endIn = "")
      : mMouse(this, log, std::move(endIn)) {}
  IMouseTarget* GetMouseTarget() override { return &mMouse; }

 private:
  struct CMouse : OrvelTest::CRecordingMouse {
    CMouse(CLoggingWidget* owner, std::vector<std::string>* log, std::string endIn)
        : owner(owner), log(log), endIn(std::move(endIn)) {}
    void Log(const char* name) {
      log->push_back(name);
      if (endIn == name) delete owner;
    }
    void OnLeftButtonDown(const IMouseEvent&) override { Log("LeftDown"); }
    void OnLeftButtonUp(const IMouseEvent&) override { Log("LeftUp"); }
    void OnLeftClick(const IMouseEvent&) override { Log("LeftClick"); }
    void OnRightButtonDown(const IMouseEvent&) override { Log("RightDown"); }
    void OnRightButtonUp(const IMouseEvent&) override { Log("RightUp"); }
    void OnRightClick(const IMouseEvent&) override { Log("RightClick"); }
    CLoggingWidget* owner;
    std::vector<std::string>* log;
    std::string endIn;
  };
  CMouse mMouse;
};

std::string Joined(const std::vector<std::string>& log) {
  std::string text;
  for (const auto& entry : log) text += (text.empty() ? "" : " ") + entry;
  return text;
}

// Deleted in its own release handler, a widget (or the window's content, and the window with it)
// hears no click afterwards and the window goes on working.
TEST_F(Server, AWidgetDeletedByItsReleaseGetsNoClick) {
  REQUIRE_SERVER();
  const struct {
    unsigned int button;
    const char* endIn;
    bool content;
  } kCases[] = {
      {Button1, "LeftUp", false}, {Button3, "RightUp", false}, {Button1, "LeftUp", true}, {Button3, "RightUp", true}};
  for (const auto& c : kCases) {
    std::vector<std::string> log;
    auto* content = new CLoggingWidget(&log, c.content ? c.endIn : "");
    content->SetSize(C2DSize(60, 60));
    ASSERT_TRUE(content->Create(AsWindowId(host)));
    auto* child = new CLoggingWidget(&log, c.content ? "" : c.endIn);
    child->SetSize(C2DSize(30, 30));
    child->SetPosition(C2DPoint(c.content ? 30 : 0, 0));
    ASSERT_TRUE(child->Create(*content));
    const Window ours = OrvelTest::XIdOf(content->GetHostWindow()->GetWindowId());
    ASSERT_TRUE(PumpUntil([&] { return Viewable(ours); }));
    SendButton(anchor, ours, ButtonPress, c.button, 5, 5);
    SendButton(anchor, ours, ButtonRelease, c.button, 5, 5);
    const std::string up = c.button == Button1 ? "LeftUp" : "RightUp";
    ASSERT_TRUE(PumpUntil([&] { return !log.empty() && log.back() == up; }));
    for (int i = 0; i < 5; ++i) WindowSystem::PumpGUI(loop);
    EXPECT_EQ(Joined(log), c.button == Button1 ? "LeftDown LeftUp" : "RightDown RightUp") << c.content;
    if (c.content) {
      delete child;
      continue;
    }
    // The window still routes: a click on the content completes.
    log.clear();
    SendButton(anchor, ours, ButtonPress, Button1, 40, 40);
    SendButton(anchor, ours, ButtonRelease, Button1, 40, 40);
    EXPECT_TRUE(PumpUntil([&] { return Joined(log) == "LeftDown LeftUp LeftClick"; })) << Joined(log);
    delete content;
  }
}

// A press whose release goes to a grab taken elsewhere (a context menu opened by the press) ends
// with the grab: the next press goes to the widget under it, not to the one pressed before.
TEST_F(Server, APressCutOffByAGrabEndsThere) {
  REQUIRE_SERVER();
  std::vector<std::string> first;
  std::vector<std::string> second;
  CLoggingWidget content(&second);
  content.SetSize(C2DSize(100, 60));
  ASSERT_TRUE(content.Create(AsWindowId(host)));
  CLoggingWidget left(&first);
  left.SetSize(C2DSize(40, 40));
  ASSERT_TRUE(left.Create(content));
  const Window ours = OrvelTest::XIdOf(content.GetHostWindow()->GetWindowId());
  ASSERT_TRUE(PumpUntil([&] { return Viewable(ours); }));
  XWarpPointer(anchor, None, ours, 0, 0, 0, 0, 10, 10);
  XSync(anchor, False);
  for (int i = 0; i < 5; ++i) WindowSystem::PumpGUI(loop);

  SendButton(anchor, ours, ButtonPress, Button3, 10, 10);
  ASSERT_TRUE(PumpUntil([&] { return Joined(first) == "RightDown"; }));
  // Another window takes the pointer, as a menu does; the release goes there.
  const Window menu = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 500, 500, 50, 50, 0, 0, 0);
  XMapWindow(anchor, menu);
  XSync(anchor, False);
  ASSERT_EQ(XGrabPointer(anchor, menu, False, ButtonReleaseMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  XSync(anchor, False);
  for (int i = 0; i < 10; ++i) WindowSystem::PumpGUI(loop);
  XUngrabPointer(anchor, CurrentTime);
  XDestroyWindow(anchor, menu);
  XSync(anchor, False);
  for (int i = 0; i < 10; ++i) WindowSystem::PumpGUI(loop);

  SendButton(anchor, ours, ButtonPress, Button1, 70, 30);
  SendButton(anchor, ours, ButtonRelease, Button1, 70, 30);
  EXPECT_TRUE(PumpUntil([&] { return Joined(second) == "LeftDown LeftUp LeftClick"; })) << Joined(second);
  EXPECT_EQ(Joined(first), "RightDown");
}

TEST_F(Server, AnIsolationWidgetMadeHiddenAtTheOriginStaysSo) {
  REQUIRE_SERVER();
  CIsolationWidget isolation;
  isolation.SetPosition(C2DPoint(0, 0));
  isolation.Show(false);
  isolation.SetSize(C2DSize(50, 40));
  ASSERT_TRUE(isolation.Create(AsWindowId(host)));
  const Window ours = OrvelTest::XIdOf(isolation.GetHostWindow()->GetWindowId());
  XSync(anchor, False);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(anchor, ours, &attributes));
  EXPECT_EQ(attributes.x, 0);
  EXPECT_EQ(attributes.y, 0);
  EXPECT_EQ(attributes.map_state, IsUnmapped);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(anchor, ours, &root, &parent, &children, &count));
  if (children) XFree(children);
  EXPECT_EQ(parent, host) << "an X child of the host's window";
  isolation.Show(true);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(ours); }));
}

TEST_F(Server, AnInvalidParentWindowGivesFalse) {
  REQUIRE_SERVER();
  CIsolationWidget isolation;
  isolation.SetSize(C2DSize(10, 10));
  EXPECT_FALSE(isolation.Create(AsWindowId(0x1FFFFF00)));
  EXPECT_FALSE(isolation.IsCreated());
  EXPECT_EQ(CWidgetAdapter::GetWidgetForWindow(AsWindowId(0x1FFFFF00)), nullptr);
}

TEST_F(Server, TheHostsWindowDestroyedUnderTheEditorIsSurvived) {
  REQUIRE_SERVER();
  auto editor = std::make_unique<CTestWidget>(kRed);
  editor->SetSize(C2DSize(60, 40));
  ASSERT_TRUE(editor->Create(AsWindowId(host)));
  CTestWidget child(kBlue);
  child.SetSize(C2DSize(10, 10));
  ASSERT_TRUE(child.Create(*editor));
  XDestroyWindow(anchor, host);
  host = 0;
  XSync(anchor, False);
  for (int i = 0; i < 5; ++i) WindowSystem::PumpGUI(loop);
  editor->Invalidate();
  WindowSystem::PumpGUI(loop);
  editor->Destroy();
  editor.reset();
  WindowSystem::PumpGUI(loop);
  SUCCEED();
}

TEST_F(Server, OneAdapterPerForeignWindowFollowingItsSizeAndGoneWithIt) {
  REQUIRE_SERVER();
  const int before = CWidgetAdapterTestAccess::GetAdapterCount();
  IWidget* first = CWidgetAdapter::GetWidgetForWindow(AsWindowId(host));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CWidgetAdapter::GetWidgetForWindow(AsWindowId(host)), first) << "asked twice: the same adapter";
  EXPECT_EQ(CWidgetAdapterTestAccess::GetAdapterCount(), before + 1);
  EXPECT_EQ(first->GetSize(), C2DSize(300, 200));
  XResizeWindow(anchor, host, 310, 190);
  EXPECT_TRUE(PumpUntil([&] { return first->GetSize() == C2DSize(310, 190); }));

  // Walking the foreign window's X children: one of ours.
  CIsolationWidget isolation;
  isolation.SetSize(C2DSize(20, 20));
  ASSERT_TRUE(isolation.Create(AsWindowId(host)));
  CWidgetIterator it(first);
  it.First();
  ASSERT_FALSE(it.IsDone());
  it.Next();
  EXPECT_TRUE(it.IsDone());
  isolation.Destroy();

  XDestroyWindow(anchor, host);
  const Window gone = host;
  host = 0;
  EXPECT_TRUE(PumpUntil([&] { return CWidgetAdapter::FindAdapter(AsWindowId(gone)) == nullptr; }))
      << "the stand-in host died: its adapter is deleted";
}

TEST_F(Server, DetachGivesTheEventMaskBackAndLaterEventsForTheWindowAreDropped) {
  REQUIRE_SERVER();
  auto* adapter = dynamic_cast<CWidgetAdapter*>(CWidgetAdapter::GetWidgetForWindow(AsWindowId(host)));
  ASSERT_NE(adapter, nullptr);
  Display* ours = X11::CXLibraryConnection::Get().GetConnection()->GetDisplay();
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(ours, host, &attributes));
  EXPECT_NE(attributes.your_event_mask & StructureNotifyMask, 0);
  XResizeWindow(anchor, host, 120, 100);  // queued for a window nobody follows once detached
  XSync(anchor, False);
  adapter->Detach();
  delete adapter;
  ASSERT_TRUE(X11::CXLibraryConnection::Get().GetConnection() == nullptr ||
              XGetWindowAttributes(ours, host, &attributes));
  if (X11::CXLibraryConnection::Get().GetConnection()) {
    EXPECT_EQ(attributes.your_event_mask, 0);
  }
  for (int i = 0; i < 3; ++i) WindowSystem::PumpGUI(loop);
  EXPECT_EQ(CWidgetAdapter::FindAdapter(AsWindowId(host)), nullptr);
}

}  // namespace

namespace {

TEST_F(Server, AtUnloadEveryAdoptedWindowGetsItsEventMaskBack) {
  REQUIRE_SERVER();
  // Kept open by a window of ours, so the mask can be read on our connection afterwards.
  CIsolationWidget keeper;
  keeper.SetSize(C2DSize(5, 5));
  ASSERT_TRUE(keeper.Create(AsWindowId(host)));
  ASSERT_NE(CWidgetAdapter::GetWidgetForWindow(AsWindowId(host)), nullptr);
  Display* ours = X11::CXLibraryConnection::Get().GetConnection()->GetDisplay();
  CWidgetAdapterTestAccess::DetachAll();
  EXPECT_EQ(CWidgetAdapterTestAccess::GetAdapterCount(), 0);
  EXPECT_EQ(CWidgetAdapter::FindAdapter(AsWindowId(host)), nullptr);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(ours, host, &attributes));
  EXPECT_EQ(attributes.your_event_mask, 0);
}

}  // namespace
