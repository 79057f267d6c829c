#pragma once

namespace Orvel::Core {

class ILock {
 public:
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual ~ILock() = default;
};

// Holds a lock for a scope. A null lock is allowed and does nothing.
class CAutoLock {
 public:
  explicit CAutoLock(ILock* lock) : mLock(lock) {
    if (mLock != nullptr) mLock->Lock();
  }
  explicit CAutoLock(ILock& lock) : CAutoLock(&lock) {}
  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;
  virtual ~CAutoLock() {
    if (mLock != nullptr) mLock->Unlock();
  }

 private:
  ILock* mLock;
};

}  // namespace Orvel::Core
