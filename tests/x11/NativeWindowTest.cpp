// The portable face of our windows on a real server: a window made through it is one of ours under the same
// handle everywhere, its painter paints and hears its events, a held connection is shared and given back, and
// the input reader keeps its click count from one event to the next.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>
#include <vector>

#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/InputReader.h"
#include "platform/windowing/NativeWindow.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/events/IEvent.h"
#include "platform/windowing/events/InputMessage.h"
#include "platform/x11/CXLibraryConnection.h"
#include "platform/x11/CXNativeEvent.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "tests/x11/XServerSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DRectangle;
using WindowSystem::INativeWindow;

#define REQUIRE_SERVER() \
  if (!OrvelTest::AnchorDisplay()) GTEST_SKIP() << "no X server"

constexpr std::uint32_t kRed = 0xFFFF0000u;

struct CRecordingPainter final : public WindowSystem::INativeWindowPainter {
  void Paint(INativeWindow& window, const C2DRectangle& area) override {
    ++paints;
    const int width = window.GetSize().width;
    auto* pixels = reinterpret_cast<std::uint32_t*>(window.GetPixels());
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x; x < area.x + area.width; ++x) pixels[y * width + x] = kRed;
  }
  void OnEvent(INativeWindow& window, const WindowSystem::CWindowEvent& event) override {
    if (event.host.kind == WindowSystem::EHostEvent::kCloseRequest) ++closeRequests;
  }
  int paints = 0;
  int closeRequests = 0;
};

// Remembers the areas it is asked to paint.
struct CAreaPainter final : public WindowSystem::INativeWindowPainter {
  void Paint(INativeWindow& /*window*/, const C2DRectangle& area) override { areas.push_back(area); }
  void OnEvent(INativeWindow& /*window*/, const WindowSystem::CWindowEvent& /*event*/) override {}
  std::vector<C2DRectangle> areas;
};

TEST(NativeWindow, APortableWindowIsOursUnderOneHandlePaintedAndToldItsEventsByItsPainter) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  CRecordingPainter painter;
  std::unique_ptr<INativeWindow> window =
      INativeWindow::Create(Orvel::Core::WindowId::kNone, C2DRectangle(300, 200, 60, 40), "CWindow", &painter);
  ASSERT_NE(window, nullptr);
  const WindowSystem::WindowHandle handle = window->GetHandle();
  // The utilities take the window object itself: any other address would read as a foreign handle.
  EXPECT_TRUE(WindowSystem::IsOwnWindow(handle));
  EXPECT_EQ(INativeWindow::FromHandle(handle), window.get());
  ASSERT_NE(PlatformGUIUtils::CastToWindow(handle), nullptr);
  EXPECT_EQ(PlatformGUIUtils::CastToWindow(handle)->GetId(), window->GetId());
  EXPECT_EQ(window->GetViewHost()->GetHostHandle(), handle);
  EXPECT_EQ(WindowSystem::GetWindowId(handle), window->GetId());

  CRunLoop loop;
  window->Show(true);
  ASSERT_TRUE(OrvelTest::PumpUntil(
      anchor, loop, [&] { return OrvelTest::WindowViewable(anchor, OrvelTest::XIdOf(window->GetId())); }));
  const int paints = painter.paints;
  window->Invalidate(C2DRectangle(0, 0, 60, 40));
  window->Redraw();
  EXPECT_EQ(painter.paints, paints + 1);
  EXPECT_EQ(OrvelTest::ServerPixel(anchor, OrvelTest::XIdOf(window->GetId()), 30, 20), kRed & 0xFFFFFFu);

  OrvelTest::SendCloseRequest(anchor, OrvelTest::XIdOf(window->GetId()));
  EXPECT_TRUE(OrvelTest::PumpUntil(anchor, loop, [&] { return painter.closeRequests == 1; }));

  window.reset();
  EXPECT_FALSE(WindowSystem::IsOwnWindow(handle));
  EXPECT_EQ(INativeWindow::FromHandle(handle), nullptr);
}

// A moving graph and a meter beside it are painted each on its own, not the panel between them; damage that
// overlaps is painted once, as its bounds, and damage that joins into one rectangle is joined as it comes.
TEST(NativeWindow, DamageApartIsPaintedRectangleByRectangle) {
  REQUIRE_SERVER();
  Display* anchor = OrvelTest::AnchorDisplay();
  CAreaPainter painter;
  std::unique_ptr<INativeWindow> window =
      INativeWindow::Create(Orvel::Core::WindowId::kNone, C2DRectangle(300, 200, 200, 100), "CWindow", &painter);
  ASSERT_NE(window, nullptr);
  CRunLoop loop;
  window->Show(true);
  ASSERT_TRUE(OrvelTest::PumpUntil(
      anchor, loop, [&] { return OrvelTest::WindowViewable(anchor, OrvelTest::XIdOf(window->GetId())); }));
  window->Redraw();
  struct Case {
    std::vector<C2DRectangle> damage;
    std::vector<C2DRectangle> painted;
  };
  const Case cases[] = {
      {{C2DRectangle(10, 10, 100, 60), C2DRectangle(150, 10, 10, 60)},
       {C2DRectangle(10, 10, 100, 60), C2DRectangle(150, 10, 10, 60)}},
      {{C2DRectangle(10, 10, 100, 60), C2DRectangle(20, 20, 100, 60)}, {C2DRectangle(10, 10, 110, 70)}},
      {{C2DRectangle(10, 10, 100, 60)}, {C2DRectangle(10, 10, 100, 60)}},
      // Curves over each other ask for the same columns, rows apart or overlapping: joined where nothing is added,
      // beside a meter that stays on its own.
      {{C2DRectangle(10, 40, 50, 20), C2DRectangle(150, 10, 10, 60), C2DRectangle(10, 30, 50, 15),
        C2DRectangle(60, 30, 40, 30), C2DRectangle(10, 60, 50, 5)},
       {C2DRectangle(150, 10, 10, 60), C2DRectangle(10, 30, 90, 30), C2DRectangle(10, 60, 50, 5)}},
      {{C2DRectangle(10, 40, 50, 20), C2DRectangle(150, 10, 10, 60), C2DRectangle(10, 10, 60, 60)},
       {C2DRectangle(150, 10, 10, 60), C2DRectangle(10, 10, 60, 60)}},
  };
  for (const Case& c : cases) {
    painter.areas.clear();
    for (const C2DRectangle& r : c.damage) window->Invalidate(r);
    window->Redraw();
    EXPECT_EQ(painter.areas, c.painted);
  }
}

TEST(NativeWindow, AHeldConnectionIsSharedByTheWindowsMadeMeanwhileAndGivenBack) {
  REQUIRE_SERVER();
  X11::CXLibraryConnection& library = X11::CXLibraryConnection::Get();
  ASSERT_EQ(library.GetConnection(), nullptr);
  std::unique_ptr<WindowSystem::IConnectionHold> hold = WindowSystem::HoldConnection();
  ASSERT_NE(hold, nullptr);
  EXPECT_TRUE(hold->IsAlive());
  const auto connection = library.GetConnection();
  ASSERT_NE(connection, nullptr);
  std::unique_ptr<INativeWindow> window =
      INativeWindow::Create(Orvel::Core::WindowId::kNone, C2DRectangle(10, 10, 20, 20), "CWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(X11::CXWindow::FromHandle(window->GetHandle())->GetConnection(), connection);
  EXPECT_EQ(library.GetUserCount(), 2);
  hold.reset();
  EXPECT_EQ(library.GetUserCount(), 1);
  window.reset();
  EXPECT_EQ(library.GetConnection(), nullptr) << "the last user gone, the connection closed";
}

TEST(NativeWindow, TheInputReaderCountsClicksAcrossEventsAndTheNativeEventCarriesEach) {
  REQUIRE_SERVER();
  std::unique_ptr<INativeWindow> window =
      INativeWindow::Create(Orvel::Core::WindowId::kNone, C2DRectangle(10, 10, 40, 40), "CWindow");
  ASSERT_NE(window, nullptr);
  std::unique_ptr<WindowSystem::IInputReader> reader = WindowSystem::CreateInputReader(window->GetHandle());
  ASSERT_NE(reader, nullptr);
  XEvent press{};
  press.type = ButtonPress;
  press.xbutton.window = OrvelTest::XIdOf(window->GetId());
  press.xbutton.button = Button1;
  press.xbutton.x = 5;
  press.xbutton.y = 6;
  for (int count = 1; count <= 2; ++count) {
    press.xbutton.time = 1000 + static_cast<Time>(count) * 50;
    X11::CXNativeEvent event(press);
    const INativeEvent* native = &event;
    const CInputMessage message = reader->Read(event);
    EXPECT_EQ(message.kind, EInputKind::kLeftDown);
    EXPECT_EQ(message.clickCount, count);
    EXPECT_EQ(message.native, native);
    EXPECT_EQ(native->GetReceiver(), window->GetId());
    EXPECT_EQ(native->GetSelector(), ButtonPress);
    EXPECT_EQ(native->GetPlatformEvent(), reinterpret_cast<const PlatformEvent*>(&press));
  }
}

}  // namespace
