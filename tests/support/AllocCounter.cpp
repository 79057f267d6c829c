/*
 * Replaces the global new and delete so that heap use can be measured per thread. The operators
 * funnel into CountedAlloc and CountedFree, which update thread-local totals, and an AllocScope
 * reads those totals against the values it saved on opening. Scopes on a thread share the totals,
 * so nested ones must close in reverse order.
 */
#include "tests/support/AllocCounter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t tAllocs = 0;
thread_local std::size_t tFrees = 0;
thread_local bool tCounting = false;
thread_local std::size_t tBytes = 0;
thread_local std::size_t tLargest = 0;
// Bytes this thread holds, tracked always, so that a scope sees frees of blocks made before it opened.
thread_local long long tLive = 0;
thread_local long long tPeak = 0;

void* CountedAlloc(std::size_t size, std::size_t align) {
  // Counted before the request is served, so a failed allocation counts too, and a zero-size one
  // adds 0 bytes.
  if (tCounting) {
    ++tAllocs;
    tBytes += size;
    if (size > tLargest) tLargest = size;
  }
  if (size == 0) size = 1;
  void* p = nullptr;
  if (align <= alignof(std::max_align_t)) {
    p = std::malloc(size);
  } else {
    // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 become 71 / 32 * 32 = 64.
    size = (size + align - 1) / align * align;
    p = std::aligned_alloc(align, size);
  }
  if (!p) throw std::bad_alloc();
  tLive += static_cast<long long>(malloc_usable_size(p));
  if (tLive > tPeak) tPeak = tLive;
  return p;
}

void CountedFree(void* p) noexcept {
  if (!p) return;
  if (tCounting) ++tFrees;
  // The size must be read before the block is freed. The total goes negative when a thread frees
  // more than it allocated, hence the signed type.
  tLive -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

namespace OrvelTest {
AllocScope::AllocScope()
    : mStartAlloc(tAllocs),
      mStartFree(tFrees),
      mStartBytes(tBytes),
      mOuterLargest(tLargest),
      mStartLive(tLive),
      mOuterPeak(tPeak),
      mWasCounting(tCounting) {
  tCounting = true;
  // Maxima can't be subtracted like counts, so they restart here, after the initializers saved the
  // outer values.
  tLargest = 0;
  tPeak = tLive;
}
AllocScope::~AllocScope() {
  tCounting = mWasCounting;
  // Hands the larger maximum back to the enclosing scope: outer 100, inner 40 leaves 100.
  if (mOuterLargest > tLargest) tLargest = mOuterLargest;
  if (mOuterPeak > tPeak) tPeak = mOuterPeak;
}
std::size_t AllocScope::PeakLiveBytes() const {
  // An inner scope may have restarted the peak below this scope's start; that gives 0 instead of
  // wrapping.
  return tPeak > mStartLive ? static_cast<std::size_t>(tPeak - mStartLive) : 0;
}
std::size_t AllocScope::Bytes() const {
  return tBytes - mStartBytes;
}
std::size_t AllocScope::LargestAllocation() const {
  return tLargest;
}
std::size_t AllocScope::Allocations() const {
  return tAllocs - mStartAlloc;
}
std::size_t AllocScope::Deallocations() const {
  return tFrees - mStartFree;
}
}  // namespace OrvelTest

void* operator new(std::size_t n) {
  return CountedAlloc(n, 0);
}
void* operator new[](std::size_t n) {
  return CountedAlloc(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return CountedAlloc(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return CountedAlloc(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(n, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(n, 0);
  } catch (...) {
    return nullptr;
  }
}
// Every delete form can end in free, which takes malloc and aligned_alloc blocks alike.
void operator delete(void* p) noexcept {
  CountedFree(p);
}
void operator delete[](void* p) noexcept {
  CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  CountedFree(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  CountedFree(p);
}
