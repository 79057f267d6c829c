// The platform utilities over X windows, cursors, the pointer and system colours.
#include <gtest/gtest.h>

#include <X11/cursorfont.h>

#include <memory>

#include "gui/views/CViewNode.h"
#include "gui/views/ViewUtils.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/windowing/GUIUtils.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXWindow.h"
#include "platform/x11/WindowUtils.h"
#include "tests/x11/XServerSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;
namespace Utils = PlatformGUIUtils;

TEST(WindowUtils, CursorKindsMapToFontCursorsAndUnknownKindsToTheArrow) {
  // The index is the cursor kind, 0 to 13, so the order of the entries matters. Several kinds
  // share a shape: 5 and 6 both give the horizontal double arrow.
  const unsigned int expected[] = {XC_left_ptr,
                                   XC_hand2,
                                   XC_crosshair,
                                   XC_left_ptr,
                                   XC_sb_up_arrow,
                                   XC_sb_h_double_arrow,
                                   XC_sb_h_double_arrow,
                                   XC_sb_v_double_arrow,
                                   XC_left_ptr,
                                   XC_left_ptr,
                                   XC_X_cursor,
                                   XC_left_ptr,
                                   XC_xterm,
                                   XC_fleur};
  for (int kind = 0; kind < 14; ++kind) EXPECT_EQ(Utils::GetCursorShape(kind), expected[kind]) << kind;
  // 14 is the first kind past the table and -1 lies before it; both must fall back to the arrow
  // instead of indexing out of range.
  EXPECT_EQ(Utils::GetCursorShape(14), unsigned{XC_left_ptr});
  EXPECT_EQ(Utils::GetCursorShape(-1), unsigned{XC_left_ptr});
  EXPECT_EQ(Utils::LoadCursorFromFile("/tmp/any.cur"), nullptr);
}

TEST(WindowUtils, SystemColoursAreFixed) {
  EXPECT_EQ(GUIUtils::GetSystemColor(0), 0x000000u);
  EXPECT_EQ(GUIUtils::GetSystemColor(1), 0xFFFFFFu);
  EXPECT_EQ(GUIUtils::GetSystemColor(2), 0xFFFFFFu);
  EXPECT_EQ(GUIUtils::GetSystemColor(3), 0x000000u);
  // An index below the range gives black, the same as 0 and 3.
  EXPECT_EQ(GUIUtils::GetSystemColor(-1), 0x000000u);
}

TEST(WindowUtils, NullAndForeignHandlesAreNoOpsWithZeroAnswers) {
  // Its address poses as a window handle; the check after the loop shows that none of the setters
  // wrote to it.
  int foreign = 7;
  using Orvel::GUI::WindowSystem::WindowHandle;
  // A forged handle: what no typed code can hand over by mistake, but the checks still refuse.
  for (const WindowHandle handle : {WindowHandle{nullptr}, reinterpret_cast<WindowHandle>(&foreign)}) {
    EXPECT_EQ(Utils::CastToWindow(handle), nullptr);
    EXPECT_FALSE(Utils::IsWindowVisible(handle));
    EXPECT_FALSE(Utils::IsKeyWindow(handle));
    EXPECT_FALSE(Utils::IsWindowOpaque(handle));
    EXPECT_EQ(Utils::GetWindowTitle(handle), "");
    EXPECT_EQ(Utils::GetWindowSize(handle), C2DSize());
    EXPECT_EQ(Utils::GetWindowScreenPosition(handle), C2DPoint());
    // Both conversions must leave the point alone, so it starts at something other than the zero
    // answer.
    C2DPoint point(1, 2);
    Utils::WindowToScreen(handle, point);
    Utils::ScreenToWindow(handle, point);
    EXPECT_EQ(point, C2DPoint(1, 2));
    Utils::ShowWindow(handle, true);
    Utils::BringWindowToFront(handle);
    Utils::SetWindowTitle(handle, "x");
    Utils::SetWindowSize(handle, C2DSize(5, 5));
    Utils::MoveWindow(handle, C2DVector(1, 1));
    Utils::SetWindowAlpha(handle, 0.5f);
    Utils::SetCursor(handle, nullptr);
    Utils::CloseWindow(handle);
  }
  EXPECT_EQ(foreign, 7);
}

TEST(WindowUtils, WithoutAConnectionThereIsNoCursorAndThePointerIsAtTheOrigin) {
  // Runs only when no connection exists, since with a live one a cursor could be created and the
  // pointer could be anywhere.
  if (X11::CXLibraryConnection::Get().GetConnection()) GTEST_SKIP();
  EXPECT_EQ(Utils::CreateNativeCursor(1), nullptr);
  EXPECT_EQ(Utils::GetMousePosition(nullptr), C2DPoint());
}

TEST(WindowUtils, ARealWindowAnswersAndAViewTreeDrawsIntoIt) {
  if (!OrvelTest::AnchorDisplay()) GTEST_SKIP() << "no X server";
  auto window = X11::CXWindow::Create(0, C2DRectangle(400, 100, 120, 80), "CWindow");
  ASSERT_NE(window, nullptr);
  const Orvel::GUI::WindowSystem::WindowHandle handle = window->GetHandle();
  // The title ends in a two-byte UTF-8 character, so the round trip also covers text beyond ASCII.
  Utils::SetWindowTitle(handle, "Tovra \xC2\xB5");
  EXPECT_EQ(Utils::GetWindowTitle(handle), "Tovra \xC2\xB5");
  Utils::SetWindowSize(handle, C2DSize(150, 90));
  EXPECT_EQ(Utils::GetWindowSize(handle), C2DSize(150, 90));
  EXPECT_EQ(window->GetPosition(), C2DPoint(400, 100)) << "the top-left corner stays";
  EXPECT_EQ(Utils::GetWindowScreenPosition(handle), C2DPoint(400, 100));
  // Moves by an offset: (400, 100) becomes (405, 105). The view positions further down are based
  // on this corner.
  Utils::MoveWindow(handle, C2DVector(5, 5));
  EXPECT_EQ(Utils::GetWindowScreenPosition(handle), C2DPoint(405, 105));
  Utils::SetWindowAlpha(handle, 0.5f);
  EXPECT_FALSE(Utils::IsWindowOpaque(handle));

  std::unique_ptr<INativeCursor> hand(Utils::CreateNativeCursor(1));
  ASSERT_NE(hand, nullptr);
  Utils::SetCursor(handle, hand.get());
  EXPECT_EQ(Utils::GetCurrentCursor(), hand->GetHandle());
  // The pointer may be anywhere on the screen, so only a lower bound can be checked.
  EXPECT_GE(Utils::GetMousePosition(nullptr).x, 0);

  // A content view and a child: their positions on the screen, and their invalidation damages the window.
  CViewNode content(C2DRectangle(0, 0, 150, 90));
  // From here the window acts as the view tree's host: it supplies the handle and screen position
  // and takes the damage.
  content.SetHost(window.get());
  CViewNode child(C2DRectangle(10, 20, 30, 30));
  content.AddSubview(&child);
  EXPECT_EQ(Utils::GetViewWindow(&child), handle);
  // Window corner (405, 105) plus the child's (10, 20) gives (415, 125). The reverse conversion
  // below takes that off (420, 130) and leaves (5, 5).
  EXPECT_EQ(Utils::GetViewScreenPosition(&child), C2DPoint(415, 125));
  C2DPoint global(420, 130);
  Utils::ScreenToView(&child, global);
  EXPECT_EQ(global, C2DPoint(5, 5));
  CRunLoop loop;
  // Flushes the damage left by the set-up. Without this round, the damage seen after MoveView
  // could be older than the move.
  WindowSystem::PumpGUI(loop);
  EXPECT_FALSE(window->HasDamage());
  Utils::MoveView(&child, C2DVector(1, 0));
  EXPECT_TRUE(window->HasDamage());
  WindowSystem::PumpGUI(loop);
  EXPECT_FALSE(window->HasDamage()) << "the pump's redraw pushed it";
  Utils::SetViewSize(&content, C2DSize(160, 100));
  EXPECT_EQ(Utils::GetWindowSize(handle), C2DSize(160, 100)) << "the content view resizes its window";
  // Unhooks the view tree from the window while both are still alive.
  content.SetHost(nullptr);
}

TEST(WindowUtils, CursorsOfOneKindShareTheXCursorWhichOutlivesEachOfThem) {
  if (!OrvelTest::AnchorDisplay()) GTEST_SKIP() << "no X server";
  auto window = X11::CXWindow::Create(0, C2DRectangle(0, 0, 40, 40), "CWindow");
  ASSERT_NE(window, nullptr);
  // Two cursors of kind 12, the text beam, and one of kind 1, the hand. Equal handles show sharing
  // within a kind, and the third shows that kinds are kept apart.
  std::unique_ptr<INativeCursor> first(Utils::CreateNativeCursor(12));
  std::unique_ptr<INativeCursor> second(Utils::CreateNativeCursor(12));
  std::unique_ptr<INativeCursor> other(Utils::CreateNativeCursor(1));
  ASSERT_TRUE(first && second && other);
  EXPECT_EQ(first->GetHandle(), second->GetHandle());
  EXPECT_NE(first->GetHandle(), other->GetHandle());
  // Destroys one of the two owners. If it freed the shared X cursor, the handle held by the second
  // would be dead.
  first.reset();
  // The trap has to be in place before DefineCursor: the server answers a freed cursor with an
  // error, which Check would then report as non-zero.
  X11::CXErrorTrap trap(window->GetConnection().get());
  window->DefineCursor(second->GetHandle());
  EXPECT_EQ(trap.Check(), 0) << "the cursor left is still alive";
}

}  // namespace
