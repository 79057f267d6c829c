#pragma once
// What one draw of a graph viewer may cost, whatever sizes, rates and positions counts a skin gives, and the one
// way a position becomes a pixel: in double, held to ±1e6 pixels first, so that a log axis reaching 0 or a value
// of ±1e300 still converts. A NaN position has no pixel; callers skip it.
#include <cmath>

namespace Orvel::DataModel::GUIWidgets {

struct GraphLimits {
  // Curve samples (points or bars) per draw, and grid lines per axis per draw (subdivisions included).
  static constexpr int kMaxSamples = 65536;
  static constexpr int kMaxLinesPerAxis = 65536;
  // Ruler labels per draw: each costs a value conversion, a formatting and a text measurement.
  static constexpr int kMaxLabels = 4096;
  // Samples of a colour scale per draw and the length of its strip bitmap: the longest side a bitmap may have.
  static constexpr int kMaxScaleSamples = 32767;
  static constexpr double kMaxPixel = 1e6;

  // v held to ±kMaxPixel; NaN stays NaN.
  static double Clamp(double v) {
    if (v > kMaxPixel) return kMaxPixel;
    if (v < -kMaxPixel) return -kMaxPixel;
    return v;
  }
  // int(v + 0.5) after clamping (truncation toward zero, as the drawers round); v must not be NaN.
  static int Round(double v) { return static_cast<int>(Clamp(v) + 0.5); }
  // int(v) after clamping; v must not be NaN.
  static int Truncate(double v) { return static_cast<int>(Clamp(v)); }
  // A count given as a double (steps, pixels × rate) as an int no larger than max; NaN and values below 0 give 0.
  static int Count(double v, int max) {
    if (!(v > 0)) return 0;
    return v >= max ? max : static_cast<int>(v);
  }
};

}  // namespace Orvel::DataModel::GUIWidgets
