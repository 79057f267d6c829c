#include "pluginhost/CallbackGate.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Orvel::Audio::VSTHost {

namespace {

std::atomic<unsigned> gTurn{0};
std::atomic<int> gInside[2] = {};
// This thread's callbacks inside, per counter: a wait from inside one of them does not wait for itself.
thread_local int tInside[2] = {};

std::mutex& WaitLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

CCallbackGuard::CCallbackGuard() {
  for (;;) {
    const unsigned turn = gTurn.load() & 1U;
    gInside[turn].fetch_add(1);
    // Counted before the adapter is read: a teardown that flips the turn after this check waits for us.
    if ((gTurn.load() & 1U) == turn) {
      mTurn = turn;
      ++tInside[turn];
      return;
    }
    gInside[turn].fetch_sub(1);
  }
}

CCallbackGuard::~CCallbackGuard() {
  --tInside[mTurn];
  gInside[mTurn].fetch_sub(1, std::memory_order_release);
}

void WaitForCallbacksInside() {
  const std::lock_guard<std::mutex> guard(WaitLock());
  // Callbacks entering from now on count on the other counter and read the adapter already unpublished.
  const unsigned old = gTurn.fetch_add(1) & 1U;
  while (gInside[old].load() > tInside[old]) std::this_thread::yield();
}

}  // namespace Orvel::Audio::VSTHost
