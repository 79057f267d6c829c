#pragma once
// Bounds on what skins may ask of timer-driven objects. Periods and durations come from untrusted model files.

namespace Orvel::DataModel {

// A period of 0 or less would make a timer provider spin; the shortest period served is 1 ms.
inline int ClampRefreshTime(int milliseconds) {
  return milliseconds < 1 ? 1 : milliseconds;
}

// A history's ring never grows past these many points (parameter values) or stored curves.
constexpr unsigned kMaxHistoryValues = 1u << 20;
constexpr unsigned kMaxHistoryCurves = 4096;

// The number of points of a history: duration ÷ period, at most the cap, 0 for nothing sensible.
inline unsigned HistoryPointsCount(double durationMilliseconds, double refreshMilliseconds, unsigned cap) {
  if (!(refreshMilliseconds >= 1)) refreshMilliseconds = 1;
  const double count = durationMilliseconds / refreshMilliseconds;
  if (!(count >= 0)) return 0;
  if (count >= static_cast<double>(cap)) return cap;
  return static_cast<unsigned>(count);
}

}  // namespace Orvel::DataModel
