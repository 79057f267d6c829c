#include "platform/x11/CXConnection.h"

namespace Orvel::GUI::X11 {

std::shared_ptr<CXConnection> CXConnection::Open(const char* name) {
  Display* display = XOpenDisplay(name);
  if (!display) return nullptr;
  return std::make_shared<CXConnection>(display);
}

XIC CXConnection::GetInputContext() {
  if (!mDisplay || mTriedInputMethod) return mInputContext;
  mTriedInputMethod = true;
  // The locale is the host's; it is never changed here.
  mInputMethod = XOpenIM(mDisplay, nullptr, nullptr, nullptr);
  if (!mInputMethod) return nullptr;
  mInputContext = XCreateIC(mInputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, nullptr);
  return mInputContext;
}

void CXConnection::Close() {
  if (!mDisplay) return;
  if (mInputContext) XDestroyIC(mInputContext);
  if (mInputMethod) XCloseIM(mInputMethod);
  mInputContext = nullptr;
  mInputMethod = nullptr;
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
}

}  // namespace Orvel::GUI::X11
