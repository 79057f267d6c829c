#pragma once
// Checks shared by the readers of the swept functions.
#include <algorithm>

namespace Orvel::Math::Detail {

// Samples and times match the mask, and the ring is a power of two of at least 2 slots. An object
// that was never given a ring (no slots at all, mask 0) is valid too: it saves and restores as it is.
inline bool IsValidRingLayout(int samplesCount, int timesCount, int mask) {
  if (samplesCount == 0 && timesCount == 0 && mask == 0) return true;
  const int length = mask + 1;
  return samplesCount == timesCount && samplesCount == length && length >= 2 && (length & (length - 1)) == 0;
}

// Stored positions are brought inside the ring: evaluation and appends index with them.
inline void FitRingPositions(int length, int& currentIndex, int& pointsCount) {
  if (length < 2) {
    currentIndex = -1;
    pointsCount = 0;
    return;
  }
  currentIndex = std::clamp(currentIndex, -1, length - 1);
  pointsCount = currentIndex < 0 ? 0 : std::clamp(pointsCount, 0, length);
}

}  // namespace Orvel::Math::Detail
