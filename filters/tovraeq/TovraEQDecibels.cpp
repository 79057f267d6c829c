#include "filters/tovraeq/TovraEQDecibels.h"

#include <array>
#include <cmath>

namespace PluginsFilters {

namespace {

constexpr int kPoints = 1024;
constexpr double kLow = -60.0;
constexpr double kHigh = 60.0;

struct CDecibelTable {
  // One guard point past the top so that interpolation at +60 dB reads inside the table.
  std::array<double, kPoints + 1> values;
  CDecibelTable() {
    for (int i = 0; i < kPoints; ++i) {
      const double x = (1.0 / (kPoints - 1)) * (kHigh - kLow) * i + kLow;
      values[i] = std::pow(10.0, 0.05 * x);
    }
    values[kPoints] = std::pow(10.0, 0.05 * kHigh);
  }
};

const CDecibelTable& Table() {
  static const CDecibelTable table;  // built once, thread-safe
  return table;
}

}  // namespace

float TovraEQDecibelsToLinear(double decibels) {
  const CDecibelTable& table = Table();
  double x = decibels;
  if (!(x >= kLow)) x = kLow;  // also catches NaN
  if (x > kHigh) x = kHigh;
  const double u = (x - kLow) * ((kPoints - 1) / (kHigh - kLow));
  const int i = static_cast<int>(u);
  const double a = table.values[i];
  const double b = table.values[i + 1];
  return static_cast<float>(a + (b - a) * (u - i));
}

}  // namespace PluginsFilters
