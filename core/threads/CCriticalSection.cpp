/*
 * Wraps a recursive pthread mutex, and builds on it a lock that keeps its owner and depth. In that
 * second lock the mutex is taken on the outermost Lock and released by the Unlock that brings the
 * depth back to 0, so the calls must pair up on one thread.
 */
#include "core/threads/CCriticalSection.h"

namespace Orvel::System {

CCriticalSection::CCriticalSection() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
  if (pthread_mutex_init(&mMutex, &attributes) != 0) {
    // Without priority inheritance rather than without a lock.
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_NONE);
    pthread_mutex_init(&mMutex, &attributes);
  }
  pthread_mutexattr_destroy(&attributes);
}

CCriticalSection::~CCriticalSection() {
  pthread_mutex_destroy(&mMutex);
}

[[gnu::hot]] void CCriticalSection::Lock() {
  pthread_mutex_lock(&mMutex);
}

[[gnu::hot]] void CCriticalSection::Unlock() {
  pthread_mutex_unlock(&mMutex);
}

[[gnu::hot]] bool CCriticalSection::TryLock() {
  return pthread_mutex_trylock(&mMutex) == 0;
}

void CLockableBool::Lock() {
  if (!HeldHere()) {
    CCriticalSection::Lock();
    mOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  // A plain int is enough: it changes only while this thread holds the mutex.
  ++mDepth;
}

[[gnu::hot]] void CLockableBool::Unlock() {
  if (--mDepth > 0) return;
  // Cleared before the mutex is released; afterwards it could wipe out the id the next holder has
  // just stored.
  mOwner.store(std::thread::id(), std::memory_order_relaxed);
  CCriticalSection::Unlock();
}

[[gnu::hot]] bool CLockableBool::TryLock() {
  if (!HeldHere()) {
    if (!CCriticalSection::TryLock()) return false;
    mOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  ++mDepth;
  return true;
}

}  // namespace Orvel::System
