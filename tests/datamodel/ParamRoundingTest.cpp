/*
 * Checks the arithmetic under parameter values: snapping a value to its type, rounding to
 * significant digits, and mapping between values and positions, where 0 is the minimum and 1 the
 * maximum. The mappers snap by type as well, in both directions, so the quantizing rules tested
 * first also show up in the mapper results. Non-finite and extreme inputs have tests of their own.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "datamodel/objects/CLinearPositionMapper.h"
#include "datamodel/objects/CLogPositionMapper.h"
#include "datamodel/objects/ParamRounding.h"
#include "tests/support/NonFinite.h"

namespace Orvel::DataModel::Objects {
namespace {

// The type is a plain int so that a row can hold a number that is no known type.
struct QuantizeCase {
  int type;
  double value, min, max, expected;
};

// Boolean and trigger values go to the nearer end of the range, so 7 in 0 to 1 gives 1. Integers
// are rounded but not held to the range, and 1e300 must come through unchanged although no int can
// hold it.
TEST(QuantizeParamValue, SnapsByType) {
  const QuantizeCase cases[] = {
      {kParamTypeBoolean, 0.5, 0, 1, 0},  // a tie goes to min
      {kParamTypeBoolean, 0.51, 0, 1, 1},     {kParamTypeBoolean, -3, 0, 1, 0},
      {kParamTypeTrigger, 7, 0, 1, 1},        {kParamTypeInteger, 2.5, 0, 10, 3},    // halves away from zero
      {kParamTypeInteger, -2.5, -10, 10, -3}, {kParamTypeInteger, 12.4, 0, 10, 12},  // not clamped
      {kParamTypeInteger, 0, 0, 10, 0},       {kParamTypeInteger, 1e300, 0, 10, 1e300},
      {kParamTypeReal, 0.123, 0, 1, 0.123},   {42, 0.123, 0, 1, 0.123},  // unknown types behave as real
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuantizeParamValue(c.type, c.value, c.min, c.max), c.expected)
        << "type " << c.type << " value " << c.value;
  }
}

TEST(QuantizeParamValue, NonFiniteValuesGiveDefinedResults) {
  // NaN compares unequal to itself, so it cannot be a row in an EXPECT_EQ table.
  EXPECT_TRUE(std::isnan(QuantizeParamValue(kParamTypeInteger, kNaN, 0, 10)));
  EXPECT_EQ(QuantizeParamValue(kParamTypeInteger, kInf, 0, 10), kInf);
  // For a boolean, NaN lands on the maximum.
  EXPECT_EQ(QuantizeParamValue(kParamTypeBoolean, kNaN, 0, 1), 1);
}

TEST(RoundToSignificantDigits, RoundsAsTheWorkedExamples) {
  struct Case {
    int digits;
    double value, expected;
  };
  // Below 0.1 one zero after the point uses up a digit, so 0.0123 to 2 digits gives 0.01, while
  // 0.456 gives 0.46. Zero or fewer digits round to a whole number, halves away from zero.
  const Case cases[] = {
      {3, 1234.5, 1230}, {2, 0.0123, 0.01}, {0, -2.5, -3},       {3, 999.6, 1000},   {3, 0.0, 0.0},
      {-1, 2.4, 2},      {2, 0.456, 0.46},  {2, 0.00456, 0.005}, {3, 0.0456, 0.046}, {4, -1234.56, -1235},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RoundToSignificantDigits(c.digits, c.value), c.expected) << c.digits << " digits of " << c.value;
  }
  // -0.0 equals 0.0 in a comparison, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(RoundToSignificantDigits(3, -0.0)));
}

TEST(RoundToSignificantDigits, ExtremeInputsStayDefined) {
  EXPECT_TRUE(std::isnan(RoundToSignificantDigits(3, kNaN)));
  EXPECT_EQ(RoundToSignificantDigits(3, kInf), kInf);
  EXPECT_EQ(RoundToSignificantDigits(3, -kInf), -kInf);
  const double tiny = std::numeric_limits<double>::denorm_min();
  EXPECT_TRUE(std::isfinite(RoundToSignificantDigits(3, tiny)));
  // A power of ten for this many digits is beyond the range of a double; the result must still be
  // finite.
  EXPECT_TRUE(std::isfinite(RoundToSignificantDigits(std::numeric_limits<int>::max(), 1e-300)));
}

TEST(LinearPositionMapper, MapsBothWays) {
  const CLinearPositionMapper gain(kParamTypeReal, -40, 40);
  EXPECT_DOUBLE_EQ(gain.ValueToPosition(0), 0.5);
  EXPECT_DOUBLE_EQ(gain.PositionToValue(0.25), -20);
  EXPECT_DOUBLE_EQ(gain.ValueToPosition(80), 1.5);  // not clamped

  const CLinearPositionMapper steps(kParamTypeInteger, 0, 10);
  EXPECT_DOUBLE_EQ(steps.PositionToValue(0.26), 3);
  // 2.6 is snapped to 3 before it is divided by the range of 10.
  EXPECT_DOUBLE_EQ(steps.ValueToPosition(2.6), 0.3);

  const CLinearPositionMapper flat(kParamTypeReal, 5, 5);
  EXPECT_DOUBLE_EQ(flat.ValueToPosition(7), 2);  // zero-width range keeps scale 1
}

TEST(LinearPositionMapper, FollowsRangeChanges) {
  CLinearPositionMapper mapper(kParamTypeReal, 0, 1);
  mapper.SetMax(3);
  mapper.SetMin(1);
  EXPECT_DOUBLE_EQ(mapper.ValueToPosition(2), 0.5);
  mapper.SetType(kParamTypeBoolean);
  // The range is 1 to 3 by now, and 2.1 is nearer to 3, so it sits at position 1.
  EXPECT_DOUBLE_EQ(mapper.ValueToPosition(2.1), 1);
}

TEST(LogPositionMapper, MapsFrequencyAxis) {
  const CLogPositionMapper mapper(kParamTypeReal, 20, 22000);
  EXPECT_DOUBLE_EQ(mapper.ValueToPosition(20), 0);
  EXPECT_DOUBLE_EQ(mapper.ValueToPosition(22000), 1);
  EXPECT_NEAR(mapper.PositionToValue(0.5), 663.32, 0.005);
  EXPECT_NEAR(mapper.ValueToPosition(mapper.PositionToValue(0.3)), 0.3, 1e-12);
}

// No logarithmic scale can start at 0, so only the maximum gets a position of its own and the
// other values tested read 0.
TEST(LogPositionMapper, ZeroMinimumOnlyPlacesMax) {
  const CLogPositionMapper mapper(kParamTypeReal, 0, 10);
  EXPECT_EQ(mapper.ValueToPosition(10), 1);
  EXPECT_EQ(mapper.ValueToPosition(5), 0);
  EXPECT_EQ(mapper.ValueToPosition(0), 0);
}

TEST(PositionMappers, CloneKeepsTheMapping) {
  const CLogPositionMapper log(kParamTypeReal, 20, 22000);
  const CLinearPositionMapper linear(kParamTypeInteger, 0, 10);
  for (const IParamPositionMapper* mapper :
       {static_cast<const IParamPositionMapper*>(&log), static_cast<const IParamPositionMapper*>(&linear)}) {
    IParamPositionMapper* copy = mapper->Clone();
    // Exact equality is meant: the clone must do the same arithmetic on the same settings.
    EXPECT_EQ(copy->PositionToValue(0.37), mapper->PositionToValue(0.37));
    EXPECT_EQ(copy->ValueToPosition(7), mapper->ValueToPosition(7));
    delete copy;
  }
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
