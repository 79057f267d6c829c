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

// Doubles (at least 4) and shrinks, when allowed, only below a quarter, so n appends copy fewer than 2n
// elements in all. For lists that grow one entry at a time to any length.
class CDoublingGrowthStrategy {
 public:
  int GetCapacityFor(int count, int capacity, bool allowShrink) const {
    if (count > capacity) {
      const std::int64_t target = std::max<std::int64_t>({count, 2 * static_cast<std::int64_t>(capacity), 4});
      return static_cast<int>(std::min<std::int64_t>(target, INT_MAX));
    }
    if (allowShrink && count < capacity / 4) return count;
    return capacity;
  }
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
