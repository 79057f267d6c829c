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
    if (CRunLoop* loop = CRunLoop::GetCurrent()) {
      if (!mOnReadable) mOnReadable = std::make_unique<CReadableCommand>(this);
      mRegisteredFd = ConnectionNumber(mConnection->GetDisplay());
      mRegisteredLoop = loop;
      loop->AddDescriptor(mRegisteredFd, mOnReadable.get());
    }
    mUsers = 0;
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
  // A loop that has gone meanwhile is no longer the thread's current one and is left alone.
  if (mRegisteredLoop && mRegisteredFd >= 0 && mRegisteredLoop == CRunLoop::GetCurrent())
    mRegisteredLoop->RemoveDescriptor(mRegisteredFd);
  mRegisteredLoop = nullptr;
  mRegisteredFd = -1;
  mClients.clear();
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
  mClients.push_back(ClientEntry{window, client});
}

void CXLibraryConnection::RemoveClient(Window window) {
  for (auto it = mClients.begin(); it != mClients.end(); ++it) {
    if (it->window == window) {
      mClients.erase(it);
      return;
    }
  }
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
  int handled = 0;
  const std::shared_ptr<CXConnection> connection = mConnection;  // a client may close the last window
  CXIOErrorScope scope(connection ? connection->GetDisplay() : nullptr);
  // The idle call with nothing to read asks neither Xlib nor the server for more. A socket the loop's poll watches
  // is not polled twice in one pump: what arrives there comes back through the loop's callback.
  // Asked of the loop itself: the one the socket was added to may be gone, another in its place.
  const bool watched = socket == Socket::WatchedByLoop && loop && connection && mOnReadable &&
                       loop->Watches(ConnectionNumber(connection->GetDisplay()), mOnReadable.get());
  if (socket != Socket::Readable && connection && connection->IsAlive() && !MayHaveEvents(*connection, !watched))
    return 0;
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
    for (const ClientEntry& entry : mClients) {
      if (entry.window == event.xany.window) {
        entry.client->OnXEvent(event);
        break;
      }
    }
  }
  if (mConnection && mConnection->IsDead() && mRegisteredLoop && mRegisteredFd >= 0 &&
      mRegisteredLoop == CRunLoop::GetCurrent()) {
    // The socket stays readable forever once the server is gone: stop polling it.
    mRegisteredLoop->RemoveDescriptor(mRegisteredFd);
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
      if (current.window == entry.window && current.client == entry.client) stillThere = true;
    if (stillThere) entry.client->Redraw();
  }
}

}  // namespace Orvel::GUI::X11
