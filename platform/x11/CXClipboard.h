#pragma once
// Copy and paste through the X CLIPBOARD selection: one owner and requester per loaded copy of the
// library, used by the text field (UTF-8 text, UTF8_STRING) and by the object clipboard (typed data:
// one target per type text). While we own the selection we keep a set of (target, bytes).
//
// Other builds and processes of ours read without our pump: at copy time each payload is also stored
// on our clipboard window (a property per target) with a versioned marker listing them, and a reader
// whose selection owner carries the marker reads there. Other clients get our targets by conversion,
// large ones incrementally (INCR).
//
// Everything read comes from other programs: text is capped and cleaned, typed data is capped at
// kMaxDataBytes before anyone parses it, and no wait outlasts the timeout. GUI thread only.
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/TCommand.h"
#include "core/xml/CXmlDataObject.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/x11/CXLibraryConnection.h"

namespace Orvel::GUI::X11 {

// The valid UTF-8 of length bytes of data: invalid bytes and NUL dropped, at most maxBytes long,
// ending on a whole character.
std::string CleanUtf8(const char* data, std::size_t length, std::size_t maxBytes);

class CXClipboard final : public IXWindowClient {
 public:
  static constexpr std::size_t kMaxBytes = 200 * 1024;  // text: fits one request even without big requests
  // Typed data: the largest document we read.
  static constexpr std::size_t kMaxDataBytes = Serialization::CXmlDataObject::kMaxBytes;
  static constexpr std::uint64_t kTimeoutNanoseconds = 2000000000;
  // The longest a host's call waits for another client's answer (typed data read for the presets, the hand-over to
  // a clipboard manager when our last editor closes), leaving room for the call's own work within 0.2 s.
  static constexpr std::uint64_t kHostWaitNanoseconds = 180000000;
  // The marker's layout; a reader meeting another version converts instead.
  static constexpr long kStoreVersion = 1;
  static constexpr std::size_t kMaxTargets = 64;

  static CXClipboard& Get();
  // Hands what we own to a clipboard manager when one runs and was not offered it yet (waiting at most
  // kHostWaitNanoseconds), then lets the selection, our window and our use of the connection go. Nothing when Get
  // was never called.
  static void ReleaseIfMade();
  CXClipboard(const CXClipboard&) = delete;
  CXClipboard& operator=(const CXClipboard&) = delete;

  // Takes the CLIPBOARD with the text (cleaned as CleanUtf8, capped at kMaxBytes) as its only content.
  // False without a server or when another client kept it.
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
  // The server time we took the CLIPBOARD at for what we own now; CurrentTime when we own nothing.
  Time GetOwnedSince() const { return mOwner ? mOwnedSince : CurrentTime; }

  // Whether a copy we made while owning the CLIPBOARD since the server time `since` is what it holds now: we still
  // own it under that time (kCurrent); nobody owns it and nobody took it after that time, so it is ours again under
  // that time with no target yet (kRetaken: the caller puts its copy back); somebody took it since, another client or
  // ourselves for another copy (kReplaced); or no server answers (kUnknown). Leaves the connection open for the
  // caller's next read, which lets it go.
  enum class Standing { kCurrent, kRetaken, kReplaced, kUnknown };
  Standing Reclaim(Time since);

  // Takes the CLIPBOARD with no target. False without a server.
  bool Clear();
  // Adds the bytes under the target named type (or replaces what it held); takes the CLIPBOARD with
  // only this target when we did not own it. False without a server, for more than kMaxDataBytes, or
  // when another client kept the selection.
  bool SetData(const char* type, const void* bytes, std::size_t size);
  // From our set or another build's marker without asking the owner; other owners are asked for
  // their targets, waiting at most the timeout.
  bool HasType(const char* type, std::uint64_t timeoutNanoseconds = kTimeoutNanoseconds);
  bool GetTypes(std::vector<std::string>& types, std::uint64_t timeoutNanoseconds = kTimeoutNanoseconds);
  // The bytes of one target, at most kMaxDataBytes. False when absent, refused, larger, stalled
  // past the timeout, or when a marker's list does not match what it stored. An owner that let a
  // wait for typed data pass its timeout is not asked again for the next timeout's length.
  bool GetData(const char* type, std::string& bytes, std::uint64_t timeoutNanoseconds = kTimeoutNanoseconds);

  // IXWindowClient: requests of other clients, incremental transfers, and the selection going to
  // another one.
  void OnXEvent(const XEvent& event) override;
  void Redraw() override {}

 private:
  struct Entry {
    Atom target;
    std::string name;
    std::shared_ptr<const std::string> bytes;
  };
  // A large target going to a requestor piece by piece, each when it deleted the previous one.
  struct Outgoing {
    Window requestor;
    Atom property;
    Atom type;
    std::shared_ptr<const std::string> bytes;
    std::size_t offset;
    bool finished;
    std::uint64_t lastActivity;
  };
  // Who answers a read: nobody, us, another build of ours (its marker), or another client.
  enum class Source { kNone, kOwn, kStore, kForeign };
  struct StoreList {
    Window owner = 0;
    std::vector<std::pair<Atom, unsigned long>> targets;  // target, byte size
  };

  CXClipboard();
  ~CXClipboard() override;
  bool EnsureWindow();
  // Destroys our window and lets the connection go.
  void Drop();
  bool IsCurrent() const;
  // The server still says our window owns the CLIPBOARD; forgets the set when it does not.
  bool StillOwner();
  // Takes the CLIPBOARD with an empty set.
  bool TakeSelection();
  Time ServerTime();
  Atom AtomOf(const char* name, bool create);
  std::size_t PieceBytes() const;

  void Serve(const XSelectionRequestEvent& request);
  void SendNextPiece(Outgoing& transfer);
  void OnRequestorProperty(const XPropertyEvent& event);
  void ForgetOutgoing(std::uint64_t olderThan);
  bool ReadReply(const XSelectionEvent& reply, std::string& text);
  // Our own text while the server still says we own the selection.
  bool OwnText(std::string& text);
  // Asks the owner to put target on our window; false without a window.
  bool AskOwner(Atom target);
  void OnTimeout();
  void Finish(bool ok, const std::string& text);

  // Stored copies and marker (CXClipboardStore.cpp).
  void StoreEntry(const Entry& entry);
  void WriteMarker();
  void DeleteStore();
  Source FindSource(StoreList& store);
  bool ReadMarker(Window owner, StoreList& store);
  bool ReadStored(const StoreList& store, Atom target, std::string& bytes);

  // Conversions from another owner (CXClipboardTransfer.cpp).
  bool WaitForReply(Atom selection, XSelectionEvent& reply, std::uint64_t deadline, bool serve);
  bool Convert(Atom target, std::string& bytes, Atom& type, int& format, std::uint64_t timeoutNanoseconds);
  bool ReadIncremental(Atom property, std::size_t announced, std::string& bytes, Atom& type,
                       std::uint64_t timeoutNanoseconds);
  bool ForeignTargets(std::vector<Atom>& targets, std::uint64_t timeoutNanoseconds);
  // The owner asked last did not answer in time: it is left alone for a while.
  bool OwnerIsSilent() const;
  void NoteSilentOwner();

  // The last editor of ours closed while we own the selection: offered to a clipboard manager.
  void OnOnlyUserLeft();

  std::shared_ptr<CXConnection> mConnection;
  Window mWindow = 0;
  std::vector<Entry> mEntries;
  std::vector<Atom> mStored;
  std::vector<Outgoing> mOutgoing;
  Time mOwnedSince = CurrentTime;
  bool mOwner = false;
  // What we own was offered to a clipboard manager already: it is not asked twice.
  bool mOffered = false;
  // The other client that owns the selection, as FindSource last found it, and one that let a wait pass.
  Window mForeignOwner = None;
  Window mSilentOwner = None;
  std::uint64_t mSilentUntil = 0;
  TextHandler mPending;
  CRunLoop* mPendingLoop = nullptr;
  CRunLoop::TimerId mPendingTimer = 0;
  Core::TCommand<CXClipboard> mTimeoutCommand;
  Core::TCommand<CXClipboard> mOnlyUserCommand;
};

}  // namespace Orvel::GUI::X11
