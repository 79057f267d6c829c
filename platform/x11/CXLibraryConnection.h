#pragma once
// The library's one X connection. The first window opens it, the last one closes it; every window of
// this loaded copy of the library lives on it. Its descriptor sits in the GUI thread's run loop, so
// waiting loops wake up for X events. A lost server marks it dead: the host's process goes on, our
// windows stop drawing, and the next first window opens a new connection.
#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/commands/ICommand.h"
#include "platform/x11/CXConnection.h"

namespace Orvel::GUI {
class CRunLoop;
}

namespace Orvel::GUI::X11 {

// Receives the X events of one window of ours and draws when the pump asks it to.
class IXWindowClient {
 public:
  virtual void OnXEvent(const XEvent& event) = 0;
  // Draws the damage gathered since the last redraw and pushes it; nothing when there is none.
  virtual void Redraw() = 0;

 protected:
  virtual ~IXWindowClient() = default;
};

class CXLibraryConnection {
 public:
  // One per loaded library image.
  static CXLibraryConnection& Get();

  // Opens the connection for a new user (a window) when there is none yet. Null without a server.
  std::shared_ptr<CXConnection> Acquire();
  // The last user gone, the connection closes.
  void Release();
  int GetUserCount() const { return mUsers; }
  // Run when a release leaves exactly one user: the clipboard, which keeps the connection past the
  // last window, learns that no editor of ours is left. Not owned; null for none.
  void SetOnlyUserLeftHook(Core::ICommand* hook) { mOnlyUserLeft = hook; }
  // The current connection, or null.
  const std::shared_ptr<CXConnection>& GetConnection() const { return mConnection; }

  // The server to open (null: $DISPLAY). For tests; takes effect at the next opening.
  void SetDisplayName(const char* name);
  // Whether windows may push through MIT-SHM when the server offers it (default true).
  void SetSharedMemoryAllowed(bool allowed) { mShmAllowed = allowed; }
  bool IsSharedMemoryAllowed() const { return mShmAllowed; }

  // The atom of this copy's prefix followed by name on the current connection (None without one). Atoms
  // of two loaded copies never meet.
  Atom GetPrefixedAtom(const char* name);

  // A client belongs to the thread that adds it while a run loop is bound there (its events and redraws happen on
  // that thread only; read elsewhere, they wait for it); added on a thread without one, it belongs to any.
  void AddClient(Window window, IXWindowClient* client);
  void RemoveClient(Window window);
  // Whether the loop still serves the connection: its socket is watched there, or a window of that loop's lives.
  bool IsUsedBy(const CRunLoop* loop) const;
  // The loop goes: the socket is no longer watched there and nothing wakes it any more.
  void ForgetLoop(CRunLoop* loop);

  // What the caller knows of the socket before reading: nothing; that loop's poll is about to watch it (and calls
  // back when it is readable); or that poll has just found it readable.
  enum class Socket { Unknown, WatchedByLoop, Readable };
  // Reads and hands on the X events already queued or arriving now, until the run loop's clock reaches
  // deadline (0: no limit). Returns how many were handled. A lost server stops it.
  int DispatchEvents(CRunLoop* loop, uint64_t deadline, Socket socket = Socket::Unknown);
  // Asks every window of the calling thread to draw and push its damage.
  void RedrawAll();

 private:
  CXLibraryConnection() = default;
  ~CXLibraryConnection();
  void Forget();

  struct ClientEntry {
    Window window;
    IXWindowClient* client;
    std::thread::id thread;  // none: any thread's
    CRunLoop* loop;          // woken for events read elsewhere; may be null
  };
  // An event another thread read for a window of this one.
  struct QueuedEvent {
    std::thread::id thread;
    XEvent event;
  };
  bool IsOwnClient(const ClientEntry& entry) const;
  void HandOn(const XEvent& event);
  int DeliverQueued();

  std::shared_ptr<CXConnection> mConnection;
  int mUsers = 0;
  int mRegisteredFd = -1;
  CRunLoop* mRegisteredLoop = nullptr;
  std::unique_ptr<Core::ICommand> mOnReadable;
  Core::ICommand* mOnlyUserLeft = nullptr;
  std::vector<ClientEntry> mClients;
  std::vector<QueuedEvent> mQueued;
  std::vector<std::pair<std::string, Atom>> mAtoms;
  std::vector<char> mDisplayName;
  bool mShmAllowed = true;
};

}  // namespace Orvel::GUI::X11
