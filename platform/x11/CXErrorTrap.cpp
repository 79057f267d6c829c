#include "platform/x11/CXErrorTrap.h"

#include <mutex>

#include "platform/x11/CXConnection.h"
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

namespace {
// Xlib calls the handler on the thread that made the request; traps nest per thread.
thread_local CXErrorTrap* tActive = nullptr;

// The handler is the process's: while any trap lives, errors read on threads without one (the host's own
// displays and traps) go to the handler our traps replaced.
struct CReplaced {
  std::mutex lock;
  int traps = 0;
  XErrorHandler handler = nullptr;
};
CReplaced& Replaced() {
  static CReplaced replaced;
  return replaced;
}
}  // namespace

CXErrorTrap::CXErrorTrap(CXConnection* connection, bool waitForAnswers)
    : mConnection(connection),
      mDisplay(connection && connection->IsAlive() ? connection->GetDisplay() : nullptr),
      mWait(waitForAnswers) {
  mOuter = tActive;
  tActive = this;
  mPrevious = XSetErrorHandler(&CXErrorTrap::Handler);
  CReplaced& replaced = Replaced();
  const std::lock_guard<std::mutex> guard(replaced.lock);
  ++replaced.traps;
  if (mPrevious != &CXErrorTrap::Handler) replaced.handler = mPrevious;
}

CXErrorTrap::~CXErrorTrap() {
  if (mWait) Check();
  XSetErrorHandler(mPrevious);
  tActive = mOuter;
  CReplaced& replaced = Replaced();
  const std::lock_guard<std::mutex> guard(replaced.lock);
  if (--replaced.traps == 0) replaced.handler = nullptr;
}

int CXErrorTrap::Check() {
  CXIOErrorScope scope(mDisplay);
  if (mDisplay && mConnection->IsAlive()) XSync(mDisplay, False);
  return mError;
}

int CXErrorTrap::Handler(Display* display, XErrorEvent* event) {
  for (CXErrorTrap* trap = tActive; trap; trap = trap->mOuter) {
    if (trap->mDisplay == display) {
      if (trap->mError == 0) trap->mError = event->error_code;
      return 0;
    }
  }
  // Not ours: whoever handled errors before us decides.
  CXErrorTrap* outermost = tActive;
  while (outermost && outermost->mOuter) outermost = outermost->mOuter;
  XErrorHandler previous = outermost ? outermost->mPrevious : nullptr;
  if (!outermost) {
    CReplaced& replaced = Replaced();
    const std::lock_guard<std::mutex> guard(replaced.lock);
    previous = replaced.handler;
  }
  return previous && previous != &CXErrorTrap::Handler ? previous(display, event) : 0;
}

}  // namespace Orvel::GUI::X11
