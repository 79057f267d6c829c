#pragma once
// Scalar kernels of the math layer. They are inline so that the function objects built over them
// (TFunction, TBinaryFunction) and the audio-thread callers compile them in place.
#include <cmath>
#include <cstdint>

namespace Orvel::Math::FunctionsLibrary {

namespace Detail {
// Natural logarithms of 2, 11, 101 and 1001 (correctly rounded doubles).
inline constexpr double kLn2 = 0.6931471805599453;
inline constexpr double kLn11 = 2.3978952727983707;
inline constexpr double kLn101 = 4.61512051684126;
inline constexpr double kLn1001 = 6.90875477931522;

// Truncation toward zero into a 32-bit integer that saturates instead of invoking undefined behaviour;
// NaN gives 0. The comparisons run only on non-NaN values, so no invalid-operation flag is raised.
// Clamped before it is converted, so that no conversion ever sees a value out of range, even one the compiler
// evaluates ahead of the tests: a host running with floating-point traps enabled must not be stopped here.
inline std::int32_t TruncateToInt32(double x) {
  double v = x == x ? x : 0.0;
  v = v < -2147483648.0 ? -2147483648.0 : v;
  v = v > 2147483647.0 ? 2147483647.0 : v;
  return static_cast<std::int32_t>(v);
}
}  // namespace Detail

// One argument.
inline double Identity(double x) {
  return x;
}
inline double Negate(double x) {
  return -x;
}
inline double Not(double x) {
  return x == 0.0 ? 1.0 : 0.0;
}
// Halves go away from zero. Outside the 32-bit range (and for NaN) the integer pass cannot hold the
// value, so the same rounding is done in floating point instead.
inline double Round(double x) {
  if (x > 0.0) {
    const double shifted = x + 0.5;
    return shifted < 2147483648.0 ? static_cast<double>(static_cast<std::int32_t>(shifted)) : std::trunc(shifted);
  }
  const double shifted = x - 0.5;
  return shifted > -2147483649.0 ? static_cast<double>(static_cast<std::int32_t>(shifted)) : std::trunc(shifted);
}
inline double Abs(double x) {
  return std::fabs(x);
}
inline double Square(double x) {
  return x * x;
}
inline double SquareRoot(double x) {
  return x > 0.0 ? std::sqrt(x) : 0.0;
}
inline double Exp(double x) {
  return std::exp(x);
}
inline double Log(double x) {
  return std::log(x);
}
inline double NormLog(double x) {
  return std::log(x + 1.0) / Detail::kLn2;
}
inline double NormLog1(double x) {
  return std::log(10.0 * x + 1.0) / Detail::kLn11;
}
inline double NormLog2(double x) {
  return std::log(100.0 * x + 1.0) / Detail::kLn101;
}
inline double NormLog3(double x) {
  return std::log(1000.0 * x + 1.0) / Detail::kLn1001;
}
inline double NormExp(double x) {
  return std::exp(x * Detail::kLn2) - 1.0;
}
inline double NormExp1(double x) {
  return (std::exp(x * Detail::kLn11) - 1.0) * 0.1;
}
inline double NormExp2(double x) {
  return (std::exp(x * Detail::kLn101) - 1.0) * 0.01;
}
inline double NormExp3(double x) {
  return (std::exp(x * Detail::kLn1001) - 1.0) * 0.001;
}
inline double TodB(double x) {
  return 20.0 * std::log10(x);
}
inline double FromdB(double x) {
  return std::pow(10.0, 0.05 * x);
}
inline double Cos(double x) {
  return std::cos(x);
}
inline double Sin(double x) {
  return std::sin(x);
}
inline double Tan(double x) {
  return std::tan(x);
}
inline double Cosh(double x) {
  return std::cosh(x);
}
inline double Sinh(double x) {
  return std::sinh(x);
}
inline double Tanh(double x) {
  return std::tanh(x);
}
inline double Floor(double x) {
  return std::floor(x);
}
inline double Ceil(double x) {
  return std::ceil(x);
}

// Two arguments.
inline double Sum(double x, double y) {
  return x + y;
}
inline double Difference(double x, double y) {
  return x - y;
}
inline double Product(double x, double y) {
  return x * y;
}
inline double Division(double x, double y) {
  return x / y;
}
inline double Power(double x, double y) {
  return std::pow(x, y);
}
// Integer remainder with the sign of the dividend. A divisor of 0 gives 0, and a divisor of +-1 is
// answered without dividing, so INT32_MIN % -1 can never trap.
inline double Modulo(double x, double y) {
  const std::int32_t i = Detail::TruncateToInt32(x);
  const std::int32_t j = Detail::TruncateToInt32(y);
  if (j == 0 || j == 1 || j == -1) return 0.0;
  return static_cast<double>(i % j);
}
inline double Module(double x, double y) {
  return std::sqrt(x * x + y * y);
}
inline double Min(double x, double y) {
  return y < x ? y : x;
}
inline double Max(double x, double y) {
  return x < y ? y : x;
}
inline double Average(double x, double y) {
  return (x + y) * 0.5;
}
inline double Distance(double x, double y) {
  return std::fabs(x - y);
}
inline double Equality(double x, double y) {
  return x == y ? 1.0 : 0.0;
}
inline double NotEqual(double x, double y) {
  return x != y ? 1.0 : 0.0;
}
inline double LowerThan(double x, double y) {
  return x < y ? 1.0 : 0.0;
}
inline double LowerThanEqual(double x, double y) {
  return x <= y ? 1.0 : 0.0;
}
inline double GreaterThan(double x, double y) {
  return x > y ? 1.0 : 0.0;
}
inline double GreaterThanEqual(double x, double y) {
  return x >= y ? 1.0 : 0.0;
}
inline double And(double x, double y) {
  return (x != 0.0 && y != 0.0) ? 1.0 : 0.0;
}
inline double Or(double x, double y) {
  return (x != 0.0 || y != 0.0) ? 1.0 : 0.0;
}
inline double X(double x, double) {
  return x;
}
inline double Y(double, double y) {
  return y;
}

// Three arguments (no object form).
inline double Normalize(double x, double min, double max) {
  return max == min ? x - min : (x - min) / (max - min);
}
inline double Denormalize(double x, double min, double max) {
  return (max - min) * x + min;
}

}  // namespace Orvel::Math::FunctionsLibrary
