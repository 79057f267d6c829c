#pragma once
// Copy and paste through the X CLIPBOARD selection as UTF-8 text (UTF8_STRING): one owner and
// requester per loaded copy of the library, used by the text field and by the preset clipboard.
// Clipboard text comes from other programs: it is capped and cleaned before anyone sees it.
// GUI thread only.
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/commands/TCommand.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/x11/CXLibraryConnection.h"

namespace Orvel::GUI::X11 {

// The valid UTF-8 of length bytes of data: invalid bytes and NUL dropped, at most maxBytes long,
// ending on a whole character.
std::string CleanUtf8(const char* data, std::size_t length, std::size_t maxBytes);

class CXClipboard final : public IXWindowClient {
 public:
  static constexpr std::size_t kMaxBytes = 200 * 1024;  // fits one request even without big requests
  static constexpr std::uint64_t kTimeoutNanoseconds = 2000000000;

  static CXClipboard& Get();
  CXClipboard(const CXClipboard&) = delete;
  CXClipboard& operator=(const CXClipboard&) = delete;

  // Takes the CLIPBOARD with the text (cleaned as CleanUtf8, capped at kMaxBytes). False without
  // a server or when another client kept it.
  bool SetText(const char* utf8);
  // The clipboard's text, cleaned and capped. Our own text at once; another owner's answer is
  // awaited until the GUI run loop's clock has passed timeout (the monotonic clock without a loop)
  // and nothing else of ours runs meanwhile. False when there is no text, the owner refused, sent
  // something else than text, or did not answer in time.
  // Waits in place: an owner on this same thread (another loaded copy of the library, pumped by the
  // same host) cannot answer meanwhile. RequestText does not wait.
  bool GetText(std::string& text, std::uint64_t timeoutNanoseconds = kTimeoutNanoseconds);
  // (ok, text) as GetText gives them, handed to done later by the GUI thread's run loop: when the
  // owner answers, or with false once the loop's clock has passed timeout. Our own text is handed
  // over before the call returns; without a run loop this is GetText. A request still waiting is
  // answered false first.
  using TextHandler = std::function<void(bool ok, const std::string& text)>;
  void RequestText(TextHandler done, std::uint64_t timeoutNanoseconds = kTimeoutNanoseconds);
  bool OwnsSelection() const { return mOwner; }

  // IXWindowClient: requests of other clients, and the selection going to another one.
  void OnXEvent(const XEvent& event) override;
  void Redraw() override {}

 private:
  CXClipboard() : mTimeoutCommand(this, &CXClipboard::OnTimeout) {}
  ~CXClipboard() override;
  bool EnsureWindow();
  // Destroys our window and lets the connection go.
  void Drop();
  bool IsCurrent() const;
  void Serve(const XSelectionRequestEvent& request);
  bool ReadReply(const XSelectionEvent& reply, std::string& text);
  // Our own text while the server still says we own the selection.
  bool OwnText(std::string& text);
  // Asks the owner to put the text on our window; false without a window.
  bool AskOwner();
  void OnTimeout();
  void Finish(bool ok, const std::string& text);

  std::shared_ptr<CXConnection> mConnection;
  Window mWindow = 0;
  std::string mText;
  bool mOwner = false;
  TextHandler mPending;
  CRunLoop* mPendingLoop = nullptr;
  CRunLoop::TimerId mPendingTimer = 0;
  Core::TCommand<CXClipboard> mTimeoutCommand;
};

}  // namespace Orvel::GUI::X11
