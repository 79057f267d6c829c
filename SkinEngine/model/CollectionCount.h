#pragma once
// The bounds every collection count obeys, whether a skin, a count parameter or a stored state asks for it.
#include <algorithm>

namespace Orvel::AppEngine {

// Most items one collection holds: each item is a model of its own, so a count from outside must stay small.
inline constexpr int kMaxCollectionCount = 4096;

// Raised to min first, then lowered to max, and always within [0, kMaxCollectionCount].
inline int ClampCollectionCount(int count, int min = 0, int max = kMaxCollectionCount) {
  count = std::max(count, min);
  count = std::min(count, max);
  return std::clamp(count, 0, kMaxCollectionCount);
}

}  // namespace Orvel::AppEngine
