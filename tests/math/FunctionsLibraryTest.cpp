/*
 * Calls the math kernels directly and compares their results with fixed numbers. The edge tables
 * send each row's function pointer through one loop that compares bit for bit, so signed zeros,
 * infinities and NaN count as results in their own right, while the formula checks allow an error
 * of 1e-12. The last test turns on floating-point traps while it runs Modulo over awkward pairs,
 * and it must restore the previous trap mask before later tests run.
 */
#include "math/library/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include "tests/support/NonFinite.h"

namespace {

namespace FL = Orvel::Math::FunctionsLibrary;

// Exact comparison that tells +0 from -0 and accepts NaN for NaN.
bool SameDouble(double a, double b) {
  // NaN has many bit patterns, so it must be settled before the bits are compared; two NaNs from
  // different operations could otherwise count as different.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

struct UnaryCase {
  const char* name;
  // A plain function pointer is enough because the kernels keep no state, and it lets one loop run
  // every row.
  double (*kernel)(double);
  double x;
  double expected;
};

TEST(FunctionsLibrary, UnaryKernelEdgeTable) {
  // Round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3, and a zero result is
  // always expected as +0, even for -0.4. SquareRoot gives +0 for negative numbers, both zeros and
  // NaN, whereas Log lets -inf and NaN through. Ceil(-0.5) keeps the minus sign on its zero.
  const UnaryCase cases[] = {
      {"Negate(0)", FL::Negate, 0.0, -0.0},
      {"Negate(-0)", FL::Negate, -0.0, 0.0},
      {"Not(0)", FL::Not, 0.0, 1.0},
      {"Not(-0)", FL::Not, -0.0, 1.0},
      {"Not(0.001)", FL::Not, 0.001, 0.0},
      {"Not(NaN)", FL::Not, kNaN, 0.0},
      {"Round(0.5)", FL::Round, 0.5, 1.0},
      {"Round(-0.5)", FL::Round, -0.5, -1.0},
      {"Round(2.5)", FL::Round, 2.5, 3.0},
      {"Round(-2.5)", FL::Round, -2.5, -3.0},
      {"Round(1.4999)", FL::Round, 1.4999, 1.0},
      {"Round(-0.4)", FL::Round, -0.4, 0.0},
      {"Round(0)", FL::Round, 0.0, 0.0},
      {"Round(-0)", FL::Round, -0.0, 0.0},
      {"Round(3e9 + 0.5)", FL::Round, 3e9 + 0.5, 3e9 + 1.0},
      {"Round(-3e9 - 0.5)", FL::Round, -3e9 - 0.5, -3e9 - 1.0},
      {"Round(inf)", FL::Round, kInf, kInf},
      {"Round(NaN)", FL::Round, kNaN, kNaN},
      {"Abs(-0)", FL::Abs, -0.0, 0.0},
      {"Abs(-3)", FL::Abs, -3.0, 3.0},
      {"Square(-3)", FL::Square, -3.0, 9.0},
      {"SquareRoot(-4)", FL::SquareRoot, -4.0, 0.0},
      {"SquareRoot(0)", FL::SquareRoot, 0.0, 0.0},
      {"SquareRoot(-0)", FL::SquareRoot, -0.0, 0.0},
      {"SquareRoot(4)", FL::SquareRoot, 4.0, 2.0},
      {"SquareRoot(NaN)", FL::SquareRoot, kNaN, 0.0},
      {"Log(0)", FL::Log, 0.0, -kInf},
      {"Log(-1)", FL::Log, -1.0, kNaN},
      {"TodB(0)", FL::TodB, 0.0, -kInf},
      {"FromdB(0)", FL::FromdB, 0.0, 1.0},
      {"FromdB(20)", FL::FromdB, 20.0, 10.0},
      {"Floor(-0.5)", FL::Floor, -0.5, -1.0},
      {"Ceil(-0.5)", FL::Ceil, -0.5, -0.0},
      {"NormLog(0)", FL::NormLog, 0.0, 0.0},
      {"NormLog1(0)", FL::NormLog1, 0.0, 0.0},
      {"NormLog2(0)", FL::NormLog2, 0.0, 0.0},
      {"NormLog3(0)", FL::NormLog3, 0.0, 0.0},
      {"NormExp(0)", FL::NormExp, 0.0, 0.0},
      {"NormExp1(0)", FL::NormExp1, 0.0, 0.0},
      {"NormExp2(0)", FL::NormExp2, 0.0, 0.0},
      {"NormExp3(0)", FL::NormExp3, 0.0, 0.0},
  };
  for (const UnaryCase& c : cases) {
    EXPECT_TRUE(SameDouble(c.kernel(c.x), c.expected)) << c.name << " gave " << c.kernel(c.x);
  }
}

TEST(FunctionsLibrary, UnaryKernelsMatchTheirFormulas) {
  struct Approx {
    const char* name;
    double (*kernel)(double);
    double x;
    double expected;
  };
  // Each normalized curve must end at 1 for x = 1. The inner points fix its shape: 0.7472 equals
  // ln(1 + 10 * 0.5) / ln 11 and 0.8998 equals ln(1 + 1000 * 0.5) / ln 1001. For decibels, 10^(-6
  // / 20) is about 0.5012.
  const Approx cases[] = {
      {"NormLog(1)", FL::NormLog, 1.0, 1.0},
      {"NormLog1(1)", FL::NormLog1, 1.0, 1.0},
      {"NormLog2(1)", FL::NormLog2, 1.0, 1.0},
      {"NormLog3(1)", FL::NormLog3, 1.0, 1.0},
      {"NormExp(1)", FL::NormExp, 1.0, 1.0},
      {"NormExp1(1)", FL::NormExp1, 1.0, 1.0},
      {"NormExp2(1)", FL::NormExp2, 1.0, 1.0},
      {"NormExp3(1)", FL::NormExp3, 1.0, 1.0},
      {"NormLog1(0.5)", FL::NormLog1, 0.5, 0.7472217363092141},
      {"NormLog3(0.5)", FL::NormLog3, 0.5, 0.8998157120437035},
      {"FromdB(-6)", FL::FromdB, -6.0, 0.5011872336272722},
      {"TodB(0.5)", FL::TodB, 0.5, -6.020599913279624},
  };
  for (const Approx& c : cases) EXPECT_NEAR(c.kernel(c.x), c.expected, 1e-12) << c.name;
  // Each exponential form must undo the logarithmic form with the same suffix. The arguments lie
  // strictly between 0 and 1 because all the forms agree at those two ends, where a mismatched
  // pair would go unnoticed.
  EXPECT_NEAR(FL::NormExp1(FL::NormLog1(0.5)), 0.5, 1e-12);
  EXPECT_NEAR(FL::NormExp2(FL::NormLog2(0.25)), 0.25, 1e-12);
  EXPECT_NEAR(FL::NormExp3(FL::NormLog3(0.75)), 0.75, 1e-12);
  EXPECT_NEAR(FL::NormExp(FL::NormLog(0.3)), 0.3, 1e-12);
}

TEST(FunctionsLibrary, LogarithmConstantsAreTheDoubleLogarithms) {
  // Exact equality is intended: a constant that is off in its last bit would keep ln 11 / ln 11
  // from being exactly 1 at the end of a curve.
  EXPECT_EQ(FL::Detail::kLn2, std::log(2.0));
  EXPECT_EQ(FL::Detail::kLn11, std::log(11.0));
  EXPECT_EQ(FL::Detail::kLn101, std::log(101.0));
  EXPECT_EQ(FL::Detail::kLn1001, std::log(1001.0));
}

struct BinaryCase {
  const char* name;
  double (*kernel)(double, double);
  double x, y;
  double expected;
};

TEST(FunctionsLibrary, BinaryKernelEdgeTable) {
  // Modulo drops the fractions first: 7.9 and 3.2 become 7 % 3 = 1, and -7.5 and 2 become -7 % 2 =
  // -1. A divisor of 0.5 becomes 0 and gives 0, as do NaN and values too large for an int. Min and
  // Max return the first argument on a tie, which only the sign of zero reveals.
  const BinaryCase cases[] = {
      {"Division(1,0)", FL::Division, 1.0, 0.0, kInf},
      {"Division(-1,0)", FL::Division, -1.0, 0.0, -kInf},
      {"Division(0,0)", FL::Division, 0.0, 0.0, kNaN},
      {"Modulo(7.9,3.2)", FL::Modulo, 7.9, 3.2, 1.0},
      {"Modulo(-7.5,2)", FL::Modulo, -7.5, 2.0, -1.0},
      {"Modulo(7,-3)", FL::Modulo, 7.0, -3.0, 1.0},
      {"Modulo(5,1)", FL::Modulo, 5.0, 1.0, 0.0},
      {"Modulo(5,-1)", FL::Modulo, 5.0, -1.0, 0.0},
      {"Modulo(5,0)", FL::Modulo, 5.0, 0.0, 0.0},
      {"Modulo(5,0.5)", FL::Modulo, 5.0, 0.5, 0.0},
      {"Modulo(1e10,-1)", FL::Modulo, 1e10, -1.0, 0.0},
      {"Modulo(INT_MIN,-1)", FL::Modulo, -2147483648.0, -1.0, 0.0},
      {"Modulo(NaN,3)", FL::Modulo, kNaN, 3.0, 0.0},
      {"Modulo(7,NaN)", FL::Modulo, 7.0, kNaN, 0.0},
      {"Modulo(1e10,1e10)", FL::Modulo, 1e10, 1e10, 0.0},
      {"Module(3,4)", FL::Module, 3.0, 4.0, 5.0},
      {"Min(2,2)", FL::Min, 2.0, 2.0, 2.0},
      {"Max(2,2)", FL::Max, 2.0, 2.0, 2.0},
      {"Min(+0,-0)", FL::Min, 0.0, -0.0, 0.0},
      {"Min(-0,+0)", FL::Min, -0.0, 0.0, -0.0},
      {"Max(-0,+0)", FL::Max, -0.0, 0.0, -0.0},
      {"Max(+0,-0)", FL::Max, 0.0, -0.0, 0.0},
      {"Min(3,1)", FL::Min, 3.0, 1.0, 1.0},
      {"Max(1,3)", FL::Max, 1.0, 3.0, 3.0},
      {"Average(1,2)", FL::Average, 1.0, 2.0, 1.5},
      {"Distance(2,5)", FL::Distance, 2.0, 5.0, 3.0},
      {"Equality(-0,0)", FL::Equality, -0.0, 0.0, 1.0},
      {"Equality(NaN,NaN)", FL::Equality, kNaN, kNaN, 0.0},
      {"NotEqual(NaN,NaN)", FL::NotEqual, kNaN, kNaN, 1.0},
      {"LowerThan(1,2)", FL::LowerThan, 1.0, 2.0, 1.0},
      {"LowerThanEqual(2,2)", FL::LowerThanEqual, 2.0, 2.0, 1.0},
      {"GreaterThan(2,2)", FL::GreaterThan, 2.0, 2.0, 0.0},
      {"GreaterThanEqual(2,2)", FL::GreaterThanEqual, 2.0, 2.0, 1.0},
      {"And(2,-3)", FL::And, 2.0, -3.0, 1.0},
      {"And(0,5)", FL::And, 0.0, 5.0, 0.0},
      {"And(-0,5)", FL::And, -0.0, 5.0, 0.0},
      {"Or(0,0)", FL::Or, 0.0, 0.0, 0.0},
      {"Or(0,-1)", FL::Or, 0.0, -1.0, 1.0},
      {"X(3,4)", FL::X, 3.0, 4.0, 3.0},
      {"Y(3,4)", FL::Y, 3.0, 4.0, 4.0},
      {"Power(2,10)", FL::Power, 2.0, 10.0, 1024.0},
      {"Difference(1,3)", FL::Difference, 1.0, 3.0, -2.0},
  };
  for (const BinaryCase& c : cases) {
    EXPECT_TRUE(SameDouble(c.kernel(c.x, c.y), c.expected)) << c.name << " gave " << c.kernel(c.x, c.y);
  }
}

TEST(FunctionsLibrary, NormalizeAndDenormalize) {
  EXPECT_EQ(FL::Normalize(3.0, 2.0, 4.0), 0.5);
  // With equal bounds there is no range to divide by, and the result is just the distance from the
  // lower bound: 5 - 2 = 3.
  EXPECT_EQ(FL::Normalize(5.0, 2.0, 2.0), 3.0);
  EXPECT_EQ(FL::Denormalize(0.5, 2.0, 4.0), 3.0);
  EXPECT_EQ(FL::Denormalize(FL::Normalize(-7.0, -10.0, 20.0), -10.0, 20.0), -7.0);
}

// With invalid-operation and division traps enabled, a Modulo that converted out of range or divided
// by zero would kill the process here.
TEST(FunctionsLibrary, ModuloNeverRaisesAFloatingPointSignal) {
  // The sixteen values are tried in all 256 pairs. They include both sides of the int limits,
  // fractions that become 0 as divisors, and the non-finite numbers.
  const double values[] = {0.0,          -0.0,          0.5,           1.0,  -1.0,  2.0,  1e10, -1e10,
                           2147483648.0, -2147483648.0, -2147483649.0, kInf, -kInf, kNaN, 7.9,  -7.5};
  // Flags left over from earlier work are cleared before the traps are enabled, since they could
  // otherwise set off a trap or spoil the flag check at the end.
  std::feclearexcept(FE_ALL_EXCEPT);
  const int previous = feenableexcept(FE_INVALID | FE_DIVBYZERO);
  // Adding up the results keeps the calls from being optimized away and shows at the end that no
  // pair produced NaN or infinity.
  double sink = 0.0;
  for (double x : values)
    for (double y : values) sink += FL::Modulo(x, y);
  // feenableexcept only adds traps, so all of them are switched off first and then the earlier set
  // is enabled again.
  fedisableexcept(FE_ALL_EXCEPT);
  feenableexcept(previous);
  EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO));
  EXPECT_TRUE(std::isfinite(sink));
}

}  // namespace
