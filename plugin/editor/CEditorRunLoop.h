#pragma once
// The GUI thread of this loaded copy of the library. The first editor that needs it binds a run loop on the
// calling thread (the host's, at its first size request or open); the host's idle calls pump it there. It
// stays while an editor lives or the X connection is still in use (the clipboard keeps the selection after the
// last editor window, until the last editor object goes), and is only ever deleted on its own thread, which then
// forgets it.
#include <memory>
#include <mutex>

namespace Orvel::GUI {
class CRunLoop;
}

namespace Orvel::Audio::Plugin {

class CEditorRunLoop {
 public:
  // One per loaded library image.
  static CEditorRunLoop& Get();

  // A new user (an editor). The loop bound to the calling thread already (a host of ours, a test) is used as
  // it is; otherwise one is made, or the unused one of another thread is bound here.
  GUI::CRunLoop* Acquire();
  // The user gone; the loop is dropped once nothing needs it, when that happens on its thread.
  void Release();
  // One bounded round of GUI work (window-system events, posted commands, due timers, one redraw) on the loop's thread;
  // nothing on any other. Returns the events and callbacks handled.
  int Pump();

  CEditorRunLoop(const CEditorRunLoop&) = delete;
  CEditorRunLoop& operator=(const CEditorRunLoop&) = delete;

 private:
  friend struct CEditorRunLoopTestAccess;
  CEditorRunLoop() = default;
  ~CEditorRunLoop();
  void DropIfUnused();

  mutable std::mutex mLock;
  GUI::CRunLoop* mLoop = nullptr;
  std::unique_ptr<GUI::CRunLoop> mOwned;
  int mUsers = 0;
};

}  // namespace Orvel::Audio::Plugin
