#pragma once
// The framework's lock: a recursive mutex with priority inheritance, so a real-time thread that
// waits for it lends its priority to the holder instead of waiting behind lower priorities.
#include <pthread.h>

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

// The plug-in engine's processing lock: a distinct type with the same behaviour.
class CLockableBool : public CCriticalSection {};

}  // namespace Orvel::System
