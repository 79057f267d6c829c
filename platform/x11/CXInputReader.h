#pragma once
// Reads X input events as framework input messages for one native widget's dispatcher.
#include <X11/Xlib.h>

#include "platform/windowing/events/InputMessage.h"

namespace Orvel::GUI::X11 {

class CXConnection;

// X reports no click counts. A press continues the count of the previous one only for the same
// button, within kInterval and kDistance of it; otherwise it starts at 1. Anything looser turns
// every other click into an even count, which reports no press.
class CClickCounter {
 public:
  static constexpr unsigned long kInterval = 400;  // milliseconds of server time
  static constexpr int kDistance = 4;              // pixels on either axis, in root coordinates

  // The interval in use: kInterval, unless a test set another (tests only: nothing else may change it). 0 makes
  // every press a first click, even two within one millisecond of server time.
  static unsigned long GetInterval() { return sInterval; }
  static void SetIntervalForTests(unsigned long milliseconds) { sInterval = milliseconds; }

  // The count of a press.
  int Press(unsigned int button, Time time, int rootX, int rootY);
  // The count of a release: that of its press (0 when the press was never seen).
  int Release(unsigned int button) const;

 private:
  unsigned int mButton = 0;
  Time mTime = 0;
  int mX = 0;
  int mY = 0;
  int mCount = 0;
  static inline unsigned long sInterval = kInterval;
};

class CXInputReader {
 public:
  // Typed text is read through the connection's input context when it has one; without one (or
  // without a connection) through the plain Latin-1 lookup.
  explicit CXInputReader(CXConnection* connection = nullptr) : mConnection(connection) {}

  // The message for one X event, with native as its native event. Types that are not input
  // give kNone. Events sent by other clients (send_event) are read like the server's own.
  CInputMessage Read(const XEvent& event, INativeEvent* native);

 private:
  void ReadButton(const XButtonEvent& event, bool press, CInputMessage& message);
  void ReadKey(const XKeyEvent& event, CInputMessage& message);

  CXConnection* mConnection;
  CClickCounter mClicks;
};

}  // namespace Orvel::GUI::X11
