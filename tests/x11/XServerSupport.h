#pragma once
// Helpers of the tests that need an X server: an anchor connection of the test's own, and a private
// Xvfb that a test may kill.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace OrvelTest {

// The test's own connection to $DISPLAY, held for the whole program (a server that resets when its
// last client leaves would otherwise refuse connections between tests). Null without a server.
Display* AnchorDisplay();

// Top-level windows on the root whose WM_CLASS name starts with prefix.
std::vector<Window> WindowsWithClassPrefix(Display* display, const std::string& prefix);

// A private Xvfb of its own; Kill takes it down with SIGKILL, as a crashing server would go.
class CPrivateXServer {
 public:
  CPrivateXServer();
  ~CPrivateXServer();
  bool IsRunning() const { return mPid > 0; }
  const std::string& GetName() const { return mName; }
  void Kill();

 private:
  pid_t mPid = -1;
  std::string mName;
};

}  // namespace OrvelTest
