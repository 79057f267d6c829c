#pragma once
// The GUI threads of this loaded copy of the library. An editor is tied to the thread that first opens it: the
// first editor on a thread binds a run loop there (the host's, at its first size request or open), and the host's
// idle calls on that thread pump it, handling that thread's windows only. A loop stays while an editor of its
// thread lives or the X connection still needs it (the clipboard keeps the selection after the last editor window,
// until the last editor object goes), and is only ever deleted on its own thread, which then forgets it.
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvel::GUI {
class CRunLoop;
}

namespace Orvel::Audio::Plugin {

class CEditorRunLoop {
 public:
  // One per loaded library image.
  static CEditorRunLoop& Get();

  // A new user (an editor) on the calling thread. The loop bound to it already (a host of ours, a test) is used as
  // it is; otherwise one is made for it.
  GUI::CRunLoop* Acquire();
  // The user of that loop gone, from any thread; the loop is dropped once nothing needs it, on its thread.
  void Release(GUI::CRunLoop* loop);
  // One bounded round of GUI work (window-system events, posted commands, due timers, one redraw) on the calling
  // thread's loop, for that thread's windows; nothing on a thread without one. Returns the events and callbacks
  // handled.
  int Pump();

  CEditorRunLoop(const CEditorRunLoop&) = delete;
  CEditorRunLoop& operator=(const CEditorRunLoop&) = delete;

 private:
  friend struct CEditorRunLoopTestAccess;
  struct Entry {
    std::thread::id thread;
    GUI::CRunLoop* loop = nullptr;
    std::unique_ptr<GUI::CRunLoop> owned;
    int users = 0;
  };

  CEditorRunLoop() = default;
  ~CEditorRunLoop();
  Entry* FindThread(std::thread::id thread);
  // Under mLock, on any thread: drops the calling thread's entry when nothing needs it.
  void DropIfUnused();

  mutable std::mutex mLock;
  std::vector<std::unique_ptr<Entry>> mEntries;
  int mUsers = 0;  // of every thread
};

}  // namespace Orvel::Audio::Plugin
