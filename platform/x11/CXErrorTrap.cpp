#include "platform/x11/CXErrorTrap.h"

#include "platform/x11/CXConnection.h"
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

namespace {
// Xlib calls the handler on the thread that made the request; traps nest per thread.
thread_local CXErrorTrap* tActive = nullptr;
}  // namespace

CXErrorTrap::CXErrorTrap(CXConnection* connection, bool waitForAnswers)
    : mConnection(connection),
      mDisplay(connection && connection->IsAlive() ? connection->GetDisplay() : nullptr),
      mWait(waitForAnswers) {
  mOuter = tActive;
  tActive = this;
  mPrevious = XSetErrorHandler(&CXErrorTrap::Handler);
}

CXErrorTrap::~CXErrorTrap() {
  if (mWait) Check();
  XSetErrorHandler(mPrevious);
  tActive = mOuter;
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
  return previous && previous != &CXErrorTrap::Handler ? previous(display, event) : 0;
}

}  // namespace Orvel::GUI::X11
