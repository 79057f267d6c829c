// The library's connection and its windows on a real server: opened by the first window, closed with
// the last, back buffer pushes read back from the server, a lost server survived.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <poll.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/runloop/CRunLoop.h"
#include "platform/runtime/ClassNamePrefix.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowRelations.h"
#include "tests/support/AllocCounter.h"
#include "tests/x11/XServerSupport.h"

// The polls of one descriptor made on any thread while it is set: this binary's poll stands in for the C library's.
namespace {
int gCountedFd = -1;
int gCountedPolls = 0;
}  // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
  using Poll = int (*)(pollfd*, nfds_t, int);
  static const auto real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
  for (nfds_t i = 0; gCountedFd >= 0 && i < count; ++i)
    if (fds[i].fd == gCountedFd) ++gCountedPolls;
  return real(fds, count, timeout);
}

namespace {

using namespace Orvel::GUI;
using namespace Orvel::GUI::X11;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;

#define REQUIRE_SERVER() \
  if (!OrvelTest::AnchorDisplay()) GTEST_SKIP() << "no X server"

void Fill(CXWindow& window, int width, int height, uint32_t pixel, const C2DRectangle& area) {
  for (int y = area.y; y < area.y + area.height && y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(window.GetPixels() + y * window.GetStride());
    for (int x = area.x; x < area.x + area.width && x < width; ++x) row[x] = pixel;
  }
}

// Waits until the server has mapped the window, so read-backs see its contents.
void WaitMapped(Display* anchor, Window window) {
  for (int i = 0; i < 200; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(anchor, window, &attributes) && attributes.map_state == IsViewable) return;
    poll(nullptr, 0, 5);
  }
}

TEST(XLibraryConnection, FirstWindowOpensItAndTheLastClosesItLeavingNoWindowOfOurs) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  const std::string prefix = PlatformGUIUtils::MakeClassNamePrefix();
  CXLibraryConnection& library = CXLibraryConnection::Get();
  ASSERT_EQ(library.GetConnection(), nullptr);

  auto first = CXWindow::Create(0, C2DRectangle(10, 10, 50, 40), "CWindow");
  ASSERT_NE(first, nullptr);
  const auto connection = library.GetConnection();
  ASSERT_NE(connection, nullptr);
  auto second = CXWindow::Create(0, C2DRectangle(70, 10, 50, 40), "CWindow");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetConnection(), connection) << "all windows share the one connection";
  EXPECT_EQ(library.GetUserCount(), 2);
  EXPECT_EQ(OrvelTest::WindowsWithKindPrefix(anchor, prefix).size(), 2u);
  // Marked under this copy's own atom.
  const Atom mark = XInternAtom(anchor, (prefix + "CWindow").c_str(), True);
  ASSERT_NE(mark, static_cast<Atom>(None));
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(anchor, OrvelTest::XIdOf(first->GetId()), mark, 0, 1, False, AnyPropertyType, &type,
                               &format, &items, &after, &data),
            Success);
  EXPECT_EQ(items, 1u);
  if (data) XFree(data);
  // WM_CLASS names the program, never an address.
  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(anchor, OrvelTest::XIdOf(first->GetId()), &hint));
  EXPECT_EQ(std::string(hint.res_class), PlatformGUIUtils::GetModuleStem());
  EXPECT_EQ(std::string(hint.res_name).find(prefix), std::string::npos);
  XFree(hint.res_name);
  XFree(hint.res_class);

  first.reset();
  EXPECT_EQ(library.GetConnection(), connection);
  second.reset();
  EXPECT_EQ(library.GetConnection(), nullptr);
  EXPECT_FALSE(connection->IsOpen());
  EXPECT_TRUE(OrvelTest::WindowsWithKindPrefix(anchor, prefix).empty());
}

class XPushTest : public testing::TestWithParam<bool> {};

TEST_P(XPushTest, APushedRectangleReadsBackAndNothingElseChanges) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  CXLibraryConnection::Get().SetSharedMemoryAllowed(GetParam());
  constexpr int kW = 40;
  constexpr int kH = 30;
  auto window = CXWindow::Create(0, C2DRectangle(200, 200, kW, kH), "CWindow");
  ASSERT_NE(window, nullptr);
  window->Show(true);
  WaitMapped(anchor, OrvelTest::XIdOf(window->GetId()));
  ASSERT_NE(window->GetPixels(), nullptr);
  EXPECT_EQ(window->UsesSharedMemory(), GetParam()) << "Xvfb offers MIT-SHM";

  const C2DRectangle all(0, 0, kW, kH);
  Fill(*window, kW, kH, 0xFF112233u, all);
  ASSERT_TRUE(window->Push(&all, 1));
  const C2DRectangle square(7, 5, 10, 10);
  Fill(*window, kW, kH, 0xFFA0B0C0u, square);
  Fill(*window, kW, kH, 0xFF00FF00u, C2DRectangle(30, 20, 5, 5));  // drawn but never pushed
  ASSERT_TRUE(window->Push(&square, 1));

  XImage* image = XGetImage(anchor, OrvelTest::XIdOf(window->GetId()), 0, 0, kW, kH, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const unsigned long expected = square.Contains({x, y}) ? 0xA0B0C0u : 0x112233u;
      if ((XGetPixel(image, x, y) & 0xFFFFFFu) != expected) ++wrong;
    }
  XDestroyImage(image);
  EXPECT_EQ(wrong, 0);
  window.reset();
  CXLibraryConnection::Get().SetSharedMemoryAllowed(true);
}

INSTANTIATE_TEST_SUITE_P(SharedMemory, XPushTest, testing::Values(false, true));

// Fills what it is asked to paint with one colour; counts the events it is handed.
class CFillPainter final : public IXWindowPainter {
 public:
  void Paint(CXWindow& window, const C2DRectangle& area) override {
    const C2DSize size = window.GetSize();
    Fill(window, size.width, size.height, pixel, area);
  }
  void OnXEvent(CXWindow&, const XEvent& event) override { types.push_back(event.type); }
  uint32_t pixel = 0;
  std::vector<int> types;
};

class XRedrawTest : public testing::TestWithParam<bool> {};

// The redraw does not wait for the server, yet every frame reaches the window whole: the next frame's drawing waits
// for the server to have read the last one, and the server's answer to a push never reaches the painter.
TEST_P(XRedrawTest, FramesInTurnReachTheWindowAndTheServersAnswersStayInside) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  CXLibraryConnection::Get().SetSharedMemoryAllowed(GetParam());
  constexpr int kW = 64;
  constexpr int kH = 48;
  CFillPainter painter;
  auto window = CXWindow::Create(0, C2DRectangle(220, 220, kW, kH), "CWindow", &painter);
  ASSERT_NE(window, nullptr);
  window->Show(true);
  WaitMapped(anchor, OrvelTest::XIdOf(window->GetId()));
  Display* ours = CXLibraryConnection::Get().GetConnection()->GetDisplay();
  const int answer = XShmQueryExtension(ours) ? XShmGetEventBase(ours) + ShmCompletion : -1;
  CRunLoop loop;
  const uint32_t colours[] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
  for (const uint32_t colour : colours) {
    painter.pixel = colour;
    window->Invalidate(C2DRectangle(0, 0, kW, kH));
    WindowSystem::PumpGUI(loop);
    // The anchor reads after a round trip of ours, so after the push.
    ASSERT_NE(window->GetPixels(), nullptr);
    XSync(ours, False);
    XImage* image = XGetImage(anchor, OrvelTest::XIdOf(window->GetId()), 0, 0, kW, kH, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if ((XGetPixel(image, x, y) & 0xFFFFFFu) != (colour & 0xFFFFFFu)) ++wrong;
    XDestroyImage(image);
    EXPECT_EQ(wrong, 0) << std::hex << colour;
  }
  for (int i = 0; i < 5; ++i) {
    WindowSystem::PumpGUI(loop);
    poll(nullptr, 0, 2);
  }
  for (const int type : painter.types) EXPECT_NE(type, answer);
  window.reset();
  CXLibraryConnection::Get().SetSharedMemoryAllowed(true);
}

INSTANTIATE_TEST_SUITE_P(SharedMemory, XRedrawTest, testing::Values(false, true));

// The idle calls of a shown editor, many times a second, with nothing to read or draw or with the same part to draw
// again each time: after the first frame they take no memory.
TEST(XLibraryConnection, SteadyIdleCallsAllocateNothing) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  for (const bool drawing : {false, true}) {
    SCOPED_TRACE(drawing);
    CFillPainter painter;
    auto window = CXWindow::Create(0, C2DRectangle(30, 30, 64, 48), "CWindow", &painter);
    ASSERT_NE(window, nullptr);
    window->Show(true);
    WaitMapped(anchor, window->GetXId());
    CRunLoop loop;
    auto idle = [&] {
      if (drawing) window->Invalidate(C2DRectangle(4, 4, 20, 10));
      WindowSystem::PumpGUI(loop);
    };
    for (int i = 0; i < 10; ++i) {
      idle();
      poll(nullptr, 0, 2);
    }
    XSync(CXLibraryConnection::Get().GetConnection()->GetDisplay(), False);
    idle();                                            // what the round trip read
    painter.types.reserve(painter.types.size() + 64);  // the painter's record of events is not the pump's
    OrvelTest::AllocScope scope;
    for (int i = 0; i < 20; ++i) idle();
    EXPECT_EQ(scope.Allocations(), 0u);
  }
}

TEST(XWindow, SettingTheCurrentSizeOrPositionSendsNoRequest) {
  REQUIRE_SERVER();
  auto window = CXWindow::Create(0, C2DRectangle(10, 10, 50, 40), "CWindow");
  ASSERT_NE(window, nullptr);
  Display* display = window->GetConnection()->GetDisplay();
  const unsigned long before = XNextRequest(display);
  window->SetSize(C2DSize(50, 40));
  window->SetPosition({10, 10});
  window->Show(false);
  EXPECT_EQ(XNextRequest(display), before);
  window->SetSize(C2DSize(60, 40));
  EXPECT_GT(XNextRequest(display), before);
  EXPECT_EQ(window->GetSize(), C2DSize(60, 40));
}

TEST(XWindow, BadInputGivesNoWindowAndKeepsNoConnection) {
  REQUIRE_SERVER();
  CXLibraryConnection& library = CXLibraryConnection::Get();
  EXPECT_EQ(CXWindow::Create(0x7FFFFF0, C2DRectangle(0, 0, 10, 10), "CWindow"), nullptr) << "no such parent";
  EXPECT_EQ(CXWindow::Create(0, C2DRectangle(0, 0, 0, 10), "CWindow"), nullptr);
  EXPECT_EQ(CXWindow::Create(0, C2DRectangle(0, 0, 40000, 10), "CWindow"), nullptr);
  EXPECT_EQ(library.GetConnection(), nullptr);
  auto window = CXWindow::Create(0, C2DRectangle(0, 0, 10, 10), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->Push(nullptr, 1));
  const C2DRectangle outside(100, 100, 10, 10);
  EXPECT_TRUE(window->Push(&outside, 1)) << "clipped to nothing, still fine";
}

TEST(XWindow, ChildOfAForeignWindowSitsInIt) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  const Window host = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 200, 100, 0, 0, 0);
  XSync(anchor, False);
  auto child = CXWindow::Create(host, C2DRectangle(5, 6, 50, 40), "CWidget");
  ASSERT_NE(child, nullptr);
  XSync(child->GetConnection()->GetDisplay(), False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(anchor, OrvelTest::XIdOf(child->GetId()), &root, &parent, &children, &count));
  if (children) XFree(children);
  EXPECT_EQ(parent, host);
  child.reset();
  XDestroyWindow(anchor, host);
  XSync(anchor, False);
}

// Where the window sits on the server, in root coordinates.
C2DRectangle ServerRect(Display* anchor, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(anchor, window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(anchor, window, DefaultRootWindow(anchor), 0, 0, &x, &y, &child);
  return C2DRectangle(x, y, attributes.width, attributes.height);
}

TEST(XWindow, TopLevelWindowsLieInsideTheWorkAreaNearestToWhereTheyWereAsked) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  const int w = DisplayWidth(anchor, DefaultScreen(anchor)), h = DisplayHeight(anchor, DefaultScreen(anchor));
  const Atom workArea = XInternAtom(anchor, "_NET_WORKAREA", False);
  // A window manager's panel of 40 pixels along the bottom, and one along the left.
  const long bottomPanel[4] = {0, 0, w, h - 40};
  const long leftPanel[4] = {48, 0, w - 48, h};
  const struct {
    const char* what;
    C2DRectangle asked;
    const long* area;
    Orvel::Core::C2DPoint expected;
  } rows[] = {
      {"below and right of the screen", {w - 100, h - 50, 200, 150}, nullptr, {w - 200, h - 150}},
      {"above and left of it", {-30, -20, 100, 100}, nullptr, {0, 0}},
      {"wider than the screen", {50, 60, w + 100, 100}, nullptr, {0, 60}},
      {"inside it", {100, 120, 50, 50}, nullptr, {100, 120}},
      {"over a bottom panel", {w - 100, h - 50, 200, 150}, bottomPanel, {w - 200, h - 40 - 150}},
      {"over a left panel", {10, 30, 200, 150}, leftPanel, {48, 30}},
  };
  for (const auto& row : rows) {
    if (row.area != nullptr)
      XChangeProperty(anchor, DefaultRootWindow(anchor), workArea, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(row.area), 4);
    XSync(anchor, False);
    // Opened there, moved there, and grown there from a small window inside.
    for (const char* how : {"opened", "moved", "grown"}) {
      const bool opened = std::strcmp(how, "opened") == 0, grown = std::strcmp(how, "grown") == 0;
      const C2DRectangle start = opened  ? row.asked
                                 : grown ? C2DRectangle(row.asked.GetOrigin(), C2DSize(1, 1))
                                         : C2DRectangle(10, 10, row.asked.width, row.asked.height);
      auto window = CXWindow::Create(0, start, "CWindow");
      ASSERT_NE(window, nullptr);
      if (!opened && !grown) window->SetPosition(row.asked.GetOrigin());
      if (grown) window->SetSize(row.asked.GetSize());
      window->Show(true);
      XSync(window->GetConnection()->GetDisplay(), False);
      WaitMapped(anchor, OrvelTest::XIdOf(window->GetId()));
      EXPECT_EQ(ServerRect(anchor, OrvelTest::XIdOf(window->GetId())), C2DRectangle(row.expected, row.asked.GetSize()))
          << row.what << ", " << how;
      EXPECT_EQ(window->GetPosition(), row.expected) << row.what << ", " << how;
    }
    XDeleteProperty(anchor, DefaultRootWindow(anchor), workArea);
  }
  // A window inside a host's stays where the host puts it, whatever the screen.
  const Window host = XCreateSimpleWindow(anchor, DefaultRootWindow(anchor), 0, 0, 200, 100, 0, 0, 0);
  XSync(anchor, False);
  auto child = CXWindow::Create(host, C2DRectangle(-5, w, 50, 40), "CWidget");
  ASSERT_NE(child, nullptr);
  child->SetPosition({w, h});
  XSync(child->GetConnection()->GetDisplay(), False);
  EXPECT_EQ(child->GetPosition(), Orvel::Core::C2DPoint(w, h));
  child.reset();
  XDestroyWindow(anchor, host);
  XSync(anchor, False);
}

TEST(XWindow, TopLevelWindowsLieInsideTheWorkAreaWithTheWindowManagersFrame) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  const int w = DisplayWidth(anchor, DefaultScreen(anchor)), h = DisplayHeight(anchor, DefaultScreen(anchor));
  const Window root = DefaultRootWindow(anchor);
  const Atom check = XInternAtom(anchor, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom extents = XInternAtom(anchor, "_NET_FRAME_EXTENTS", False);
  const CFrameExtents told{5, 7, 30, 6};
  const CFrameExtents& guessed = kEstimatedFrame;
  const struct {
    const char* what;
    bool manager;              // a window manager says it runs
    const CFrameExtents* set;  // the extents it set on the window, or none yet
    C2DRectangle asked;
    Orvel::Core::C2DPoint expected;  // of the window itself, its frame around it
  } rows[] = {
      {"a frame told, below and right of the screen",
       true,
       &told,
       {w - 100, h - 50, 200, 150},
       {w - 200 - told.right, h - 150 - told.bottom}},
      {"a frame told, above and left of it", true, &told, {-30, -20, 100, 100}, {told.left, told.top}},
      {"a frame told, inside it", true, &told, {100, 120, 50, 50}, {100, 120}},
      {"a frame not told yet",
       true,
       nullptr,
       {w - 100, h - 50, 200, 150},
       {w - 200 - guessed.right, h - 150 - guessed.bottom}},
      {"a frame not told yet, at the top", true, nullptr, {100, 0, 200, 150}, {100, guessed.top}},
      {"no window manager", false, nullptr, {w - 100, h - 50, 200, 150}, {w - 200, h - 150}},
  };
  for (const auto& row : rows) {
    if (row.manager) {
      const long self = static_cast<long>(root);
      XChangeProperty(anchor, root, check, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&self), 1);
    }
    XSync(anchor, False);
    for (const char* how : {"opened", "moved"}) {
      const bool opened = std::strcmp(how, "opened") == 0;
      auto window =
          CXWindow::Create(0, opened ? row.asked : C2DRectangle(10, 10, row.asked.width, row.asked.height), "CWindow");
      ASSERT_NE(window, nullptr);
      if (row.set != nullptr) {
        const long values[4] = {row.set->left, row.set->right, row.set->top, row.set->bottom};
        XChangeProperty(anchor, window->GetXId(), extents, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values), 4);
        XSync(anchor, False);
      }
      if (!opened) window->SetPosition(row.asked.GetOrigin());
      window->Show(true);
      XSync(window->GetConnection()->GetDisplay(), False);
      WaitMapped(anchor, window->GetXId());
      EXPECT_EQ(window->GetPosition(), row.expected) << row.what << ", " << how;
      EXPECT_EQ(ServerRect(anchor, window->GetXId()).GetOrigin(), row.expected) << row.what << ", " << how;
    }
    XDeleteProperty(anchor, root, check);
  }
  XSync(anchor, False);
}

TEST(XLibraryConnection, ALostServerLeavesTheProcessAndThePumpGoingWithADeadConnection) {
  OrvelTest::CPrivateXServer server;
  if (!server.IsRunning()) GTEST_SKIP() << "Xvfb cannot be started";
  CXLibraryConnection& library = CXLibraryConnection::Get();
  ASSERT_EQ(library.GetConnection(), nullptr);
  library.SetDisplayName(server.GetName().c_str());
  CRunLoop loop;
  auto window = CXWindow::Create(0, C2DRectangle(0, 0, 100, 80), "CWindow");
  library.SetDisplayName(nullptr);
  ASSERT_NE(window, nullptr);
  window->Show(true);
  window->Invalidate(C2DRectangle(0, 0, 100, 80));
  WindowSystem::PumpGUI(loop);
  const auto connection = library.GetConnection();

  server.Kill();
  for (int i = 0; i < 20 && !connection->IsDead(); ++i) {
    window->Invalidate(C2DRectangle(0, 0, 100, 80));
    WindowSystem::PumpGUI(loop);
    loop.WaitAndPump(5);
  }
  EXPECT_TRUE(connection->IsDead());
  EXPECT_FALSE(window->IsAlive());
  window->SetSize(C2DSize(20, 20));  // no X call any more, only the stored state
  EXPECT_EQ(window->GetSize(), C2DSize(20, 20));
  WindowSystem::PumpGUI(loop);
  window.reset();
  EXPECT_EQ(library.GetConnection(), nullptr);
}

int gHostHandlerCalls = 0;
int CountingHostHandler(Display*, XErrorEvent*) {
  ++gHostHandlerCalls;
  return 0;
}

TEST(XLibraryConnection, AnErrorOfOurOwnThatArrivesWithTheEventsNeverReachesTheHostsHandler) {
  REQUIRE_SERVER();
  auto window = CXWindow::Create(0, C2DRectangle(10, 10, 30, 20), "CWindow");
  ASSERT_NE(window, nullptr);
  Display* ours = CXLibraryConnection::Get().GetConnection()->GetDisplay();
  // The host's handler, as a host installs one; the default one would end the process.
  gHostHandlerCalls = 0;
  const XErrorHandler previous = XSetErrorHandler(&CountingHostHandler);
  // A request that fails on the server, left for the pump to send: its error comes back with the events, as when
  // the host destroys the window ours sit in.
  XMapWindow(ours, 0x1fffffff);
  CRunLoop loop;
  for (int i = 0; i < 20; ++i) {
    WindowSystem::PumpGUI(loop);
    poll(nullptr, 0, 2);
  }
  XSetErrorHandler(previous);
  EXPECT_EQ(gHostHandlerCalls, 0);
  EXPECT_TRUE(window->IsAlive());
}

// Counts the property changes of one window the pump hands on.
class CPropertyClient final : public IXWindowClient {
 public:
  void OnXEvent(const XEvent& event) override {
    if (event.type == PropertyNotify) ++changes;
  }
  void Redraw() override {}
  int changes = 0;
};

// However an event reached our side before the idle call (still on the socket, read into Xlib's queue by a round
// trip, or read by the transport while a large request went out), that one call hands it on: the library's own
// dispatch, or one GUI pump, whether the pump's loop polls the connection's socket (a loop current when the
// connection opened) or not.
TEST(XLibraryConnection, AnEventThatArrivedBeforeTheIdleCallIsHandedOnByIt) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  enum class Before { Nothing, RoundTrip, LargeRequest };
  enum class Call { Dispatch, PumpOfAnotherLoop, PumpOfTheWatchingLoop };
  for (const Call call : {Call::Dispatch, Call::PumpOfAnotherLoop, Call::PumpOfTheWatchingLoop})
    for (const Before before : {Before::Nothing, Before::RoundTrip, Before::LargeRequest}) {
      SCOPED_TRACE(static_cast<int>(call) * 10 + static_cast<int>(before));
      std::unique_ptr<CRunLoop> watching;
      if (call == Call::PumpOfTheWatchingLoop) watching = std::make_unique<CRunLoop>();
      auto window = CXWindow::Create(0, C2DRectangle(10, 10, 400, 300), "CWindow");
      ASSERT_NE(window, nullptr);
      CXLibraryConnection& library = CXLibraryConnection::Get();
      Display* ours = library.GetConnection()->GetDisplay();
      const Window id = window->GetXId();
      CPropertyClient client;
      library.AddClient(id, &client);
      XWindowAttributes attributes{};
      XGetWindowAttributes(ours, id, &attributes);
      XSelectInput(ours, id, attributes.your_event_mask | PropertyChangeMask);
      XSync(ours, False);
      std::unique_ptr<CRunLoop> other;
      if (!watching) other = std::make_unique<CRunLoop>();
      CRunLoop& loop = watching ? *watching : *other;
      library.DispatchEvents(&loop, 0);  // nothing left unread or unsent
      ASSERT_EQ(client.changes, 0);

      // Another client changes a property of the window; the server has sent the change once its round trip ends.
      const unsigned char value = 1;
      XChangeProperty(anchor, id, XA_WM_NAME, XA_STRING, 8, PropModeReplace, &value, 1);
      XSync(anchor, False);
      if (before == Before::RoundTrip) XSync(ours, False);
      std::vector<char> pixels;
      XImage* image = nullptr;
      if (before == Before::LargeRequest) {
        // More than the socket takes at once: the transport reads what the server sent while it waits to write.
        pixels.assign(static_cast<size_t>(400) * 300 * 4, 0);
        image = XCreateImage(ours, DefaultVisual(ours, DefaultScreen(ours)), 24, ZPixmap, 0, pixels.data(), 400, 300,
                             32, 0);
        ASSERT_NE(image, nullptr);
        GC gc = XCreateGC(ours, id, 0, nullptr);
        for (int i = 0; i < 8; ++i) XPutImage(ours, id, gc, image, 0, 0, 0, 0, 400, 300);
        XFreeGC(ours, gc);
      }
      if (call == Call::Dispatch)
        library.DispatchEvents(&loop, 0);
      else
        WindowSystem::PumpGUI(loop);
      EXPECT_EQ(client.changes, 1);
      if (image) {
        image->data = nullptr;
        XDestroyImage(image);
      }
      library.RemoveClient(id);
    }
}

// The server's answer to a push, however it waits for the next idle call (on the socket, or read into Xlib's queue by
// the push's own flush), is taken by that call with one poll of the socket: the loop's, which watches it anyway.
TEST(XLibraryConnection, AnIdleCallTakesTheAnswerToAPushWithOnePollOfTheSocket) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  for (const bool queued : {false, true}) {
    SCOPED_TRACE(queued);
    auto loop = std::make_unique<CRunLoop>();  // current when the connection opens: it watches the socket
    CFillPainter painter;
    auto window = CXWindow::Create(0, C2DRectangle(40, 40, 64, 48), "CWindow", &painter);
    ASSERT_NE(window, nullptr);
    if (!window->UsesSharedMemory()) GTEST_SKIP() << "the server offers no MIT-SHM: a push has no answer";
    window->Show(true);
    WaitMapped(anchor, window->GetXId());
    Display* ours = CXLibraryConnection::Get().GetConnection()->GetDisplay();
    const int fd = ConnectionNumber(ours);
    for (int i = 0; i < 10; ++i) {
      WindowSystem::PumpGUI(*loop);
      poll(nullptr, 0, 2);
    }
    XSync(ours, False);
    WindowSystem::PumpGUI(*loop);  // what the round trip read
    window->Invalidate(C2DRectangle(4, 4, 20, 10));
    if (queued) {
      WindowSystem::PumpGUI(*loop);  // drawn and pushed
      for (int i = 0; i < 100 && XEventsQueued(ours, QueuedAfterReading) == 0; ++i) poll(nullptr, 0, 2);
      ASSERT_GT(XEventsQueued(ours, QueuedAlready), 0);
    } else {
      // The server holds our push until the flush has read the socket: the answer comes after.
      XGrabServer(anchor);
      XSync(anchor, False);
      WindowSystem::PumpGUI(*loop);
      XUngrabServer(anchor);
      XSync(anchor, False);
      pollfd item{fd, POLLIN, 0};
      ASSERT_EQ(poll(&item, 1, 2000), 1);
      ASSERT_EQ(XEventsQueued(ours, QueuedAlready), 0);
    }
    gCountedPolls = 0;
    gCountedFd = fd;
    WindowSystem::PumpGUI(*loop);
    gCountedFd = -1;
    EXPECT_EQ(gCountedPolls, 1);
    // The answer was taken: nothing is left to read, and drawing the next frame waits for nothing.
    EXPECT_EQ(XEventsQueued(ours, QueuedAlready), 0);
    pollfd item{fd, POLLIN, 0};
    EXPECT_EQ(poll(&item, 1, 0), 0);
  }
}

}  // namespace
