// Reading from whoever owns the CLIPBOARD: ourselves, another build of ours (its stored copies), or
// another client by conversion, incrementally when it is large. Every wait ends at the timeout and
// nothing read grows past the cap.
#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>

#include "platform/x11/CXClipboard.h"
#include "platform/x11/CXClipboardDetail.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

namespace ClipboardTransfer {

constexpr std::size_t kMaxForeignTargets = 1024;
// A transfer that keeps trickling is given up after this many timeouts in all.
constexpr std::uint64_t kMaxTransferTimeouts = 16;

struct ServedWindows {
  Window own;
  std::vector<Window> requestors;
};

// Events a selection owner must answer while it waits: requests, losing the selection, and the
// requestors of its incremental transfers taking a piece.
Bool IsServedEvent(Display*, XEvent* event, XPointer argument) {
  const auto* windows = reinterpret_cast<const ServedWindows*>(argument);
  if (event->xany.window == windows->own)
    return (event->type == SelectionRequest || event->type == SelectionClear) ? True : False;
  if (event->type != PropertyNotify) return False;
  return std::find(windows->requestors.begin(), windows->requestors.end(), event->xany.window) !=
                 windows->requestors.end()
             ? True
             : False;
}

struct NewValueOf {
  Window window;
  Atom property;
};

Bool IsNewValue(Display*, XEvent* event, XPointer argument) {
  const auto* wanted = reinterpret_cast<const NewValueOf*>(argument);
  return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
                 event->xproperty.atom == wanted->property && event->xproperty.state == PropertyNewValue
             ? True
             : False;
}

// Until the server sends something, for at most 5 ms and never past the deadline.
void Sleep(Display* display, std::uint64_t deadline) {
  const std::uint64_t now = ClipboardDetail::Now();
  const std::uint64_t left = deadline > now ? deadline - now : 0;
  pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
  poll(&descriptor, 1, static_cast<int>(std::min<std::uint64_t>(5, (left + 999999) / 1000000)));
}

}  // namespace ClipboardTransfer

bool CXClipboard::WaitForReply(Atom selection, XSelectionEvent& reply, std::uint64_t deadline, bool serve) {
  while (IsCurrent()) {
    // Serving may drop our window and with it the connection: the trap below outlives that.
    const std::shared_ptr<CXConnection> connection = mConnection;
    Display* display = connection->GetDisplay();
    CXIOErrorScope scope(display);
    // Waiting reads everything the server sends, errors of our earlier requests too.
    CXErrorTrap errors(connection.get(), false);
    XEvent event;
    if (serve) {
      ClipboardTransfer::ServedWindows windows{mWindow, {}};
      for (const Outgoing& transfer : mOutgoing) windows.requestors.push_back(transfer.requestor);
      if (XCheckIfEvent(display, &event, ClipboardTransfer::IsServedEvent, reinterpret_cast<XPointer>(&windows))) {
        OnXEvent(event);
        continue;
      }
    }
    // Only the answer is taken from the queue: the rest waits for the run loop.
    if (XCheckTypedWindowEvent(display, mWindow, SelectionNotify, &event)) {
      if (event.xselection.selection != selection) continue;
      reply = event.xselection;
      return true;
    }
    if (ClipboardDetail::Now() >= deadline) return false;
    ClipboardTransfer::Sleep(display, deadline);
  }
  return false;
}

bool CXClipboard::OwnerIsSilent() const {
  return mForeignOwner != None && mForeignOwner == mSilentOwner && ClipboardDetail::Now() < mSilentUntil;
}

void CXClipboard::NoteSilentOwner() {
  mSilentOwner = mForeignOwner;
  mSilentUntil = ClipboardDetail::Now() + kTimeoutNanoseconds;
}

bool CXClipboard::Convert(Atom target, std::string& bytes, Atom& type, int& format, std::uint64_t timeoutNanoseconds) {
  bytes.clear();
  // One host call may read types and then data: an owner that kept it waiting once does not keep it waiting twice.
  if (target == None || OwnerIsSilent() || !AskOwner(target)) return false;
  XSelectionEvent reply{};
  if (!WaitForReply(ClipboardDetail::Intern(mConnection->GetDisplay(), "CLIPBOARD"), reply,
                    ClipboardDetail::Now() + timeoutNanoseconds, false)) {
    NoteSilentOwner();
    return false;
  }
  if (reply.property == None) return false;
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(mConnection.get(), false);
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // At most one long more than the cap: a larger answer shows and is not read.
  const int status = XGetWindowProperty(display, mWindow, reply.property, 0, static_cast<long>(kMaxDataBytes / 4 + 1),
                                        True, AnyPropertyType, &type, &format, &count, &after, &data);
  if (status != Success) return false;
  bool ok = false;
  if (type == ClipboardDetail::Intern(display, "INCR")) {
    const std::size_t announced =
        (format == 32 && count >= 1 && data) ? static_cast<std::size_t>(*reinterpret_cast<const long*>(data)) : 0;
    if (data) XFree(data);
    // Reading the announcement deleted it: the owner starts sending. Pieces are bytes.
    format = 8;
    return ReadIncremental(reply.property, announced, bytes, type, timeoutNanoseconds);
  }
  const std::size_t itemBytes = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  if (data && after == 0 && (format == 8 || format == 16 || format == 32) && count * (format / 8) <= kMaxDataBytes) {
    bytes.assign(reinterpret_cast<const char*>(data), count * itemBytes);
    ok = true;
  }
  if (data) XFree(data);
  if (after != 0) XDeleteProperty(display, mWindow, reply.property);
  return ok;
}

bool CXClipboard::ReadIncremental(Atom property, std::size_t announced, std::string& bytes, Atom& type,
                                  std::uint64_t timeoutNanoseconds) {
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(mConnection.get(), false);
  bytes.clear();
  bool done = false;
  bool stalled = false;
  if (announced <= kMaxDataBytes) {
    bytes.reserve(announced);
    const std::uint64_t start = ClipboardDetail::Now();
    const std::uint64_t end = start + ClipboardTransfer::kMaxTransferTimeouts * timeoutNanoseconds;
    std::uint64_t deadline = start + timeoutNanoseconds;
    ClipboardTransfer::NewValueOf wanted{mWindow, property};
    bool failed = false;
    while (!done && !failed && mConnection->IsAlive()) {
      XEvent event;
      if (!XCheckIfEvent(display, &event, ClipboardTransfer::IsNewValue, reinterpret_cast<XPointer>(&wanted))) {
        const std::uint64_t now = ClipboardDetail::Now();
        stalled = now >= deadline || now >= end;
        if (stalled) break;
        ClipboardTransfer::Sleep(display, std::min(deadline, end));
        continue;
      }
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      const long room = static_cast<long>((kMaxDataBytes - bytes.size()) / 4 + 1);
      if (XGetWindowProperty(display, mWindow, property, 0, room, True, AnyPropertyType, &type, &format, &count, &after,
                             &data) != Success) {
        failed = true;
        continue;
      }
      // A stale note of a property already taken: nothing to read.
      if (type != None) {
        if (format != 8 || after != 0 || bytes.size() + count > kMaxDataBytes) {
          failed = true;
        } else if (count == 0) {
          done = true;
        } else {
          bytes.append(reinterpret_cast<const char*>(data), count);
          deadline = ClipboardDetail::Now() + timeoutNanoseconds;
        }
      }
      if (data) XFree(data);
    }
  }
  if (!done) {
    if (stalled) NoteSilentOwner();
    // Dropped with what it read; the owner's later pieces land on a property nobody reads.
    XDeleteProperty(display, mWindow, property);
    bytes.clear();
    bytes.shrink_to_fit();
  }
  return done;
}

bool CXClipboard::ForeignTargets(std::vector<Atom>& targets, std::uint64_t timeoutNanoseconds) {
  targets.clear();
  std::string list;
  Atom type = None;
  int format = 0;
  if (!EnsureWindow() ||
      !Convert(ClipboardDetail::Intern(mConnection->GetDisplay(), "TARGETS"), list, type, format, timeoutNanoseconds))
    return false;
  if (format != 32 || (type != XA_ATOM && type != ClipboardDetail::Intern(mConnection->GetDisplay(), "TARGETS")))
    return false;
  const std::size_t count = std::min(list.size() / sizeof(long), ClipboardTransfer::kMaxForeignTargets);
  const auto* atoms = reinterpret_cast<const long*>(list.data());
  for (std::size_t i = 0; i < count; ++i)
    if (atoms[i] != None) targets.push_back(static_cast<Atom>(atoms[i]));
  return true;
}

bool CXClipboard::HasType(const char* type, std::uint64_t timeoutNanoseconds) {
  if (!type || !*type) return false;
  StoreList store;
  bool found = false;
  switch (FindSource(store)) {
    case Source::kOwn:
      found = std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& entry) { return entry.name == type; });
      break;
    case Source::kStore: {
      const Atom target = AtomOf(type, false);
      found = target != None &&
              std::any_of(store.targets.begin(), store.targets.end(),
                          [&](const std::pair<Atom, unsigned long>& item) { return item.first == target; });
      break;
    }
    case Source::kForeign: {
      const Atom target = AtomOf(type, false);
      std::vector<Atom> targets;
      found = target != None && ForeignTargets(targets, timeoutNanoseconds) &&
              std::find(targets.begin(), targets.end(), target) != targets.end();
      break;
    }
    case Source::kNone:
      break;
  }
  if (!mOwner && !mPending) Drop();
  return found;
}

bool CXClipboard::GetTypes(std::vector<std::string>& types, std::uint64_t timeoutNanoseconds) {
  types.clear();
  StoreList store;
  std::vector<Atom> atoms;
  bool ok = true;
  switch (FindSource(store)) {
    case Source::kOwn:
      for (const Entry& entry : mEntries) types.push_back(entry.name);
      break;
    case Source::kStore:
      for (const auto& item : store.targets) atoms.push_back(item.first);
      break;
    case Source::kForeign:
      ok = ForeignTargets(atoms, timeoutNanoseconds);
      break;
    case Source::kNone:
      ok = IsCurrent();
      break;
  }
  if (!atoms.empty() && IsCurrent()) {
    Display* display = mConnection->GetDisplay();
    CXIOErrorScope scope(display);
    CXErrorTrap errors(mConnection.get());
    std::vector<char*> names(atoms.size(), nullptr);
    // Unknown atoms (a lying list) give no name and are skipped.
    XGetAtomNames(display, atoms.data(), static_cast<int>(atoms.size()), names.data());
    for (char* name : names) {
      if (!name) continue;
      types.emplace_back(name);
      XFree(name);
    }
  }
  if (!mOwner && !mPending) Drop();
  return ok;
}

bool CXClipboard::GetData(const char* type, std::string& bytes, std::uint64_t timeoutNanoseconds) {
  bytes.clear();
  if (!type || !*type) return false;
  StoreList store;
  bool ok = false;
  switch (FindSource(store)) {
    case Source::kOwn:
      for (const Entry& entry : mEntries) {
        if (entry.name == type) {
          bytes = *entry.bytes;
          ok = true;
        }
      }
      break;
    case Source::kStore:
      ok = ReadStored(store, AtomOf(type, false), bytes);
      break;
    case Source::kForeign: {
      Atom received = None;
      int format = 0;
      ok = Convert(AtomOf(type, false), bytes, received, format, timeoutNanoseconds) && format == 8;
      if (!ok) bytes.clear();
      break;
    }
    case Source::kNone:
      break;
  }
  if (!mOwner && !mPending) Drop();
  return ok;
}

void CXClipboard::OnOnlyUserLeft() {
  // Only when we are that last user, owning the selection, and only once for what we own: a manager that did not
  // answer when the last editor closed does not hold the library's unload as well.
  if (mWindow == 0 || !mOwner || mOffered || !IsCurrent()) return;
  if (!StillOwner()) {
    if (!mPending) Drop();
    return;
  }
  Display* display = mConnection->GetDisplay();
  XSelectionEvent reply{};
  const Atom manager = ClipboardDetail::Intern(display, "CLIPBOARD_MANAGER");
  {
    CXIOErrorScope scope(display);
    CXErrorTrap errors(mConnection.get(), false);
    if (XGetSelectionOwner(display, manager) == None) return;  // we keep owning
    mOffered = true;
    // A manager saves what we list, asking us for each while we wait.
    std::vector<long> targets;
    for (const Entry& entry : mEntries) targets.push_back(static_cast<long>(entry.target));
    const Atom property = ClipboardDetail::Intern(display, "ORVEL_CLIPBOARD_SAVE");
    XChangeProperty(display, mWindow, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
    XConvertSelection(display, manager, ClipboardDetail::Intern(display, "SAVE_TARGETS"), property, mWindow,
                      mOwnedSince);
    XFlush(display);
  }
  if (WaitForReply(manager, reply, ClipboardDetail::Now() + kHostWaitNanoseconds, true) && reply.property != None &&
      mOwner)
    Drop();
}

}  // namespace Orvel::GUI::X11
