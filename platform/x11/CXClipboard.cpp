/*
 * Puts text and named data on the X CLIPBOARD selection, answers clients that ask for it, and
 * fetches text from them. One hidden window on the shared library connection owns the selection
 * and receives the answers; EnsureWindow makes it, and Drop gives it up unless a request is
 * pending. Copying goes through TakeSelection, which empties the entries before SetText or SetData
 * fill them. Pasting sends the request with AskOwner, then reads the reply by blocking in GetText
 * or through OnXEvent for RequestText. Entries too large for one request go out in pieces, driven
 * by the requestor's property deletions.
 */
#include "platform/x11/CXClipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <cstring>

#include "platform/runloop/CRunLoop.h"
#include "platform/x11/CXClipboardDetail.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

namespace ClipboardText {

// Length of the valid UTF-8 sequence at p (at most left bytes), or 0 when it is not one.
std::size_t SequenceLength(const unsigned char* p, std::size_t left) {
  const unsigned lead = p[0];
  if (lead >= 0x01 && lead < 0x80) return 1;
  std::size_t need = 0;
  // The narrowed range applies to the second byte alone; later bytes may be anything from 0x80 to
  // 0xBF. E0 80 80 fails here because 0x80 is below 0xA0: it would be an overlong form. E2 82 AC
  // passes and gives 3.
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Checked before p[1] is read, so a sequence cut off at the end of the data is refused without
  // reading past it.
  if (left < need + 1) return 0;
  if (p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i <= need; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return need + 1;
}

}  // namespace ClipboardText

// Copies the valid sequences and leaves out other bytes, NUL included, one at a time, so that
// reading picks up again at the next valid lead byte. The result is at most maxBytes long and ends
// on a whole character.
std::string CleanUtf8(const char* data, std::size_t length, std::size_t maxBytes) {
  std::string out;
  if (data == nullptr) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  std::size_t i = 0;
  while (i < length) {
    const std::size_t n = ClipboardText::SequenceLength(p + i, length - i);
    if (n == 0) {
      ++i;
      continue;
    }
    // Stops instead of cutting a character: with maxBytes 4, "ab" followed by a three-byte
    // character gives "ab", since 2 + 3 is over 4.
    if (out.size() + n > maxBytes) break;
    out.append(data + i, n);
    i += n;
  }
  return out;
}

namespace {

// Lets ReleaseIfMade find out whether the instance exists without making it, and the library
// connection's registry with it.
bool gMade = false;

}  // namespace

CXClipboard& CXClipboard::Get() {
  static CXClipboard instance;
  gMade = true;
  return instance;
}

void CXClipboard::ReleaseIfMade() {
  if (!gMade) return;
  CXClipboard& clipboard = Get();
  // A pending request still waits for its answer on this window, so nothing is released then.
  if (clipboard.mWindow == 0 || clipboard.mPending) return;
  if (clipboard.mOwner) clipboard.OnOnlyUserLeft();
  clipboard.Drop();
}

CXClipboard::CXClipboard()
    : mTimeoutCommand(this, &CXClipboard::OnTimeout), mOnlyUserCommand(this, &CXClipboard::OnOnlyUserLeft) {
  // Made first, the connection's registry is destroyed after us when the library unloads.
  CXLibraryConnection::Get();
}

CXClipboard::~CXClipboard() {
  // The handler is dropped without being called. This also has to come before Drop, which keeps
  // the window as long as a request is pending.
  mPending = nullptr;
  // The loop is compared with the current one before it is used: the pointer is not followed from
  // a place where that loop is not the running one.
  if (mPendingTimer != 0 && mPendingLoop == CRunLoop::GetCurrent()) mPendingLoop->RemoveTimer(mPendingTimer);
  Drop();
  CXLibraryConnection::Get().SetOnlyUserLeftHook(nullptr);
}

// Besides being alive, the connection must still be the one the registry holds; a window made on a
// replaced connection means nothing on the new one.
bool CXClipboard::IsCurrent() const {
  return mWindow != 0 && mConnection && mConnection->IsAlive() &&
         mConnection == CXLibraryConnection::Get().GetConnection();
}

Atom CXClipboard::AtomOf(const char* name, bool create) {
  // Without create, a name that no client has interned yet gives None and adds nothing to the
  // server's atom table.
  if (!name || !*name || !IsCurrent()) return None;
  return XInternAtom(mConnection->GetDisplay(), name, create ? False : True);
}

std::size_t CXClipboard::PieceBytes() const {
  // A property change request of at most the server's plain request size, less its header.
  const long longs = XMaxRequestSize(mConnection->GetDisplay());
  // The request size is counted in units of 4 bytes. A server that allows 65535 units gives (65535
  // - 64) * 4 = 261884 bytes; the lower bound gives 4096.
  return static_cast<std::size_t>(std::max(longs - 64, 1024l)) * 4;
}

bool CXClipboard::EnsureWindow() {
  if (IsCurrent()) return true;
  // Clears what a lost or replaced connection left behind, so that the new window starts without
  // ownership, entries or transfers.
  Drop();
  std::shared_ptr<CXConnection> connection = CXLibraryConnection::Get().Acquire();
  if (!connection) return false;
  Display* display = connection->GetDisplay();
  CXIOErrorScope scope(display);
  // An unmapped input-only window: it owns the selection, holds the stored copies and receives the
  // answers (property changes too, for incremental transfers and the server's time).
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  // The server accepts an InputOnly window only with border width and depth 0.
  const Window window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly,
                                      CopyFromParent, CWEventMask, &attributes);
  if (window == 0 || !connection->IsAlive()) {
    // Pairs with the Acquire above; once the window is made, Drop does the matching Release
    // instead.
    CXLibraryConnection::Get().Release();
    return false;
  }
  mConnection = std::move(connection);
  mWindow = window;
  CXLibraryConnection::Get().AddClient(mWindow, this);
  CXLibraryConnection::Get().SetOnlyUserLeftHook(&mOnlyUserCommand);
  return true;
}

void CXClipboard::Drop() {
  mOwner = false;
  mEntries.clear();
  mStored.clear();
  // Ownership and entries are given up in any case, but a pending RequestText needs the window for
  // its answer. Finish empties mPending and then calls Drop again when we are not the owner.
  if (mWindow == 0 || (mPending && IsCurrent())) return;
  // A connection that went away (or was replaced) took the window along; only ours is released.
  if (IsCurrent()) {
    Display* display = mConnection->GetDisplay();
    CXIOErrorScope scope(display);
    CXErrorTrap errors(mConnection.get(), false);
    for (const Outgoing& transfer : mOutgoing) {
      XSelectInput(display, transfer.requestor, NoEventMask);
      CXLibraryConnection::Get().RemoveClient(transfer.requestor);
    }
    mOutgoing.clear();
    // The stored copies go with the window.
    XDestroyWindow(display, mWindow);
    CXLibraryConnection::Get().RemoveClient(mWindow);
    mWindow = 0;
    mConnection.reset();
    CXLibraryConnection::Get().Release();
    return;
  }
  mOutgoing.clear();
  mWindow = 0;
  mConnection.reset();
}

Time CXClipboard::ServerTime() {
  // A change of one of our properties comes back with the server's time.
  Display* display = mConnection->GetDisplay();
  // Appending zero bytes leaves the property's value alone but still makes the server send a
  // PropertyNotify with its time. The window selects PropertyChangeMask for this, and the XSync
  // brings the event into the queue before it is looked for.
  const Atom property = ClipboardDetail::Intern(display, "ORVEL_CLIPBOARD_TIME");
  const unsigned char none = 0;
  XChangeProperty(display, mWindow, property, XA_INTEGER, 8, PropModeAppend, &none, 0);
  XSync(display, False);
  XEvent event;
  while (XCheckTypedWindowEvent(display, mWindow, PropertyNotify, &event)) {
    if (event.xproperty.atom == property) return event.xproperty.time;
    // Notes of our own stored copies: nobody waits for them.
  }
  return CurrentTime;
}

// On success we own the selection with no entries: SetText and SetData then add theirs, while
// Clear leaves it at that. The old entries and stored copies go first, so they cannot be offered
// under the new time.
bool CXClipboard::TakeSelection() {
  if (!EnsureWindow()) return false;
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  // Answers read here may bring errors of our earlier requests: they are ours.
  CXErrorTrap errors(mConnection.get(), false);
  mEntries.clear();
  DeleteStore();
  const Atom clipboard = ClipboardDetail::Intern(display, "CLIPBOARD");
  const Time now = ServerTime();
  XSetSelectionOwner(display, clipboard, mWindow, now);
  // XSetSelectionOwner has no reply, and the server ignores it when the time is older than the
  // selection's last change, so asking for the owner is how success is known.
  if (XGetSelectionOwner(display, clipboard) != mWindow) {
    Drop();
    return false;
  }
  // Serves as the answer to TIMESTAMP and as the mark by which Reclaim recognises this copy.
  mOwnedSince = now;
  mOwner = true;
  mOffered = false;
  WriteMarker();
  return true;
}

bool CXClipboard::StillOwner() {
  if (!mOwner || !IsCurrent()) return false;
  // The server knows before we do when another client took the selection over.
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(mConnection.get(), false);
  if (XGetSelectionOwner(display, ClipboardDetail::Intern(display, "CLIPBOARD")) == mWindow) return true;
  // The SelectionClear event may still be unread, so its work is done here, except that the window
  // stays for the caller to use.
  mOwner = false;
  mEntries.clear();
  DeleteStore();
  return false;
}

// Tells whether the copy made at since is still the clipboard's, and takes the selection back if
// its owner went away. After kRetaken the entries are empty: the caller has to put the data in
// again, and SetData then adds to this ownership instead of starting a new one.
CXClipboard::Standing CXClipboard::Reclaim(Time since) {
  if (StillOwner()) return mOwnedSince == since ? Standing::kCurrent : Standing::kReplaced;
  if (!EnsureWindow()) return Standing::kUnknown;
  Display* display = mConnection->GetDisplay();
  bool retaken = false;
  {
    CXIOErrorScope scope(display);
    CXErrorTrap errors(mConnection.get(), false);
    const Atom clipboard = ClipboardDetail::Intern(display, "CLIPBOARD");
    // The server ignores a time older than the selection's last change: taking it under the time of our copy works
    // only when nobody took it after us, not even a client that has gone again meanwhile (one that took it within the
    // same millisecond of the server's clock is not told apart).
    if (since != CurrentTime && XGetSelectionOwner(display, clipboard) == None) {
      // With since 5000, and another client that took the selection at 5200 and then exited, the
      // owner is None but this request is ignored, so the answer is kReplaced. CurrentTime is
      // excluded above because the server would read it as now and grant it.
      XSetSelectionOwner(display, clipboard, mWindow, since);
      retaken = XGetSelectionOwner(display, clipboard) == mWindow;
    }
  }
  if (!retaken) return Standing::kReplaced;
  mEntries.clear();
  DeleteStore();
  mOwnedSince = since;
  mOwner = true;
  mOffered = false;
  WriteMarker();
  return Standing::kRetaken;
}

bool CXClipboard::SetText(const char* utf8) {
  // Cleaned before the selection is taken. A null pointer counts as empty text, which still
  // replaces the clipboard.
  const std::string text = CleanUtf8(utf8, utf8 ? std::char_traits<char>::length(utf8) : 0, kMaxBytes);
  if (!TakeSelection()) return false;
  const Atom utf8Atom = ClipboardDetail::Intern(mConnection->GetDisplay(), "UTF8_STRING");
  mEntries.push_back(Entry{utf8Atom, "UTF8_STRING", std::make_shared<const std::string>(text)});
  StoreEntry(mEntries.back());
  return true;
}

bool CXClipboard::Clear() {
  return TakeSelection();
}

// Adds one type to our current copy, or starts a new copy when we are no longer the owner. Several
// calls in a row, or SetText followed by SetData, thus offer their types side by side.
bool CXClipboard::SetData(const char* type, const void* bytes, std::size_t size) {
  if (!type || !*type || size > kMaxDataBytes || (!bytes && size > 0)) return false;
  // Names the selection protocol itself uses cannot be ours.
  for (const char* reserved : {"TARGETS", "TIMESTAMP", "MULTIPLE", "INCR", "SAVE_TARGETS", "DELETE"})
    if (std::strcmp(type, reserved) == 0) return false;
  if (!StillOwner() && !TakeSelection()) return false;
  const Atom target = AtomOf(type, true);
  if (target == None) return false;
  auto data = std::make_shared<const std::string>(static_cast<const char*>(bytes), size);
  for (Entry& entry : mEntries) {
    if (entry.target == target) {
      // The pointer is replaced and the old string left untouched, because a transfer in progress
      // may share it and must send the bytes it announced.
      entry.bytes = std::move(data);
      StoreEntry(entry);
      return true;
    }
  }
  // Checked after the search, so a type already present can be replaced even when the list is
  // full.
  if (mEntries.size() >= kMaxTargets) return false;
  mEntries.push_back(Entry{target, type, std::move(data)});
  StoreEntry(mEntries.back());
  return true;
}

// Only sends the request. The owner's answer comes later as a SelectionNotify to our window, read
// by GetText's wait or by OnXEvent.
bool CXClipboard::AskOwner(Atom target) {
  if (!EnsureWindow()) return false;
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(mConnection.get(), false);
  const Atom property = ClipboardDetail::Intern(display, ClipboardDetail::kInPropertyName);
  // Removes what an earlier answer may have left, so that it cannot be taken for the new one.
  XDeleteProperty(display, mWindow, property);
  XConvertSelection(display, ClipboardDetail::Intern(display, "CLIPBOARD"), target, property, mWindow, CurrentTime);
  XFlush(display);
  return true;
}

void CXClipboard::RequestText(TextHandler done, std::uint64_t timeoutNanoseconds) {
  // One request is pending at a time: the earlier handler is told of failure before the new
  // request starts.
  if (mPending) Finish(false, std::string());
  CRunLoop* loop = CRunLoop::GetCurrent();
  std::string text;
  // With our own copy, or without a run loop to bring the events, the handler is called before
  // this returns. If we own the clipboard but hold no text, GetText reports success with an empty
  // string; without a loop and without ownership it blocks up to the timeout.
  if (OwnText(text) || !loop) {
    const bool ok = !text.empty() || GetText(text, timeoutNanoseconds);
    if (done) done(ok, text);
    return;
  }
  if (!EnsureWindow() || !AskOwner(ClipboardDetail::Intern(mConnection->GetDisplay(), "UTF8_STRING"))) {
    if (done) done(false, std::string());
    return;
  }
  mPending = std::move(done);
  mPendingLoop = loop;
  mPendingTimer = loop->AddTimer(loop->Now() + timeoutNanoseconds, 0, &mTimeoutCommand);
}

void CXClipboard::OnTimeout() {
  // The timer has fired, so Finish must not ask the loop to remove it.
  mPendingTimer = 0;
  Finish(false, std::string());
}

void CXClipboard::Finish(bool ok, const std::string& text) {
  // Moved out and cleared before Drop, which would otherwise see a pending request and keep the
  // window.
  TextHandler done = std::move(mPending);
  mPending = nullptr;
  if (mPendingTimer != 0 && mPendingLoop == CRunLoop::GetCurrent()) mPendingLoop->RemoveTimer(mPendingTimer);
  mPendingTimer = 0;
  mPendingLoop = nullptr;
  if (!mOwner) Drop();
  // Last: the handler may ask again.
  if (done) done(ok, text);
}

// True means that we own the clipboard, not that there is text: without a UTF8_STRING entry, text
// stays as it was. Answering from the entries saves asking ourselves through the server.
bool CXClipboard::OwnText(std::string& text) {
  if (!StillOwner()) return false;
  for (const Entry& entry : mEntries) {
    if (entry.name == "UTF8_STRING") {
      text = *entry.bytes;
      break;
    }
  }
  return true;
}

bool CXClipboard::GetText(std::string& text, std::uint64_t timeoutNanoseconds) {
  text.clear();
  if (OwnText(text)) return true;
  if (!EnsureWindow() || !AskOwner(ClipboardDetail::Intern(mConnection->GetDisplay(), "UTF8_STRING"))) return false;
  bool got = false;
  XSelectionEvent reply{};
  if (WaitForReply(ClipboardDetail::Intern(mConnection->GetDisplay(), "CLIPBOARD"), reply,
                   ClipboardDetail::Now() + timeoutNanoseconds, false)) {
    CXIOErrorScope scope(mConnection->GetDisplay());
    CXErrorTrap errors(mConnection.get(), false);
    got = ReadReply(reply, text);
  }
  // The window was needed just for this answer, unless we own the selection or a RequestText still
  // waits on it.
  if (!mOwner && !mPending) Drop();
  return got;
}

bool CXClipboard::ReadReply(const XSelectionEvent& reply, std::string& text) {
  // None is the owner's refusal: it has no text or cannot convert it.
  if (reply.property == None) return false;
  Display* display = mConnection->GetDisplay();
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Never more than the cap is read, whatever the owner put there.
  const long longs = static_cast<long>((kMaxBytes + 3) / 4);
  const int status = XGetWindowProperty(display, mWindow, reply.property, 0, longs, False, AnyPropertyType, &type,
                                        &format, &count, &after, &data);
  // Deleted whether or not the read succeeded, which also tells the owner that the property was
  // taken.
  XDeleteProperty(display, mWindow, reply.property);
  if (status != Success) return false;
  bool ok = false;
  if (data != nullptr && format == 8 &&
      (type == ClipboardDetail::Intern(display, "UTF8_STRING") || type == XA_STRING)) {
    const char* bytes = reinterpret_cast<const char*>(data);
    if (type == XA_STRING) {
      // Latin-1: every byte is its own code point.
      std::string converted;
      // Bytes from 0x80 up become two: 0xE9 gives 0xC3 0xA9. The loop may thus pass the cap by one
      // byte, and CleanUtf8 then cuts back to a whole character.
      for (unsigned long i = 0; i < count && converted.size() < kMaxBytes; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
          converted += static_cast<char>(c);
        } else {
          converted += static_cast<char>(0xC0 | (c >> 6));
          converted += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
      text = CleanUtf8(converted.data(), converted.size(), kMaxBytes);
    } else {
      text = CleanUtf8(bytes, count, kMaxBytes);
    }
    ok = true;
  }
  // Anything else (an incremental transfer, another type) is refused.
  if (data != nullptr) XFree(data);
  return ok;
}

// Writes the wanted data into a property of the requestor's window, then sends a SelectionNotify
// naming it. Where nothing could be written, property stays None, the protocol's refusal; that is
// sent too, so the requestor need not wait for its timeout.
void CXClipboard::Serve(const XSelectionRequestEvent& request) {
  Display* display = mConnection->GetDisplay();
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // Clients that predate properties name none: the target then is the property.
  const Atom property = request.property != None ? request.property : request.target;
  CXErrorTrap trap(mConnection.get());
  if (mOwner && request.selection == ClipboardDetail::Intern(display, "CLIPBOARD")) {
    if (request.target == ClipboardDetail::Intern(display, "TARGETS")) {
      // Xlib takes 32-bit property data as an array of long, also where long has 64 bits; the time
      // and the size below are long for the same reason.
      std::vector<long> targets{static_cast<long>(ClipboardDetail::Intern(display, "TARGETS")),
                                static_cast<long>(ClipboardDetail::Intern(display, "TIMESTAMP"))};
      for (const Entry& entry : mEntries) targets.push_back(static_cast<long>(entry.target));
      XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
      reply.property = property;
    } else if (request.target == ClipboardDetail::Intern(display, "TIMESTAMP")) {
      const long time = static_cast<long>(mOwnedSince);
      XChangeProperty(display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&time), 1);
      reply.property = property;
    } else {
      for (const Entry& entry : mEntries) {
        if (entry.target != request.target) continue;
        const std::string& bytes = *entry.bytes;
        if (bytes.size() <= PieceBytes()) {
          XChangeProperty(display, request.requestor, property, entry.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
          reply.property = property;
          break;
        }
        // Too large for one request: announced, then sent a piece each time the requestor took one.
        const std::uint64_t now = ClipboardDetail::Now();
        // Makes room by forgetting transfers idle for more than four timeouts. The comparison
        // keeps the unsigned subtraction from wrapping just after the clock's start; 0 drops
        // finished ones alone.
        ForgetOutgoing(now > 4 * kTimeoutNanoseconds ? now - 4 * kTimeoutNanoseconds : 0);
        // With eight transfers still running the request is refused, since property is still None.
        if (mOutgoing.size() >= 8) break;
        // Selected before the reply goes out: the requestor's first deletion asks for the first
        // piece, and missing it would stall the transfer.
        XSelectInput(display, request.requestor, PropertyChangeMask);
        CXLibraryConnection::Get().AddClient(request.requestor, this);
        const long size = static_cast<long>(bytes.size());
        XChangeProperty(display, request.requestor, property, ClipboardDetail::Intern(display, "INCR"), 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
        // Shares the entry's bytes, so the transfer can go on after the clipboard's content is
        // replaced.
        mOutgoing.push_back(Outgoing{request.requestor, property, entry.target, entry.bytes, 0, false, now});
        reply.property = property;
        break;
      }
    }
  }
  XEvent event{};
  event.xselection = reply;
  XSendEvent(display, request.requestor, False, NoEventMask, &event);
  // A requestor that has gone meanwhile only gives an error the trap takes (its end waits for it).
}

// Sends the bytes from offset on, at most one piece. With pieces of 261884 bytes, 600000 bytes go
// out as 261884, 261884, 76232 and then 0.
void CXClipboard::SendNextPiece(Outgoing& transfer) {
  Display* display = mConnection->GetDisplay();
  CXErrorTrap trap(mConnection.get());
  const std::string& bytes = *transfer.bytes;
  const std::size_t piece = std::min(PieceBytes(), bytes.size() - transfer.offset);
  // The last piece is empty: that ends the transfer.
  XChangeProperty(display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data() + transfer.offset), static_cast<int>(piece));
  transfer.offset += piece;
  // An error, such as a requestor window that is gone, ends the transfer as the empty piece does.
  transfer.finished = piece == 0 || trap.Check() != 0;
  transfer.lastActivity = ClipboardDetail::Now();
}

void CXClipboard::OnRequestorProperty(const XPropertyEvent& event) {
  // Our own writes to the property are reported here as well, as new values; a deletion is what
  // says that the requestor took the last piece.
  if (event.state != PropertyDelete) return;
  for (Outgoing& transfer : mOutgoing) {
    if (transfer.requestor == event.window && transfer.property == event.atom && !transfer.finished) {
      SendNextPiece(transfer);
      break;
    }
  }
  // Done after the loop, because it rebuilds the vector the loop walks through.
  ForgetOutgoing(0);
}

// Removes the transfers that are finished or were last active before olderThan. With 0 no
// unfinished one is too old.
void CXClipboard::ForgetOutgoing(std::uint64_t olderThan) {
  std::vector<Outgoing> kept;
  std::vector<Outgoing> gone;
  for (Outgoing& transfer : mOutgoing)
    (!transfer.finished && transfer.lastActivity >= olderThan ? kept : gone).push_back(std::move(transfer));
  mOutgoing = std::move(kept);
  Display* display = mConnection->GetDisplay();
  for (const Outgoing& transfer : gone) {
    // One requestor may have several transfers under different properties, but its events are
    // selected per window, so they are given up with its last transfer.
    const bool stillUsed = std::any_of(mOutgoing.begin(), mOutgoing.end(),
                                       [&](const Outgoing& other) { return other.requestor == transfer.requestor; });
    if (stillUsed) continue;
    CXErrorTrap trap(mConnection.get());
    XSelectInput(display, transfer.requestor, NoEventMask);
    CXLibraryConnection::Get().RemoveClient(transfer.requestor);
  }
}

void CXClipboard::OnXEvent(const XEvent& event) {
  if (!IsCurrent()) return;
  switch (event.type) {
    case SelectionRequest:
      Serve(event.xselectionrequest);
      break;
    case SelectionNotify:
      if (mPending && event.xselection.selection == ClipboardDetail::Intern(mConnection->GetDisplay(), "CLIPBOARD")) {
        std::string text;
        // Read before Finish, which may destroy the window that holds the answer.
        const bool ok = ReadReply(event.xselection, text);
        Finish(ok, text);
      }
      break;
    case SelectionClear:
      // Another client has taken the selection. Drop forgets the entries, and the window too
      // unless a request is pending on it.
      if (event.xselectionclear.selection == ClipboardDetail::Intern(mConnection->GetDisplay(), "CLIPBOARD")) Drop();
      break;
    case PropertyNotify:
      // Changes on our own window come from stored copies, ServerTime or incoming answers; other
      // windows here are requestors of transfers in pieces.
      if (event.xproperty.window != mWindow) OnRequestorProperty(event.xproperty);
      break;
    default:
      break;
  }
}

}  // namespace Orvel::GUI::X11
