#include "datamodel/objects/ParamRounding.h"

#include <cmath>

namespace Orvel::DataModel::Objects {

double QuantizeParamValue(int type, double value, double min, double max) {
  switch (type) {
    case kParamTypeBoolean:
    case kParamTypeTrigger:
      return (value - min <= (max - min) * 0.5) ? min : max;
    case kParamTypeInteger:
      if (value > 0) return std::floor(value + 0.5);
      if (value < 0) return -std::floor(-value + 0.5);
      return value;
    default:
      return value;
  }
}

double RoundToSignificantDigits(int digits, double value) {
  if (value == 0) return 0.0;
  // NaN and infinities have no digits to round; the log10 below would not give a usable exponent.
  if (!std::isfinite(value)) return value;
  if (value < 0) return -RoundToSignificantDigits(digits, -value);
  if (digits <= 0) return std::floor(value + 0.5);
  const int e = static_cast<int>(std::log10(value) + 1.0);
  const double p = std::pow(10.0, static_cast<double>(digits) - e);
  const double scaled = value * p;
  // Subnormal inputs or very large digit counts push the scale out of range: keep the value rather than
  // turning it into 0, infinity or NaN.
  if (p == 0 || !std::isfinite(p) || !std::isfinite(scaled)) return value;
  return std::floor(scaled + 0.5) / p;
}

}  // namespace Orvel::DataModel::Objects
