#pragma once
// The memory all offscreen bitmaps of buffered widgets may take together in this library (256 MiB
// by default). Each bitmap reserves its bytes before it is made; past the budget the widget draws
// unbuffered, straight onto its window, so many or huge buffered widgets cannot exhaust memory.
#include <atomic>
#include <cstddef>

namespace Orvel::Graphics {

class COffscreenBudget {
 public:
  static constexpr std::size_t kDefaultLimit = std::size_t{256} << 20;

  // The library's one budget; any thread.
  static COffscreenBudget& Get();

  // Takes bytes from the budget; false (and nothing taken) when they do not fit.
  bool TryReserve(std::size_t bytes);
  void Release(std::size_t bytes);
  std::size_t GetUsed() const { return mUsed.load(std::memory_order_relaxed); }
  std::size_t GetLimit() const { return mLimit.load(std::memory_order_relaxed); }
  // For tests; bitmaps already made keep their reservations.
  void SetLimit(std::size_t bytes) { mLimit.store(bytes, std::memory_order_relaxed); }

 private:
  std::atomic<std::size_t> mUsed{0};
  std::atomic<std::size_t> mLimit{kDefaultLimit};
};

// Bytes held from the budget for the lifetime of one bitmap; given back when reset or destroyed.
class COffscreenReservation {
 public:
  COffscreenReservation() = default;
  COffscreenReservation(const COffscreenReservation&) = delete;
  COffscreenReservation& operator=(const COffscreenReservation&) = delete;
  ~COffscreenReservation() { Reset(); }

  // Gives back what was held, then takes bytes; false (holding nothing) when they do not fit.
  bool Reserve(std::size_t bytes);
  void Reset();
  std::size_t GetBytes() const { return mBytes; }

 private:
  std::size_t mBytes = 0;
};

}  // namespace Orvel::Graphics
