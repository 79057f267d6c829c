#pragma once
// Index arithmetic shared by the swept functions: the ring length rule, and the search for the two
// samples around a time offset. Both work on the times of the ring only, so the value ring may hold
// numbers or curves.

namespace Orvel::Math::SweptRing {

// Ring length for a requested number of points: n itself when it is a power of two of at least 2,
// 1 for 0, otherwise the next power of two above n. Requests above 2^30 are capped there.
inline int RingLength(unsigned n) {
  if (n == 0) return 1;
  if (n > (1u << 30)) return 1 << 30;
  unsigned length = 2;
  while (length < n) length <<= 1;
  return static_cast<int>(length);
}

enum class Hit { Default, Newest, Between };

struct Location {
  Hit hit = Hit::Default;
  int slot = 0;         // older sample of the pair (masked) when hit is Between
  int next = 0;         // newer sample of the pair (masked)
  double fraction = 0;  // weight of the newer sample
};

// Finds where the time offset x (seconds before the newest sample, x <= 0) falls. The start index is
// predicted from the average sample rate, so a steady writer needs one or two steps. The ring fields
// must already be consistent (-1 <= currentIndex <= mask, 0 <= pointsCount <= mask + 1).
inline Location Locate(const double* times, int mask, int currentIndex, int pointsCount, double pointsPerSecond,
                       double x) {
  Location where;
  if (pointsCount <= 0 || currentIndex < 0) return where;
  if (x >= 0.0) {
    where.hit = Hit::Newest;
    where.slot = currentIndex;
    return where;
  }
  if (pointsCount == 1) return where;

  const int c = currentIndex;
  const int lo = c - pointsCount + 1;
  const double target = x + times[c & mask];

  // The rate comes from stored data: keep the prediction inside the valid stretch before converting it,
  // so that an infinite, NaN or negative rate cannot overflow the index.
  double step = x * pointsPerSecond + 0.5;
  if (!(step > -static_cast<double>(pointsCount))) step = -static_cast<double>(pointsCount);
  if (step > 0.0) step = 0.0;
  int i = c + static_cast<int>(step);
  if (i < lo) i = lo;

  while (i < c - 1 && target > times[i & mask]) ++i;
  while (i >= lo && !(target >= times[i & mask])) --i;
  if (i < lo) return where;
  if (i >= c) {
    // The offset is too small to move the target off the newest time.
    where.hit = Hit::Newest;
    where.slot = c & mask;
    return where;
  }
  const double t0 = times[i & mask];
  const double t1 = times[(i + 1) & mask];
  where.hit = Hit::Between;
  where.slot = i & mask;
  where.next = (i + 1) & mask;
  where.fraction = (target - t0) / (t1 - t0);
  return where;
}

}  // namespace Orvel::Math::SweptRing
