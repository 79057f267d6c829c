#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace Orvel::Audio::DSP {

// One block of memory that the line-aligned buffers made while it is in use (CLineSlab::CUse, on that thread) are
// carved from, one after the other, so that the buffers an object runs through every block sit on as few pages as
// their sizes allow instead of wherever the heap had room. A buffer made while no slab is in use, or that does not
// fit, comes from the heap. The slab must outlive the use of the buffers carved from it; releasing one of those
// gives nothing back and reads nothing, so they may go before or after it. A copy starts empty (the copied buffers
// are made afresh) and a move takes the memory along.
class CLineSlab {
 public:
  static constexpr std::size_t kAlignment = 64;
  // Where buffers from a slab start: two lines, which tells them from the heap's (see TCacheLineAllocator).
  static constexpr std::size_t kGrain = 2 * kAlignment;
  // The slab itself starts a page: its first buffers then fill whole pages.
  static constexpr std::size_t kPageAlignment = 4096;

  CLineSlab() = default;
  // Room for `bytes` (rounded up to the grain).
  explicit CLineSlab(std::size_t bytes) {
    mSize = Grains(bytes);
    if (mSize > 0) mData = static_cast<unsigned char*>(::operator new (mSize, std::align_val_t{kPageAlignment}));
  }
  ~CLineSlab() { Free(); }
  CLineSlab(const CLineSlab&) {}
  CLineSlab& operator=(const CLineSlab&) { return *this; }
  CLineSlab(CLineSlab&& other) noexcept : mData(other.mData), mSize(other.mSize), mUsed(other.mUsed) {
    other.mData = nullptr;
    other.mSize = other.mUsed = 0;
  }
  CLineSlab& operator=(CLineSlab&& other) noexcept {
    if (this != &other) {
      Free();
      mData = other.mData;
      mSize = other.mSize;
      mUsed = other.mUsed;
      other.mData = nullptr;
      other.mSize = other.mUsed = 0;
    }
    return *this;
  }

  // The next `bytes` (rounded up to the grain), or null when they do not fit or are none.
  void* Take(std::size_t bytes) {
    const std::size_t room = Grains(bytes);
    if (mData == nullptr || room == 0 || room > mSize - mUsed) return nullptr;
    void* p = mData + mUsed;
    mUsed += room;
    return p;
  }
  static constexpr std::size_t Grains(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain * kGrain; }

  // The slab the line-aligned buffers made on this thread come from while it lives.
  class CUse {
   public:
    explicit CUse(CLineSlab& slab) : mPrevious(Current()) { Current() = &slab; }
    ~CUse() { Current() = mPrevious; }
    CUse(const CUse&) = delete;
    CUse& operator=(const CUse&) = delete;

   private:
    CLineSlab* mPrevious;
  };
  static CLineSlab*& Current() {
    static thread_local CLineSlab* current = nullptr;
    return current;
  }

 private:
  void Free() {
    if (mData) ::operator delete (mData, std::align_val_t{kPageAlignment});
    mData = nullptr;
  }

  unsigned char* mData = nullptr;
  std::size_t mSize = 0;
  std::size_t mUsed = 0;
};

// Places a buffer on whole cache lines: vector loads and stores never straddle two lines, and how fast an
// instance runs does not depend on where the heap happened to put its buffers. A buffer from a slab in use starts
// on a multiple of kSlabGrain, one from the heap a line past one, which is how it is given back.
template <class T>
struct TCacheLineAllocator {
  using value_type = T;
  static constexpr std::size_t kAlignment = CLineSlab::kAlignment;
  static constexpr std::size_t kSlabGrain = CLineSlab::kGrain;

  TCacheLineAllocator() = default;
  template <class U>
  TCacheLineAllocator(const TCacheLineAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (CLineSlab* slab = CLineSlab::Current())
      if (void* p = slab->Take(n * sizeof(T))) return static_cast<T*>(p);
    auto* base = static_cast<unsigned char*>(::operator new (n * sizeof(T) + kAlignment, std::align_val_t{kSlabGrain}));
    return reinterpret_cast<T*>(base + kAlignment);
  }
  void deallocate(T* p, std::size_t) {
    if (reinterpret_cast<std::uintptr_t>(p) % kSlabGrain == 0) return;
    ::operator delete (reinterpret_cast<unsigned char*>(p) - kAlignment, std::align_val_t{kSlabGrain});
  }

  template <class U>
  bool operator==(const TCacheLineAllocator<U>&) const {
    return true;
  }
};

using CLineAlignedFloats = std::vector<float, TCacheLineAllocator<float>>;

}  // namespace Orvel::Audio::DSP
