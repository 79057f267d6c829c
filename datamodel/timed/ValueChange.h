#pragma once

namespace Orvel::DataModel {

// A change as the timed objects count it: two values of which one is not a number count as equal, so a NaN
// never notifies on every tick.
inline bool ValuesDiffer(double a, double b) {
  return a < b || a > b;
}

}  // namespace Orvel::DataModel
