// The host destroys the window ours sit in before we have read that it did: whatever we send then fails on the
// server, and none of those errors may reach the host's X error handler.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/WindowUtils.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXFontCursor.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowRelations.h"
#include "tests/x11/XServerSupport.h"

namespace {

using namespace Orvel::GUI;
using namespace Orvel::GUI::X11;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

int gHostErrors = 0;
int CountingForeignHandler(Display*, XErrorEvent*) {
  ++gHostErrors;
  return 0;
}

struct CGoneCase {
  const char* name;
  // ours and sibling are both children of the host's window, already destroyed on the server.
  void (*drive)(CXWindow& ours, CXWindow& sibling);
};

void PrintTo(const CGoneCase& c, std::ostream* out) {
  *out << c.name;
}

class ParentGone : public testing::TestWithParam<CGoneCase> {};

TEST_P(ParentGone, NoErrorOfOursReachesTheHostsHandler) {
  Display* host = OrvelTest::AnchorDisplay();
  if (!host) GTEST_SKIP() << "no X server";
  const Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 200, 150, 0, 0, 0);
  XMapWindow(host, parent);
  XSync(host, False);
  // Installed as a host installs its own; the default one would end the process.
  gHostErrors = 0;
  const XErrorHandler previous = XSetErrorHandler(&CountingForeignHandler);
  {
    CRunLoop loop;
    auto ours = CXWindow::Create(parent, C2DRectangle(5, 5, 100, 80), "CWindow");
    auto sibling = CXWindow::Create(parent, C2DRectangle(110, 5, 60, 40), "CWindow");
    if (ours && sibling) {
      ours->Show(true);
      EXPECT_TRUE(OrvelTest::PumpUntil(
          host, loop, [&] { return OrvelTest::WindowViewable(host, OrvelTest::XIdOf(ours->GetId())); }));
      XDestroyWindow(host, parent);
      XSync(host, False);

      GetParam().drive(*ours, *sibling);
      // A later answer on our connection reads the errors that came back meanwhile.
      PlatformGUIUtils::GetMousePosition(nullptr);
      EXPECT_EQ(gHostErrors, 0) << "while driving";
      EXPECT_TRUE(OrvelTest::PumpUntil(host, loop, [&] { return !ours->IsAlive() && !sibling->IsAlive(); }))
          << "the destruction is noticed";
    } else {
      ADD_FAILURE() << "no window in the host's";
    }
    // The last window closes our connection, which waits for every answer still due.
  }
  XSetErrorHandler(previous);
  EXPECT_EQ(gHostErrors, 0);
}

const CGoneCase kGoneCases[] = {
    {"Move", [](CXWindow& w, CXWindow&) { w.SetPosition(C2DPoint(20, 30)); }},
    {"Resize", [](CXWindow& w, CXWindow&) { w.SetSize(C2DSize(140, 90)); }},
    {"Raise", [](CXWindow& w, CXWindow&) { w.Raise(); }},
    {"Hide", [](CXWindow& w, CXWindow&) { w.Show(false); }},
    {"Title", [](CXWindow& w, CXWindow&) { w.SetTitle("gone"); }},
    {"Opacity",
     [](CXWindow& w, CXWindow&) {
       w.SetAlpha(0.5f);
       w.SetAlpha(1.0f);
     }},
    {"Cursor",
     [](CXWindow& w, CXWindow&) {
       std::unique_ptr<CXFontCursor> cursor(CXFontCursor::Create(w.GetConnection(), 60));
       w.DefineCursor(cursor ? cursor->GetHandle() : 0);
     }},
    {"Focus", [](CXWindow& w, CXWindow&) { w.MakeKey(); }},
    {"ScreenPosition", [](CXWindow& w, CXWindow&) { w.GetScreenPosition(); }},
    {"Paint",
     [](CXWindow& w, CXWindow&) {
       w.Invalidate(C2DRectangle(0, 0, 30, 30));
       w.Redraw();
     }},
    {"WindowKind", [](CXWindow& w, CXWindow&) { SetWindowKind(w, EWindowKind::kClosablePanel); }},
    {"KeepAbove",
     [](CXWindow& w, CXWindow&) {
       KeepAbove(w);
       IsKeptAbove(w);
     }},
    {"Owner",
     [](CXWindow& w, CXWindow& sibling) {
       AttachToOwner(&w, &sibling, nullptr);
       DetachFromOwner(&w);
     }},
};

INSTANTIATE_TEST_SUITE_P(Requests, ParentGone, testing::ValuesIn(kGoneCases),
                         [](const testing::TestParamInfo<CGoneCase>& info) { return info.param.name; });

// The handler is the process's: a host thread reading an error on its own display while our GUI thread holds a
// trap must still reach the host's handler (its own traps rely on it), not be dropped by ours.
TEST(XErrorTrap, AnErrorOnAnotherThreadsDisplayReachesTheHostsHandler) {
  if (!OrvelTest::AnchorDisplay()) GTEST_SKIP() << "no X server";
  const auto connection = OrvelTest::OpenXConnection();
  ASSERT_NE(connection, nullptr);
  gHostErrors = 0;
  const XErrorHandler previous = XSetErrorHandler(&CountingForeignHandler);
  {
    CXErrorTrap ours(connection.get(), false);
    std::thread host([] {
      Display* display = XOpenDisplay(nullptr);
      if (!display) return;
      XMapWindow(display, 0x1fffffff);
      XSync(display, False);
      XCloseDisplay(display);
    });
    host.join();
  }
  XSetErrorHandler(previous);
  EXPECT_EQ(gHostErrors, 1);
}

}  // namespace
