#pragma once
// Xlib's I/O error handler is process-wide and its default ends the process. While our own code talks
// to our display, this scope puts in a handler that returns for our display (so the connection's exit
// handler marks it dead instead) and hands every other display to the handler it replaced; afterwards
// the previous handler is back. Scopes nest.
#include <X11/Xlib.h>

namespace Orvel::GUI::X11 {

class CXIOErrorScope {
 public:
  explicit CXIOErrorScope(Display* display);
  CXIOErrorScope(const CXIOErrorScope&) = delete;
  CXIOErrorScope& operator=(const CXIOErrorScope&) = delete;
  ~CXIOErrorScope();

 private:
  static int Handler(Display* display);

  Display* mDisplay;
  XIOErrorHandler mPrevious;
  CXIOErrorScope* mOuter;
};

}  // namespace Orvel::GUI::X11
