/*
 * A recursive lock made of an owner and a depth, both guarded by a mutex that is held only
 * briefly. Depth 0 means free, and waiting threads sleep on mFree until then.
 */
#include "platform/runloop/CGuiLock.h"

namespace Orvel::GUI {

CGuiLock& CGuiLock::Get() {
  static CGuiLock instance;
  return instance;
}

void CGuiLock::Lock() {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock<std::mutex> guard(mMutex);
  if (mDepth > 0 && mOwner == self) {
    ++mDepth;
    return;
  }
  mFree.wait(guard, [this] { return mDepth == 0; });
  mOwner = self;
  mDepth = 1;
}

void CGuiLock::Unlock() {
  std::unique_lock<std::mutex> guard(mMutex);
  if (mDepth == 0 || mOwner != std::this_thread::get_id()) return;
  if (--mDepth > 0) return;
  mOwner = std::thread::id();
  guard.unlock();
  mFree.notify_one();
}

bool CGuiLock::IsHeld() const {
  std::lock_guard<std::mutex> guard(mMutex);
  return mDepth > 0 && mOwner == std::this_thread::get_id();
}

int CGuiLock::ReleaseAll() {
  std::unique_lock<std::mutex> guard(mMutex);
  if (mDepth == 0 || mOwner != std::this_thread::get_id()) return 0;
  const int depth = mDepth;
  mDepth = 0;
  mOwner = std::thread::id();
  guard.unlock();
  mFree.notify_one();
  return depth;
}

void CGuiLock::Reacquire(int depth) {
  // ReleaseAll gives 0 to a caller that held nothing, which must not gain the lock here. A depth
  // of 3 is restored as 3, so it still takes three Unlock calls to free it.
  if (depth <= 0) return;
  std::unique_lock<std::mutex> guard(mMutex);
  mFree.wait(guard, [this] { return mDepth == 0; });
  mOwner = std::this_thread::get_id();
  mDepth = depth;
}

}  // namespace Orvel::GUI
