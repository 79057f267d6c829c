/*
 * Forwards the portable text clipboard calls to the X11 clipboard object, moving the request's
 * handler along with it.
 */
#include "platform/windowing/TextClipboard.h"

#include <utility>

#include "platform/x11/CXClipboard.h"

namespace Orvel::GUI::TextClipboard {

bool SetText(const char* utf8) {
  return X11::CXClipboard::Get().SetText(utf8);
}

void RequestText(TextHandler done) {
  X11::CXClipboard::Get().RequestText(std::move(done));
}

}  // namespace Orvel::GUI::TextClipboard
