#include "platform/x11/CXConnection.h"

#include <X11/XKBlib.h>

#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

std::shared_ptr<CXConnection> CXConnection::Open(const char* name) {
  Display* display = XOpenDisplay(name);
  if (!display) return nullptr;
  auto connection = std::make_shared<CXConnection>(display);
  XSetIOErrorExitHandler(display, &CXConnection::OnIOErrorExit, connection.get());
  CXIOErrorScope scope(display);
  // A held key then repeats as presses alone, without a release before each, as keyboards repeat
  // keys on other systems; where the server cannot do this, the pairs stay.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  return connection;
}

void CXConnection::OnIOErrorExit(Display*, void* user) {
  // Only a flag: Xlib holds the display here. Owners see it, stop sending and let the connection go.
  static_cast<CXConnection*>(user)->mDead = true;
}

XIC CXConnection::GetInputContext() {
  if (!IsAlive() || mTriedInputMethod) return mInputContext;
  mTriedInputMethod = true;
  // The locale is the host's; it is never changed here.
  mInputMethod = XOpenIM(mDisplay, nullptr, nullptr, nullptr);
  if (!mInputMethod) return nullptr;
  mInputContext = XCreateIC(mInputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, nullptr);
  return mInputContext;
}

void CXConnection::FocusInputContext(Window window) {
  if (!IsAlive() || window == 0 || (mTriedInputMethod && !mInputMethod)) return;
  CXIOErrorScope scope(mDisplay);
  // The window an earlier context was made for may be gone: its errors are ours to drop. Opening the input method
  // asks the server too.
  CXErrorTrap trap(this);
  GetInputContext();
  if (!mInputMethod) return;
  if (window != mFocusWindow || !mInputContext) {
    if (mInputContext) XDestroyIC(mInputContext);
    mInputContext = XCreateIC(mInputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                              XNFocusWindow, window, nullptr);
    mFocusWindow = mInputContext ? window : 0;
    if (!mInputContext) return;
    long filtered = 0;
    XWindowAttributes attributes{};
    if (XGetICValues(mInputContext, XNFilterEvents, &filtered, nullptr) == nullptr && filtered != 0 &&
        XGetWindowAttributes(mDisplay, window, &attributes))
      XSelectInput(mDisplay, window, attributes.your_event_mask | filtered);
  }
  XSetICFocus(mInputContext);
}

void CXConnection::UnfocusInputContext(Window window) {
  if (!IsAlive() || !mInputContext || window != mFocusWindow) return;
  CXIOErrorScope scope(mDisplay);
  CXErrorTrap trap(this);
  XUnsetICFocus(mInputContext);
}

Cursor CXConnection::GetFontCursor(unsigned int shape) {
  const std::lock_guard<std::mutex> lock(mCursorLock);
  if (!IsAlive()) return None;
  if (const auto found = mFontCursors.find(shape); found != mFontCursors.end()) return found->second;
  CXIOErrorScope scope(mDisplay);
  // Loading a themed cursor asks the server, which may bring errors of earlier requests.
  CXErrorTrap errors(this, false);
  const Cursor cursor = XCreateFontCursor(mDisplay, shape);
  if (cursor != None) mFontCursors.emplace(shape, cursor);
  return cursor;
}

void CXConnection::Flush() {
  if (!IsAlive()) return;
  XFlush(mDisplay);
  NoteSettled();
}

void CXConnection::NoteSettled() {
  if (IsAlive()) mSettledRequest = XNextRequest(mDisplay);
}

bool CXConnection::HasUnsettledRequests() const {
  return IsAlive() && XNextRequest(mDisplay) != mSettledRequest;
}

void CXConnection::Close() {
  if (!mDisplay) return;
  // Closing waits for the server, which may bring errors of our last requests (a window gone with its parent).
  CXErrorTrap errors(this, false);
  if (!mDead) {
    if (mInputContext) XDestroyIC(mInputContext);
    if (mInputMethod) XCloseIM(mInputMethod);
  }
  mInputContext = nullptr;
  mInputMethod = nullptr;
  mFocusWindow = 0;
  {
    // Closing the display frees the cursors with it.
    const std::lock_guard<std::mutex> lock(mCursorLock);
    mFontCursors.clear();
  }
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
}

}  // namespace Orvel::GUI::X11
