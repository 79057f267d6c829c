#pragma once
// One word that the sources of pending notifications raise bits of, and their drain takes at once: a drain that
// finds it clear knows, from one cache line, that none of them has anything to deliver.
#include <atomic>

namespace Orvel::Core {

class CPendingMark {
 public:
  using Bits = unsigned;

  // Called after the source stored what is pending: whoever takes these bits sees it.
  void Raise(Bits bits) { mBits.fetch_or(bits, std::memory_order_release); }
  // Clears and returns the raised bits. Taken before the sources are asked, so a raise racing the drain stays
  // raised for the next one.
  Bits Take() {
    if (mBits.load(std::memory_order_acquire) == 0) return 0;
    return mBits.exchange(0, std::memory_order_acq_rel);
  }
  bool IsRaised() const { return mBits.load(std::memory_order_acquire) != 0; }

 private:
  std::atomic<Bits> mBits{0};
};

// The mark and bits one source raises (none until set); set once before the source raises on other threads.
class CPendingMarkLink {
 public:
  void Set(CPendingMark* mark, CPendingMark::Bits bits) {
    mBits.store(bits, std::memory_order_relaxed);
    mMark.store(mark, std::memory_order_release);
  }
  void Raise() const {
    if (CPendingMark* mark = mMark.load(std::memory_order_acquire)) mark->Raise(mBits.load(std::memory_order_relaxed));
  }

 private:
  std::atomic<CPendingMark*> mMark{nullptr};
  std::atomic<CPendingMark::Bits> mBits{0};
};

}  // namespace Orvel::Core
