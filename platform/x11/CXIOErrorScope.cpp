/*
 * Links the live scopes of each thread from tActiveScope through mOuter, which the handler walks
 * to tell our displays from foreign ones.
 */
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

namespace {
thread_local CXIOErrorScope* tActiveScope = nullptr;
}

CXIOErrorScope::CXIOErrorScope(Display* display) : mDisplay(display), mOuter(tActiveScope) {
  tActiveScope = this;
  mPrevious = XSetIOErrorHandler(&CXIOErrorScope::Handler);
}

CXIOErrorScope::~CXIOErrorScope() {
  XSetIOErrorHandler(mPrevious);
  tActiveScope = mOuter;
}

int CXIOErrorScope::Handler(Display* display) {
  CXIOErrorScope* outermost = nullptr;
  for (CXIOErrorScope* scope = tActiveScope; scope; scope = scope->mOuter) {
    if (scope->mDisplay == display) return 0;  // ours: the exit handler marks the connection dead
    outermost = scope;
  }
  // An inner scope normally replaced Handler itself, so the handler to pass on to is the outermost
  // scope's.
  XIOErrorHandler previous = outermost ? outermost->mPrevious : nullptr;
  if (previous && previous != &CXIOErrorScope::Handler) return previous(display);
  return 0;
}

}  // namespace Orvel::GUI::X11
