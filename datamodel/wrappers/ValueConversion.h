#pragma once
// The one conversion between a parameter's double and a published property. Values come from skins, links,
// formulas and hosts and may be anything: every result is defined, with no undefined float-to-int cast.
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Orvel::DataModel {

// True only for values ordered away from zero: 0, -0 and NaN give false.
constexpr bool DoubleToBool(double v) {
  return v < 0.0 || v > 0.0;
}

// Truncated toward zero; NaN, infinities and anything outside the int range give INT_MIN.
inline int TruncToInt32(double v) {
  // Both bounds are exact doubles; the comparisons are false for NaN.
  if (!(v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0)) return INT_MIN;
  return static_cast<int>(v);
}

// The nearest float; beyond the float range the infinity of that sign, NaN stays NaN.
inline float DoubleToFloat(double v) {
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  if (v > static_cast<double>(FLT_MAX)) return std::numeric_limits<float>::infinity();
  if (v < -static_cast<double>(FLT_MAX)) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

// Property type T to and from the parameter's double. Enumerations travel as their integer value.
template <class T>
struct TValueConversion {
  static double ToParam(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? 1.0 : 0.0;
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<double>(static_cast<std::underlying_type_t<T>>(value));
    } else {
      static_assert(std::is_arithmetic_v<T>, "a number, bool or enumeration");
      return static_cast<double>(value);
    }
  }
  static T FromParam(double v) {
    if constexpr (std::is_same_v<T, bool>) {
      return DoubleToBool(v);
    } else if constexpr (std::is_same_v<T, int>) {
      return TruncToInt32(v);
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<T>(TruncToInt32(v));
    } else if constexpr (std::is_same_v<T, float>) {
      return DoubleToFloat(v);
    } else {
      static_assert(std::is_same_v<T, double>, "bool, int, an enumeration, float or double");
      return v;
    }
  }
};

// Texts pass through: the pointer stays the owner's.
template <>
struct TValueConversion<const char*> {
  static const char* ToParam(const char* value) { return value; }
};

}  // namespace Orvel::DataModel
