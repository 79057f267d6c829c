// The bare child window a hosted editor draws into.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>

#include "platform/x11/CXForeignChildWindow.h"
#include "platform/x11/CXWindow.h"
#include "tests/x11/XServerSupport.h"

namespace {

using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::GUI::X11::CXForeignChildWindow;
using Orvel::GUI::X11::CXWindow;

// Asks the server over the given connection and gives 0 when the query fails. Xlib allocates the
// list of children even though only the parent is wanted, so it has to be freed here; it is null
// for a window without children.
Window ParentOf(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  if (children != nullptr) XFree(children);
  return parent;
}

TEST(CXForeignChildWindow, IsAChildOfOurWindowAtTheEditorSize) {
  Display* anchor = OrvelTest::AnchorDisplay();
  if (anchor == nullptr) GTEST_SKIP() << "no X server";
  std::unique_ptr<CXWindow> frame = CXWindow::Create(0, C2DRectangle(0, 0, 300, 200), "EditorFrame");
  ASSERT_TRUE(frame);
  // The child asks for 400x300 inside a 300x200 frame: X lets a child exceed its parent, so the
  // full size must be read back below.
  std::unique_ptr<CXForeignChildWindow> child =
      CXForeignChildWindow::Create(frame->GetId(), C2DRectangle(0, 0, 400, 300));
  ASSERT_TRUE(child);
  XSync(anchor, False);
  EXPECT_EQ(ParentOf(anchor, OrvelTest::XIdOf(child->GetId())), OrvelTest::XIdOf(frame->GetId()));
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(anchor, OrvelTest::XIdOf(child->GetId()), &attributes));
  EXPECT_EQ(attributes.width, 400);
  EXPECT_EQ(attributes.height, 300);
  // all_event_masks joins what every client selected on the window, not just the anchor. X grants
  // ButtonPressMask to one client at a time, so taking it here would keep an editor from selecting
  // it.
  EXPECT_EQ(attributes.all_event_masks & (ButtonPressMask | KeyPressMask | ExposureMask), 0);
  child->SetSize(C2DSize(120, 80));
  XSync(anchor, False);
  ASSERT_TRUE(XGetWindowAttributes(anchor, OrvelTest::XIdOf(child->GetId()), &attributes));
  EXPECT_EQ(attributes.width, 120);
}

TEST(CXForeignChildWindow, SizesStayWithinTheToolkitLimits) {
  // Each side is clamped on its own to 1..32767, so 40000x2 becomes 32767x2. X refuses a window
  // with a zero side.
  const struct {
    C2DSize asked, given;
  } cases[] = {{{0, 0}, {1, 1}},
               {{-5, -7}, {1, 1}},
               {{32767, 32767}, {32767, 32767}},
               {{40000, 2}, {32767, 2}},
               {{400, 300}, {400, 300}}};
  for (const auto& c : cases) EXPECT_EQ(CXForeignChildWindow::Limit(c.asked), c.given);
}

TEST(CXForeignChildWindow, AnEditorDestroyingItCostsNothingButAnError) {
  Display* anchor = OrvelTest::AnchorDisplay();
  if (anchor == nullptr) GTEST_SKIP() << "no X server";
  std::unique_ptr<CXWindow> frame = CXWindow::Create(0, C2DRectangle(0, 0, 300, 200), "EditorFrame");
  ASSERT_TRUE(frame);
  std::unique_ptr<CXForeignChildWindow> child = CXForeignChildWindow::Create(frame->GetId(), C2DRectangle(0, 0, 0, 0));
  ASSERT_TRUE(child);
  EXPECT_EQ(child->GetSize(), C2DSize(1, 1));
  // Destroyed over the anchor's connection, so the child object still holds the id of a dead
  // window when it is reset.
  XDestroyWindow(anchor, OrvelTest::XIdOf(child->GetId()));
  XSync(anchor, False);
  child.reset();
  // Our own window still works.
  frame->SetSize(C2DSize(320, 220));
  EXPECT_TRUE(frame->IsAlive());
  // A parent id that names no window must give null, not an object without a window.
  EXPECT_EQ(CXForeignChildWindow::Create(OrvelTest::AsWindowId(0x1ffffff0), C2DRectangle(0, 0, 10, 10)), nullptr);
}

}  // namespace
