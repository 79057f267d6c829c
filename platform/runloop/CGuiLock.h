#pragma once
// The GUI of this loaded copy of the library is used by one thread at a time: its X connection, its window table
// and everything shared by the editors of all its instances. Every host call that may touch a window holds it, on
// the host's stack (never inside a modal wait, which hands the thread back to the host), so a box waiting on one
// thread never holds another. Recursive; a modal loop that sleeps on the caller's stack lets it go meanwhile.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Orvel::GUI {

class CGuiLock {
 public:
  // One per loaded library image.
  static CGuiLock& Get();

  void Lock();
  void Unlock();
  // Whether the calling thread holds it.
  bool IsHeld() const;
  // Lets it go whole for a wait and takes it back as deep as it was; nothing when the caller does not hold it.
  int ReleaseAll();
  void Reacquire(int depth);

  CGuiLock(const CGuiLock&) = delete;
  CGuiLock& operator=(const CGuiLock&) = delete;

 private:
  CGuiLock() = default;

  mutable std::mutex mMutex;
  std::condition_variable mFree;
  std::thread::id mOwner;
  int mDepth = 0;
};

// Holds the GUI lock for a scope.
class CGuiSection {
 public:
  CGuiSection() { CGuiLock::Get().Lock(); }
  ~CGuiSection() { CGuiLock::Get().Unlock(); }
  CGuiSection(const CGuiSection&) = delete;
  CGuiSection& operator=(const CGuiSection&) = delete;
};

// Lets the GUI lock go for a scope (a wait on the caller's stack) when the caller holds it.
class CGuiSectionGap {
 public:
  CGuiSectionGap() : mDepth(CGuiLock::Get().ReleaseAll()) {}
  ~CGuiSectionGap() { CGuiLock::Get().Reacquire(mDepth); }
  CGuiSectionGap(const CGuiSectionGap&) = delete;
  CGuiSectionGap& operator=(const CGuiSectionGap&) = delete;

 private:
  int mDepth;
};

}  // namespace Orvel::GUI
