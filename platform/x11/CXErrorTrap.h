#pragma once
// Catches the X errors of our own requests on one display, and only those: the handler is installed
// for the trap's lifetime and the previous one (the host's) is put back afterwards. Errors of other
// displays met meanwhile go on to the previous handler.
#include <X11/Xlib.h>

namespace Orvel::GUI::X11 {

class CXConnection;

class CXErrorTrap {
 public:
  // A trap that does not wait (waitForAnswers false) takes only the errors Xlib reads while it lives: for event
  // reading, where errors of earlier requests arrive on their own and a round trip per read would cost too much.
  explicit CXErrorTrap(CXConnection* connection, bool waitForAnswers = true);
  CXErrorTrap(const CXErrorTrap&) = delete;
  CXErrorTrap& operator=(const CXErrorTrap&) = delete;
  // Waits for the server's answers to the trapped requests, then restores the previous handler.
  ~CXErrorTrap();

  // Waits for the answers so far; the error code of the first trapped error, or 0.
  int Check();
  // The first trapped error read so far, or 0, without waiting: for a caller that has just waited itself.
  int GetError() const { return mError; }

 private:
  static int Handler(Display* display, XErrorEvent* event);

  CXConnection* mConnection;
  Display* mDisplay;
  XErrorHandler mPrevious;
  CXErrorTrap* mOuter;
  int mError = 0;
  bool mWait;
};

}  // namespace Orvel::GUI::X11
