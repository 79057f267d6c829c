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

 private:
  std::size_t mStartAlloc;
  std::size_t mStartFree;
  bool mWasCounting;
};

}  // namespace OrvelTest
