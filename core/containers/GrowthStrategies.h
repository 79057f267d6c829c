#pragma once
// Capacity rules of the framework vectors: both answer the capacity an array of `count`
// elements should have, given the current capacity; equal to `capacity` means "keep the array".
#include <algorithm>
#include <climits>
#include <cstdint>

namespace Orvel::Core {

// Grows by half (multiples of 4) and shrinks only below two thirds, so repeated appends and
// small shrinks do not reallocate. Used by the string buffer.
class CExpGrowthStrategy {
 public:
  int GetCapacityFor(int count, int capacity, bool allowShrink) const {
    std::int64_t target;
    if (count > capacity) {
      target = RoundUp4(std::max<std::int64_t>(count, (3 * static_cast<std::int64_t>(capacity)) / 2));
    } else if (count >= (2 * capacity) / 3) {
      return capacity;
    } else {
      target = RoundUp4(count);
    }
    target = std::min<std::int64_t>(target, INT_MAX);
    if (target > capacity || (target < capacity && allowShrink)) return static_cast<int>(target);
    return capacity;
  }

 private:
  static std::int64_t RoundUp4(std::int64_t r) { return r >= 1 ? ((r - 1) / 4 + 1) * 4 : 0; }
};

// Grows by at least `step` and keeps the array while the count drops by at most `step`.
class CStepGrowthStrategy {
 public:
  explicit CStepGrowthStrategy(int step = 1) : mStep(step < 1 ? 1 : step) {}

  int GetCapacityFor(int count, int capacity, bool allowShrink) const {
    std::int64_t target;
    if (count > capacity) {
      target = std::max<std::int64_t>(count, static_cast<std::int64_t>(capacity) + mStep);
    } else if (count >= capacity - mStep) {
      return capacity;
    } else {
      target = count;
    }
    target = std::min<std::int64_t>(target, INT_MAX);
    if (target > capacity || (target < capacity && allowShrink)) return static_cast<int>(target);
    return capacity;
  }

  int GetStep() const { return mStep; }

 private:
  int mStep;
};

}  // namespace Orvel::Core
