#pragma once
// Host callbacks from a plug-in's threads and the teardown of the adapter they reach. Every callback holds a
// CCallbackGuard while it reads and uses an adapter; a teardown first unpublishes the adapter, then waits in
// WaitForCallbacksInside until no callback that could still have seen it is inside. Callbacks never wait: two
// counters take turns, so a stream of new callbacks (an audio thread's) never holds a teardown back.

namespace Orvel::Audio::VSTHost {

class CCallbackGuard {
 public:
  CCallbackGuard();
  ~CCallbackGuard();
  CCallbackGuard(const CCallbackGuard&) = delete;
  CCallbackGuard& operator=(const CCallbackGuard&) = delete;

 private:
  unsigned mTurn;
};

// Returns once every callback that entered before the call has left, except those of the calling thread itself
// (a teardown run from inside a callback waits for the others only).
void WaitForCallbacksInside();

}  // namespace Orvel::Audio::VSTHost
