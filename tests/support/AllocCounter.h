#pragma once
// Counts heap allocations made by the current thread while a scope is open.
// Linking this file replaces the global operator new/delete of the test binary.
#include <cstddef>

namespace OrvelTest {

class AllocScope {
 public:
  AllocScope();
  ~AllocScope();
  AllocScope(const AllocScope&) = delete;
  AllocScope& operator=(const AllocScope&) = delete;

  // Allocations (new, new[], aligned forms) made by this thread since the scope opened.
  std::size_t Allocations() const;
  // Deallocations of non-null pointers made by this thread since the scope opened.
  std::size_t Deallocations() const;
  // Bytes asked for by this thread's allocations since the scope opened, and the largest one of them.
  std::size_t Bytes() const;
  std::size_t LargestAllocation() const;
  // The most bytes this thread held at once since the scope opened, counted from what it held at the opening
  // (usable sizes; blocks freed by another thread are not seen).
  std::size_t PeakLiveBytes() const;

 private:
  std::size_t mStartAlloc;
  std::size_t mStartFree;
  std::size_t mStartBytes;
  std::size_t mOuterLargest;
  long long mStartLive;
  long long mOuterPeak;
  bool mWasCounting;
};

}  // namespace OrvelTest
