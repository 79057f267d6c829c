#pragma once
// The fixture of the tests that read XTest input on a window of their own through a library connection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/x11/CXConnection.h"
#include "platform/x11/CXInputReader.h"
#include "tests/x11/XServerSupport.h"

// Last: Xlib's macros clash with names of the framework's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace OrvelTest {

class CInputWindowServer : public testing::Test {
 protected:
  // Maps the window with the pointer resting at the root position inside it, and drops the events so far;
  // skips without a server or XTest, fails when the window never shows.
  void OpenInputWindow(int left, int top, int width, int height, long eventMask, int pointerX, int pointerY) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    // A server without -noreset starts over whenever its last client leaves and refuses connections
    // meanwhile; one connection held for the whole program keeps it from doing so between tests.
    static const std::shared_ptr<Orvel::GUI::X11::CXConnection> anchor = OpenXConnection();
    connection = OpenXConnection();
    ASSERT_TRUE(connection) << "cannot open the display";
    display = connection->GetDisplay();
    if (!HasXTest(display)) GTEST_SKIP() << "no XTest";
    window = MapInputWindow(display, left, top, width, height, eventMask);
    ASSERT_TRUE(window) << "the window never showed";
    XTestFakeMotionEvent(display, -1, pointerX, pointerY, 0);
    XSync(display, False);
    Drain();
  }
  void TearDown() override {
    if (connection && connection->IsOpen() && window) XDestroyWindow(display, window);
  }

  // The next event of the type for our window, within a second.
  bool WaitFor(int type, XEvent* out) { return WaitForEvent(display, window, type, out); }
  void Drain() { DrainEvents(display); }

  std::shared_ptr<Orvel::GUI::X11::CXConnection> connection;
  Display* display = nullptr;
  Window window = 0;
  Orvel::GUI::X11::CXInputReader reader{nullptr};
};

}  // namespace OrvelTest
