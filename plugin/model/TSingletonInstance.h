#pragma once
// A handle on one process-wide instance of T: the first handle that acquires creates it, the last one that
// releases deletes it. Count and instance change only under one process-wide lock of type Lock.
#include "core/threads/ILock.h"

namespace Orvel::Core {

template <class T, class Lock>
class TSingletonInstance {
 public:
  TSingletonInstance() = default;
  TSingletonInstance(const TSingletonInstance&) = delete;
  TSingletonInstance& operator=(const TSingletonInstance&) = delete;
  virtual ~TSingletonInstance() { Release(); }

  // Acquires on first use; the instance stays valid until this handle releases. Any thread.
  T& Get() {
    Acquire();
    return *mInstance;
  }
  void Acquire() {
    CAutoLock lock(&sLock);
    if (mAcquired) return;
    mAcquired = true;
    if (sCount++ == 0) sInstance = Create();
    mInstance = sInstance;
  }
  // Deleting the instance (its destructor may wait for its own thread) happens outside the lock.
  void Release() {
    T* last = nullptr;
    {
      CAutoLock lock(&sLock);
      if (!mAcquired) return;
      mAcquired = false;
      mInstance = nullptr;
      if (--sCount == 0) {
        last = sInstance;
        sInstance = nullptr;
      }
    }
    delete last;
  }

  // The instance of the process, or null; for checks only.
  static T* PeekInstance() {
    CAutoLock lock(&sLock);
    return sInstance;
  }
  static int GetCount() {
    CAutoLock lock(&sLock);
    return sCount;
  }

 protected:
  virtual T* Create() { return new T(); }

 private:
  bool mAcquired = false;
  T* mInstance = nullptr;
  static inline Lock sLock;
  static inline T* sInstance = nullptr;
  static inline int sCount = 0;
};

}  // namespace Orvel::Core
