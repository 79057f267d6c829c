#pragma once
// A host's call into the GUI (an editor's idle, open or size request) runs on a stack of its own, so that a
// menu, message box or dialog opened inside it hands the thread back to the host at once instead of holding
// the call: the wait is parked on this stack, each later idle call resumes it for one round of GUI work, and
// the code after the wait (its continuation) runs with the answer in the call that sees it. One per editor;
// its stack runs only on the thread that started it: Resume and Cancel from another thread only ask.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

namespace Orvel::GUI {

class CModalFiber {
 public:
  CModalFiber();
  // A wait still parked is cancelled first (its continuation runs, with no answer).
  ~CModalFiber();
  CModalFiber(const CModalFiber&) = delete;
  CModalFiber& operator=(const CModalFiber&) = delete;

  // Runs work on the fiber; returns once it has finished or parked a wait (IsPending). While a wait is
  // parked, or from inside the fiber, work runs at once on the caller's stack instead. False when no stack
  // could be had: the work then also ran on the caller's stack.
  bool Run(std::function<void()> work);
  bool IsPending() const { return mState.load() == EState::kParked; }

  // One of the host's idle calls while a wait is parked: the wait gets one round. Nothing when none is. From
  // another thread than the one that ran the work it only asks (counted): the owner's next Resume gives the round.
  void Resume();
  // Ends a parked wait with no answer and lets its continuation finish now; waits opened by the
  // continuation end at once too. Nothing when none is. From another thread than the one that ran the
  // work it only asks, also while a round runs: the wait then ends at the owner's next Park or Resume.
  void Cancel();

  // The fiber running on this thread now, or null (on the host's own stack).
  static CModalFiber* GetCurrent();
  // For the wait inside the fiber: parks it and hands the thread back to the host until the next round.
  // False when the wait must end now without an answer (cancelled).
  bool Park();

  // Rounds given to parked waits so far, and the times a wait parked (tests, figures).
  long GetRounds() const { return mRounds; }
  long GetParks() const { return mParks; }
  // Resumes asked from other threads, which gave no round there.
  long GetForeignResumes() const { return mForeignResumes.load(); }

 private:
  enum class EState { kIdle, kRunning, kParked };
  struct Impl;

  void SwitchIn();
  static void Entry(unsigned int low, unsigned int high);

  std::unique_ptr<Impl> mImpl;
  std::atomic<EState> mState{EState::kIdle};
  std::atomic<std::thread::id> mThread{};
  // Kept here: the call that started it has returned long before a parked wait finishes.
  std::function<void()> mWork;
  bool mCancelling = false;
  std::atomic<bool> mCancelRequested{false};
  long mRounds = 0;
  long mParks = 0;
  std::atomic<long> mForeignResumes{0};
};

}  // namespace Orvel::GUI
