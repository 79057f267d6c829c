/*
 * Connects to the X server with retries and runs the GUI pump until a test's condition holds, both
 * with a bounded wait.
 */
#include <poll.h>

#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXConnection.h"
#include "tests/x11/XServerSupport.h"

namespace OrvelTest {

std::shared_ptr<Orvel::GUI::X11::CXConnection> OpenXConnection() {
  // Up to 50 tries, 20 ms apart: about one second before giving up with null.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (auto connection = Orvel::GUI::X11::CXConnection::Open()) return connection;
    poll(nullptr, 0, 20);
  }
  return nullptr;
}

bool PumpUntil(Display* display, Orvel::GUI::CRunLoop& loop, const std::function<bool()>& done, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    XSync(display, False);
    Orvel::GUI::WindowSystem::PumpGUI(loop);
    // Checked after pumping, so with zero rounds the condition is never evaluated and the answer
    // is false.
    if (done()) return true;
    poll(nullptr, 0, 5);
  }
  return false;
}

}  // namespace OrvelTest
