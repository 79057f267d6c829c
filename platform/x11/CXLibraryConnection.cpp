#include "platform/x11/CXLibraryConnection.h"

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/runloop/CRunLoop.h"
#include "platform/runtime/ClassNamePrefix.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

namespace {

class CReadableCommand final : public Core::ICommand {
 public:
  explicit CReadableCommand(CXLibraryConnection* owner) : mOwner(owner) {}
  // A flood of events gets one slice of the pump's budget per wake-up, like every other source.
  void Execute() override {
    CRunLoop* loop = CRunLoop::GetCurrent();
    mOwner->DispatchEvents(loop, loop ? loop->Now() + WindowSystem::kGuiPumpBudgetNanoseconds : 0,
                           CXLibraryConnection::Socket::Readable);
  }

 private:
  CXLibraryConnection* mOwner;
};

}  // namespace

CXLibraryConnection& CXLibraryConnection::Get() {
  // A function-local static: its destructor runs when this copy of the library is unloaded.
  static CXLibraryConnection instance;
  return instance;
}

CXLibraryConnection::~CXLibraryConnection() {
  Forget();
}

void CXLibraryConnection::SetDisplayName(const char* name) {
  mDisplayName.clear();
  if (name) mDisplayName.assign(name, name + std::strlen(name) + 1);
}

std::shared_ptr<CXConnection> CXLibraryConnection::Acquire() {
  // A dead connection is dropped here; its windows keep their object but make no X call.
  if (mConnection && !mConnection->IsAlive()) Forget();
  if (!mConnection) {
    mConnection = CXConnection::Open(mDisplayName.empty() ? nullptr : mDisplayName.data());
    if (!mConnection) return nullptr;
    mUsers = 0;
  }
  // The socket is watched on the first loop that comes, and again on another once that one has gone.
  if (mRegisteredLoop == nullptr) {
    if (CRunLoop* loop = CRunLoop::GetCurrent()) {
      if (!mOnReadable) mOnReadable = std::make_unique<CReadableCommand>(this);
      mRegisteredFd = ConnectionNumber(mConnection->GetDisplay());
      mRegisteredLoop = loop;
      loop->AddDescriptor(mRegisteredFd, mOnReadable.get());
    }
  }
  ++mUsers;
  return mConnection;
}

void CXLibraryConnection::Release() {
  if (mUsers <= 0) return;
  if (--mUsers == 0) {
    Forget();
    return;
  }
  if (mUsers == 1 && mOnlyUserLeft) mOnlyUserLeft->Execute();
}

void CXLibraryConnection::Forget() {
  // The loop may be another thread's, or gone meanwhile.
  if (mRegisteredLoop && mRegisteredFd >= 0) CRunLoop::RemoveDescriptorIfLive(mRegisteredLoop, mRegisteredFd);
  mRegisteredLoop = nullptr;
  mRegisteredFd = -1;
  mClients.clear();
  mQueued.clear();
  mAtoms.clear();
  mUsers = 0;
  if (mConnection) {
    CXIOErrorScope scope(mConnection->GetDisplay());
    mConnection->Close();
  }
  mConnection.reset();
}

Atom CXLibraryConnection::GetPrefixedAtom(const char* name) {
  if (!name || !mConnection || !mConnection->IsAlive()) return None;
  const std::string full = PlatformGUIUtils::GetPrefixedName(name);
  for (const auto& [known, atom] : mAtoms)
    if (known == full) return atom;
  CXIOErrorScope scope(mConnection->GetDisplay());
  const Atom atom = XInternAtom(mConnection->GetDisplay(), full.c_str(), False);
  mAtoms.emplace_back(full, atom);
  return atom;
}

void CXLibraryConnection::AddClient(Window window, IXWindowClient* client) {
  RemoveClient(window);
  CRunLoop* loop = CRunLoop::GetCurrent();
  mClients.push_back(ClientEntry{window, client, loop ? std::this_thread::get_id() : std::thread::id(), loop});
}

void CXLibraryConnection::RemoveClient(Window window) {
  mQueued.erase(std::remove_if(mQueued.begin(), mQueued.end(),
                               [window](const QueuedEvent& queued) { return queued.event.xany.window == window; }),
                mQueued.end());
  for (auto it = mClients.begin(); it != mClients.end(); ++it) {
    if (it->window == window) {
      mClients.erase(it);
      return;
    }
  }
}

bool CXLibraryConnection::IsUsedBy(const CRunLoop* loop) const {
  if (mUsers <= 0 || loop == nullptr) return false;
  if (mRegisteredLoop == loop) return true;
  return std::any_of(mClients.begin(), mClients.end(), [loop](const ClientEntry& entry) { return entry.loop == loop; });
}

void CXLibraryConnection::ForgetLoop(CRunLoop* loop) {
  if (loop == nullptr) return;
  if (mRegisteredLoop == loop) {
    if (mRegisteredFd >= 0) CRunLoop::RemoveDescriptorIfLive(mRegisteredLoop, mRegisteredFd);
    mRegisteredLoop = nullptr;
    mRegisteredFd = -1;
  }
  for (ClientEntry& entry : mClients)
    if (entry.loop == loop) entry.loop = nullptr;
}

bool CXLibraryConnection::IsOwnClient(const ClientEntry& entry) const {
  return entry.thread == std::thread::id() || entry.thread == std::this_thread::get_id();
}

void CXLibraryConnection::HandOn(const XEvent& event) {
  for (const ClientEntry& entry : mClients) {
    if (entry.window != event.xany.window) continue;
    if (IsOwnClient(entry)) {
      entry.client->OnXEvent(event);
    } else {
      // Another thread's window: that thread handles it, in the order the server sent it.
      mQueued.push_back(QueuedEvent{entry.thread, event});
      if (entry.loop) CRunLoop::WakeIfLive(entry.loop);
    }
    return;
  }
}

int CXLibraryConnection::DeliverQueued() {
  int handled = 0;
  const std::thread::id self = std::this_thread::get_id();
  // One at a time: a client may remove windows (and their queued events) while it handles one.
  for (;;) {
    const auto it = std::find_if(mQueued.begin(), mQueued.end(),
                                 [self](const QueuedEvent& queued) { return queued.thread == self; });
    if (it == mQueued.end()) break;
    const XEvent event = it->event;
    mQueued.erase(it);
    ++handled;
    HandOn(event);
  }
  return handled;
}

namespace {

// Without blocking: whether the server has sent something (or the socket has closed).
bool IsSocketReadable(Display* display) {
  pollfd item{ConnectionNumber(display), POLLIN, 0};
  return poll(&item, 1, 0) > 0;
}

// Whether reading may find an event. Xlib's queue and the socket show every one unless requests were made since
// Xlib last read, which also sends what it holds. The socket is left out when a poll of it follows anyway.
bool MayHaveEvents(const CXConnection& connection, bool askSocket = true) {
  Display* display = connection.GetDisplay();
  return XEventsQueued(display, QueuedAlready) > 0 || connection.HasUnsettledRequests() ||
         (askSocket && IsSocketReadable(display));
}

}  // namespace

int CXLibraryConnection::DispatchEvents(CRunLoop* loop, uint64_t deadline, Socket socket) {
  const std::shared_ptr<CXConnection> connection = mConnection;  // a client may close the last window
  CXIOErrorScope scope(connection ? connection->GetDisplay() : nullptr);
  // What other threads read for this one's windows first: it came before anything read now.
  int handled = mQueued.empty() ? 0 : DeliverQueued();
  // The idle call with nothing to read asks neither Xlib nor the server for more. A socket the loop's poll watches
  // is not polled twice in one pump: what arrives there comes back through the loop's callback.
  // Asked of the loop itself: the one the socket was added to may be gone, another in its place.
  const bool watched = socket == Socket::WatchedByLoop && loop && connection && mOnReadable &&
                       loop->Watches(ConnectionNumber(connection->GetDisplay()), mOnReadable.get());
  if (socket != Socket::Readable && connection && connection->IsAlive() && !MayHaveEvents(*connection, !watched))
    return handled;
  // Errors of our earlier requests arrive with the events (a map after the host destroyed the parent): they are
  // ours to drop, never the host's handler's, whose default ends the process.
  CXErrorTrap errors(connection.get(), false);
  // Once the queue is empty again, a socket the loop polls (now, or the poll that called us) is not polled here: what
  // comes later wakes that poll.
  const bool loopPolls = watched || socket == Socket::Readable;
  while (mConnection && mConnection->IsAlive()) {
    if (deadline != 0 && loop && handled > 0 && loop->Now() >= deadline) break;
    Display* display = mConnection->GetDisplay();
    if (XEventsQueued(display, QueuedAlready) <= 0) {
      if (handled > 0 && !MayHaveEvents(*mConnection, !loopPolls)) break;
      // Sends what Xlib holds and reads what the socket holds without blocking; a lost server ends up in the exit
      // handler.
      const int pending = XPending(display);
      mConnection->NoteSettled();
      if (pending <= 0) break;
    }
    XEvent event;
    XNextEvent(display, &event);
    ++handled;
    // The input method takes the keys of a compose sequence and later sends the composed one.
    if (XFilterEvent(&event, None)) continue;
    // A new keyboard layout: the keys are read with it from now on.
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      continue;
    }
    HandOn(event);
  }
  if (mConnection && mConnection->IsDead() && mRegisteredLoop && mRegisteredFd >= 0) {
    // The socket stays readable forever once the server is gone: stop polling it.
    CRunLoop::RemoveDescriptorIfLive(mRegisteredLoop, mRegisteredFd);
    mRegisteredLoop = nullptr;
    mRegisteredFd = -1;
  }
  return handled;
}

void CXLibraryConnection::RedrawAll() {
  if (!mConnection || !mConnection->IsAlive()) return;
  const std::shared_ptr<CXConnection> connection = mConnection;
  CXIOErrorScope scope(connection->GetDisplay());
  // A client may close windows while drawing: walk a copy and skip the ones that left. The few windows of an editor
  // are copied in place.
  ClientEntry inPlace[8];
  std::vector<ClientEntry> spilled;
  const ClientEntry* clients = inPlace;
  const size_t count = mClients.size();
  if (count > std::size(inPlace)) {
    spilled = mClients;
    clients = spilled.data();
  } else {
    std::copy(mClients.begin(), mClients.end(), inPlace);
  }
  for (size_t i = 0; i < count; ++i) {
    const ClientEntry& entry = clients[i];
    bool stillThere = false;
    for (const ClientEntry& current : mClients)
      if (current.window == entry.window && current.client == entry.client && IsOwnClient(current)) stillThere = true;
    if (stillThere) entry.client->Redraw();
  }
}

}  // namespace Orvel::GUI::X11
