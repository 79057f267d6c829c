#pragma once
#include "core/loop/IThreadInvoker.h"
#include "platform/runloop/CRunLoop.h"

#include <memory>

namespace Orvel::GUI {

// Runs commands on the thread of a run loop (the GUI thread). Unbound, it refuses calls; CancelAll discards
// everything still pending and releases synchronous callers waiting for it.
class CRunLoopThreadInvoker : public virtual System::IThreadInvoker {
 public:
  explicit CRunLoopThreadInvoker(CRunLoop* thread = nullptr);
  ~CRunLoopThreadInvoker() override;
  CRunLoopThreadInvoker(const CRunLoopThreadInvoker&) = delete;
  CRunLoopThreadInvoker& operator=(const CRunLoopThreadInvoker&) = delete;

  // The run loop whose thread runs the calls; the window bases bind it when attached and unbind when detached.
  // Once SetThread(nullptr) has returned the old loop may be destroyed: calls it still holds are cancelled.
  void SetThread(CRunLoop* thread);
  CRunLoop* GetThread() const;

  // On the run loop's thread the command runs at once. From another thread it waits until the loop has run
  // it; false when it was cancelled instead (or nothing is bound).
  bool InvokeSync(Core::ICommand* command, bool owned) override;
  bool InvokeAsync(Core::ICommand* command, bool owned) override;

  // Deletes every pending call unrun; waits for a call running on another thread.
  void CancelAll();
  // Calls posted and neither run nor cancelled yet.
  int GetPendingCount() const;

 private:
  struct State;
  class CCallback;

  bool Invoke(Core::ICommand* command, bool owned, bool wait);

  // Shared with the posted callbacks, which may outlive the invoker inside the run loop's queue.
  std::shared_ptr<State> mState;
};

}  // namespace Orvel::GUI
