#pragma once
// The framework's lock: a recursive mutex with priority inheritance, so a real-time thread that
// waits for it lends its priority to the holder instead of waiting behind lower priorities.
#include <pthread.h>

#include <atomic>
#include <thread>

#include "core/threads/ILock.h"

namespace Orvel::System {

class CCriticalSection : public virtual Orvel::Core::ILock {
 public:
  CCriticalSection();
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;
  // Must not be held when destroyed.
  ~CCriticalSection() override;

  void Lock() override;
  void Unlock() override;
  // True when the mutex was taken without waiting (also by the thread that already holds it).
  virtual bool TryLock();

 private:
  pthread_mutex_t mMutex;
};

// The plug-in engine's processing lock, with the same behaviour. Its holder takes it again without touching the
// mutex, so the nested takes of one audio block cost a compare; the mutex is met only across threads.
class CLockableBool final : public CCriticalSection {
 public:
  void Lock() override;
  void Unlock() override;
  bool TryLock() override;

 private:
  bool HeldHere() const { return mOwner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

  // Written only by the holder: a thread finds its own id here only while it holds the mutex.
  std::atomic<std::thread::id> mOwner{};
  int mDepth = 0;
};

}  // namespace Orvel::System
