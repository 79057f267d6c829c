#pragma once
// A connection to an X server. Objects made on it (cursors) keep the connection object, not the
// display: once the connection is closed they make no X call.
#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <mutex>

namespace Orvel::GUI::X11 {

class CXConnection {
 public:
  // Null when the server cannot be reached (name null: $DISPLAY).
  static std::shared_ptr<CXConnection> Open(const char* name = nullptr);

  explicit CXConnection(Display* display) : mDisplay(display) {}
  CXConnection(const CXConnection&) = delete;
  CXConnection& operator=(const CXConnection&) = delete;
  ~CXConnection() { Close(); }

  // Null once closed.
  Display* GetDisplay() const { return mDisplay; }
  bool IsOpen() const { return mDisplay != nullptr; }
  // Open and the server still reachable. After a lost server nothing may be sent on the display.
  bool IsAlive() const { return mDisplay != nullptr && !mDead; }
  bool IsDead() const { return mDead; }

  // The input context through which typed text is read; made on first use, null when the server
  // offers no input method.
  XIC GetInputContext();
  // Composed characters (dead keys, compose sequences) are typed into window: the input context is
  // made for it, and the input method gets the key events it filters there.
  void FocusInputContext(Window window);
  // The text field of window lost the focus.
  void UnfocusInputContext(Window window);

  // The cursor font's shape, made on first use and shared by every window of the connection until it closes
  // (each one made costs a round trip and a theme lookup); None when the server refuses it.
  Cursor GetFontCursor(unsigned int shape);

  // Sends what Xlib holds and reads what the socket holds into Xlib's queue.
  void Flush();
  // Called right after Xlib has sent its requests and read the socket (a flush, a pending count).
  void NoteSettled();
  // Whether events can be waiting that neither Xlib's queue nor the socket shows: requests made since the last
  // settling (unsent, or events read in the middle of sending them and not queued yet).
  bool HasUnsettledRequests() const;

  void Close();

 private:
  // Xlib's I/O error path calls this instead of exiting the host's process.
  static void OnIOErrorExit(Display* display, void* user);

  Display* mDisplay;
  bool mDead = false;
  XIM mInputMethod = nullptr;
  XIC mInputContext = nullptr;
  bool mTriedInputMethod = false;
  Window mFocusWindow = 0;
  unsigned long mSettledRequest = 0;
  std::mutex mCursorLock;  // editors of several instances may run on different host threads
  std::map<unsigned int, Cursor> mFontCursors;
};

}  // namespace Orvel::GUI::X11
