#pragma once
// The system clipboard's text (UTF-8) as a text field cuts, copies and pastes it: what is read comes from other
// programs, cleaned and capped. The window system's library (platform/x11) implements it. GUI thread only.
#include <functional>
#include <string>

namespace Orvel::GUI::TextClipboard {

// Takes the clipboard with the text as its only content. False without a server or when another program kept it.
bool SetText(const char* utf8);
// (ok, text) handed to done later by the GUI thread's run loop: when the clipboard's owner answers, or with false once
// it waited too long. Our own text is handed over before the call returns; a request still waiting is answered
// false first.
using TextHandler = std::function<void(bool ok, const std::string& text)>;
void RequestText(TextHandler done);

}  // namespace Orvel::GUI::TextClipboard
