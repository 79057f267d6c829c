#pragma once
#include <cstddef>
#include <new>
#include <vector>

namespace Orvel::Audio::DSP {

// Places a buffer on whole cache lines: vector loads and stores never straddle two lines, and how fast an
// instance runs does not depend on where the heap happened to put its buffers.
template <class T>
struct TCacheLineAllocator {
  using value_type = T;
  static constexpr std::size_t kAlignment = 64;

  TCacheLineAllocator() = default;
  template <class U>
  TCacheLineAllocator(const TCacheLineAllocator<U>&) {}

  T* allocate(std::size_t n) { return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{kAlignment})); }
  void deallocate(T* p, std::size_t) { ::operator delete (p, std::align_val_t{kAlignment}); }

  template <class U>
  bool operator==(const TCacheLineAllocator<U>&) const {
    return true;
  }
};

using CLineAlignedFloats = std::vector<float, TCacheLineAllocator<float>>;

}  // namespace Orvel::Audio::DSP
