// Lookup tables: the three interpolation rules with their guards and clamping, construction from a
// generator, saving and reading, the circular forms, and bounded reading of bad stored data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "math/library/FunctionsLibrary.h"
#include "math/lut/LUTFunctions.h"
#include "tests/math/MathTestSupport.h"
#include "tests/support/NonFinite.h"

namespace {

using namespace Orvel::Math;
using MathTest::ReadFrom;
using Writer = Orvel::Serialization::IWriteDataStream;

// The count is set before any value, because SetValue needs the slot to exist. Values and bounds
// are given as double and converted to the table's own type, so one helper serves the float and
// double tables alike.
template <class Table>
Table MakeTable(std::vector<double> values, double min, double max) {
  using T = typename Table::ValueType;
  Table table;
  table.SetCount(static_cast<int>(values.size()));
  table.SetMin(static_cast<T>(min));
  table.SetMax(static_cast<T>(max));
  for (int i = 0; i < static_cast<int>(values.size()); ++i) table.SetValue(i, static_cast<T>(values[i]));
  return table;
}

// The fixture is empty; it exists only so that each typed test below is compiled and run once for
// each of the six table types.
template <class Table>
class LookupTableTyped : public ::testing::Test {};
using AllTables = ::testing::Types<CFloatNearestTable, CFloatLinearTable, CFloatSplineTable, CDoubleNearestTable,
                                   CDoubleLinearTable, CDoubleSplineTable>;
TYPED_TEST_SUITE(LookupTableTyped, AllTables);

TYPED_TEST(LookupTableTyped, ClampsTheArgumentAndHitsEveryStoredValue) {
  using T = typename TypeParam::ValueType;
  // Four values over 10 to 13 lie exactly 1 apart, so the arguments 10, 11, 12 and 13 fall on
  // stored positions and exact equality holds for every interpolation rule.
  const TypeParam table = MakeTable<TypeParam>({4.0, -2.0, 7.0, 1.0}, 10.0, 13.0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table.GetValue(static_cast<T>(10 + i)), table.GetValues()[i]) << i;
  EXPECT_EQ(table.GetValue(T(-1e30)), T(4));
  EXPECT_EQ(table.GetValue(T(1e30)), T(1));
  // NaN fails every comparison and so needs a defined result of its own: it is treated like an
  // argument below the range and gives the first value.
  EXPECT_EQ(table.GetValue(static_cast<T>(kNaN)), T(4));
  EXPECT_EQ(table.GetValue(-std::numeric_limits<T>::infinity()), T(4));
}

TYPED_TEST(LookupTableTyped, ASingleValueOrEqualBoundsGiveTheFirstValue) {
  using T = typename TypeParam::ValueType;
  const TypeParam single = MakeTable<TypeParam>({3.5}, 0.0, 1.0);
  // The bounds are valid at first and become equal only with the later SetMax. From then on each
  // argument, even 100 or NaN, must give the first value 2.
  TypeParam equalBounds = MakeTable<TypeParam>({2.0, 9.0, 5.0}, 0.0, 4.0);
  equalBounds.SetMax(T(0));  // the scale keeps its last value
  for (double x : {-5.0, 0.0, 0.25, 1.0, 3.0, 100.0, kNaN}) {
    EXPECT_EQ(single.GetValue(static_cast<T>(x)), T(3.5)) << x;
    EXPECT_EQ(equalBounds.GetValue(static_cast<T>(x)), T(2)) << x;
  }
  // With a single value the generator is evaluated at the lower bound: 2 * 3 + 1 = 7, whatever the
  // argument is later.
  const TypeParam generated(
      1, [](T x) { return x * T(2) + T(1); }, T(3), T(8));
  EXPECT_EQ(generated.GetValue(T(5)), T(7));
  const TypeParam empty;
  EXPECT_EQ(empty.GetValue(T(1)), T(0));
}

TYPED_TEST(LookupTableTyped, GuardsFollowTheEndValues) {
  using T = typename TypeParam::ValueType;
  constexpr int guards = TypeParam::kGuardCount;
  for (int n : {1, 2, 5}) {
    TypeParam table = MakeTable<TypeParam>(std::vector<double>(n, 0.0), 0.0, 1.0);
    table.SetValue(0, T(3));
    table.SetValue(n - 1, T(8));
    const T* s = table.GetStorage();
    // For n = 1 both writes above hit the same slot, so the first value is then 8 and not 3.
    // Reading it back keeps the checks below right for every n.
    const T first = table.GetValues()[0];
    const T last = table.GetValues()[n - 1];
    EXPECT_EQ(last, T(8));
    if (guards == 1) {
      EXPECT_EQ(s[n], last);
    }
    // With three guards the storage is one copy of the first value, the n values, then two copies
    // of the last. The values therefore start at s[1], not at s[0] as in the one-guard layout.
    // SetValue on an end value must refresh its guards as well.
    if (guards == 3) {
      EXPECT_EQ(s[0], first);
      EXPECT_EQ(s[n + 1], last);
      EXPECT_EQ(s[n + 2], last);
    }
    EXPECT_EQ(table.GetValue(T(1)), last) << n;
  }
}

// Arguments handed over at once (a curve drawn across a graph: rising, several per segment, then back and out of
// range) give what each gives alone, to the bit, in the table and in every function form over one.
bool SameBits(double a, double b) {
  // Comparing bytes tells +0 from -0 and lets a NaN equal itself, which == does not do.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The tables below put ten values on 0 to 1, so a segment is 1/9 wide: 0, 0.01 and 0.02 share the
// first segment, and 0.25, 0.26 and 0.27 share the third. The later part jumps backwards and out
// of range, so a segment remembered from the previous argument must not be reused blindly.
const std::vector<double> kRun = {-1.0, 0.0, 0.01, 0.02, 0.25,  0.26,  0.27, 0.5,  0.99,  1.0, 0.3, 0.1,
                                  0.1,  2.0, kNaN, kInf, -kInf, 0.125, 0.6,  0.61, 0.605, 0.7, 0.8};

TYPED_TEST(LookupTableTyped, ArgumentsTakenAtOnceGiveEachArgumentsValue) {
  using T = typename TypeParam::ValueType;
  const TypeParam table = MakeTable<TypeParam>({0.5, -2.0, 7.0, 1.0, 1.5, 1.25, -3.0, 4.0, 4.0, 0.0}, 0.0, 1.0);
  std::vector<double> y(kRun.size());
  table.GetValues(kRun.data(), y.data(), kRun.size());
  for (std::size_t i = 0; i < kRun.size(); ++i) {
    EXPECT_TRUE(SameBits(y[i], static_cast<double>(table.GetValue(static_cast<T>(kRun[i]))))) << kRun[i];
  }
  // The output starts at 9 so that the check can tell a written 0 from an untouched element. An
  // empty table still has to write one result per argument.
  std::vector<double> none(1, 9.0);
  TypeParam().GetValues(kRun.data(), none.data(), 1);
  EXPECT_EQ(none[0], 0.0);
}

TEST(LookupTable, FunctionsTakeArgumentsAtOnceAsOneByOne) {
  const std::vector<double> values = {0.5, -2.0, 7.0, 1.0, 1.5, 1.25, -3.0, 4.0, 4.0, 0.0};
  CDoubleSplineLUTFunction doubleSpline;
  CFloatLinearLUTFunction floatLinear;
  CDoubleCircularLUTFunction ring(static_cast<int>(values.size()));
  CFloatDeprecatedCircularLUTFunction shifted;
  // Each function receives its values through its own table; the circular one holds an inner
  // function, so its table is reached one level deeper.
  doubleSpline.GetTable() = MakeTable<CDoubleSplineTable>(values, 0.0, 1.0);
  floatLinear.GetTable() = MakeTable<CFloatLinearTable>(values, 0.0, 1.0);
  ring.GetFunction().GetTable() = MakeTable<CDoubleSplineTable>(values, 0.0, 1.0);
  ring.SetRing(3, 2, 8);
  shifted.GetTable() = MakeTable<CFloatSplineTable>(values, 0.0, 1.0);
  shifted.SetOffsetValue(0.4f);
  const IFunction* functions[] = {&doubleSpline, &floatLinear, &ring, &shifted};
  for (const IFunction* f : functions) {
    SCOPED_TRACE(f->GetClassId());
    // The arguments are copied and then overwritten by the results, so an implementation may not
    // read an argument again after storing its result. kRun keeps the originals for the
    // comparison.
    std::vector<double> y = kRun;
    // In place, as a caller may ask.
    f->GetValues(y.data(), y.data(), y.size());
    for (std::size_t i = 0; i < kRun.size(); ++i) EXPECT_TRUE(SameBits(y[i], f->GetValue(kRun[i]))) << kRun[i];
  }
}

// A spline over a noisy spectrum taken at a whole graph's columns at once (rows of many arguments, odd counts, in
// place) gives what each argument gives alone, to the bit, whatever the stored values and bounds hold.
TEST(LookupTable, SplineRowsOfArgumentsGiveEachArgumentsValue) {
  // The fixed seed gives the same data on every run. Unsigned arithmetic wraps by definition, and
  // seed >> 8 leaves 24 bits, so the fraction stays below 1 and the values lie from -60 up to but
  // not including -20.
  std::vector<double> noisy(1024);
  std::uint32_t seed = 7;
  for (double& v : noisy) {
    seed = seed * 1664525u + 1013904223u;
    v = -60.0 + 40.0 * static_cast<double>(seed >> 8) / 16777216.0;
  }
  std::vector<double> spiky = noisy;
  spiky[3] = kNaN;
  spiky[500] = kInf;
  spiky[501] = -kInf;
  spiky[900] = 1e300;
  spiky[901] = -1e300;
  const struct {
    const char* what;
    std::vector<double> values;
    double min, max;
  } cases[] = {
      {"spectrum", noisy, 0.0, 24000.0},
      {"non-finite values", spiky, 0.0, 24000.0},
      {"bounds reversed", noisy, 24000.0, 0.0},
      {"NaN bound", noisy, kNaN, 24000.0},
      {"tiny range", noisy, 1000.0, 1000.0 + 1e-9},
      {"one value", {4.0}, 0.0, 24000.0},
      {"two values", {4.0, -1.0}, 0.0, 24000.0},
      {"flat then steps", {1.0, 1.0, 1.0, 2.0, 2.0, 0.5, 0.5, 3.0}, 100.0, 20000.0},
  };
  // A graph's columns on a logarithmic axis, then arguments beyond either end and non-finite ones.
  std::vector<double> x;
  // The columns run from 20 to 20 * 1100 = 22000 in equal ratios, so many low ones share a segment
  // while high ones skip several. The nine arguments added next bring the total to 610.
  for (int i = 0; i < 601; ++i) x.push_back(20.0 * std::pow(1100.0, i / 600.0));
  for (double v : {-1.0, 0.0, 24000.0, 1e9, kNaN, kInf, -kInf, 12000.5, 11.71875}) x.push_back(v);
  for (const auto& c : cases) {
    CDoubleSplineLUTFunction spline;
    spline.GetTable() = MakeTable<CDoubleSplineTable>(c.values, 0.0, 1.0);
    spline.GetTable().SetMin(c.min);
    spline.GetTable().SetMax(c.max);
    // The counts cover whole groups and leftovers: 64 divides evenly by any smaller power of two,
    // 65 leaves one argument over, and 3 and 1 are shorter than most groups.
    for (std::size_t count : {x.size(), std::size_t{65}, std::size_t{64}, std::size_t{3}, std::size_t{1}}) {
      std::vector<double> y(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(count));
      spline.GetValues(y.data(), y.data(), count);
      for (std::size_t i = 0; i < count; ++i) {
        const double alone = spline.GetValue(x[i]);
        // Two NaNs are accepted even if their bits differ, because the order of the operations can
        // change which NaN comes out. Everything else must match to the bit.
        EXPECT_TRUE(SameBits(y[i], alone) || (std::isnan(y[i]) && std::isnan(alone)))
            << c.what << ", " << count << " at once, at " << x[i] << ": " << y[i] << " vs " << alone;
      }
    }
  }
}

TEST(LookupTable, NearestTakesTheUpperValueHalfway) {
  // The values sit at positions 0, 1 and 2, so 0.49 rounds down to the first while 0.5 already
  // belongs to the second. Arguments beyond either end take the end value.
  const CDoubleNearestTable table = MakeTable<CDoubleNearestTable>({10.0, 20.0, 30.0}, 0.0, 2.0);
  const struct {
    double x, expected;
  } cases[] = {{0.5, 20.0}, {1.49, 20.0}, {1.5, 30.0}, {-7.0, 10.0}, {100.0, 30.0}, {0.49, 10.0}};
  for (const auto& c : cases) EXPECT_EQ(table.GetValue(c.x), c.expected) << c.x;
  const CFloatNearestTable floats = MakeTable<CFloatNearestTable>({10.0, 20.0, 30.0}, 0.0, 2.0);
  EXPECT_EQ(floats.GetValue(1.5f), 30.0f);
}

TEST(LookupTable, LinearInterpolatesAndEndsExactlyOnTheLastValue) {
  // The spacing is 0.5, so 0.25 lies halfway between 1 and 2 and gives 1.5, and 0.75 lies halfway
  // between 2 and 5 and gives 3.5. These numbers are exact in binary, which allows plain equality.
  const CDoubleLinearTable table = MakeTable<CDoubleLinearTable>({1.0, 2.0, 5.0}, 0.0, 1.0);
  EXPECT_EQ(table.GetValue(0.25), 1.5);
  EXPECT_EQ(table.GetValue(0.75), 3.5);
  EXPECT_EQ(table.GetValue(1.0), 5.0);
}

template <class Table>
std::vector<double> Sample(const Table& table, double min, double max, int points) {
  using T = typename Table::ValueType;
  std::vector<double> values;
  // The loop includes both ends and so returns points + 1 values. The product with the double
  // range comes before the division, so no integer division takes place.
  for (int i = 0; i <= points; ++i) values.push_back(table.GetValue(static_cast<T>(min + (max - min) * i / points)));
  return values;
}

TEST(LookupTable, SplineStaysWithinTheDataAndIsFlatAtExtremaAndEnds) {
  const CDoubleSplineTable peak = MakeTable<CDoubleSplineTable>({0.0, 1.0, 0.0}, 0.0, 2.0);
  EXPECT_EQ(peak.GetValue(1.0), 1.0);
  for (double v : Sample(peak, 0.0, 2.0, 1000)) {
    EXPECT_LE(v, 1.0);
    EXPECT_GE(v, 0.0);
  }
  const double h = 1e-3;
  // Where the curve is flat, a step of h changes it only by the order of h^2. The limit is 10 *
  // h^2 = 1e-5, whereas a slope of 1 would give a change of about 1e-3 and fail.
  for (double at : {0.0, 1.0}) EXPECT_LT(std::fabs(peak.GetValue(at + h) - peak.GetValue(at)), 10 * h * h) << at;
  EXPECT_LT(std::fabs(peak.GetValue(2.0 - h) - peak.GetValue(2.0)), 10 * h * h);

  // Between two neighbours the curve never leaves their range, whatever the data around them.
  const std::vector<double> data = {0.0, 5.0, -3.0, -3.0, 2.0, 2.5, 9.0, -1.0};
  // Eight values over 0 to 7 put value k exactly at x = k, so sampling from k to k + 1 stays
  // between two known neighbours. The margin of 1e-5 covers float rounding.
  const CFloatSplineTable zigzag = MakeTable<CFloatSplineTable>(data, 0.0, 7.0);
  for (int k = 0; k + 1 < static_cast<int>(data.size()); ++k) {
    const double lo = std::min(data[k], data[k + 1]);
    const double hi = std::max(data[k], data[k + 1]);
    for (double v : Sample(zigzag, k, k + 1, 100)) {
      EXPECT_GE(v, lo - 1e-5) << k;
      EXPECT_LE(v, hi + 1e-5) << k;
    }
  }
}

TEST(LookupTable, SplineOfMonotoneDataIsMonotone) {
  // The data holds the cases that make a spline overshoot: nearly equal neighbours beside large
  // steps, two equal values, and a final jump from 7 to 100.
  const std::vector<double> rising = {0.0, 0.1, 0.15, 2.0, 2.01, 5.0, 5.0, 7.0, 100.0};
  const CDoubleSplineTable table = MakeTable<CDoubleSplineTable>(rising, -1.0, 1.0);
  const std::vector<double> values = Sample(table, -1.0, 1.0, 4000);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]) << i;
}

TEST(LookupTable, GeneratorFillsValuesAndGuardsWithOneCallEach) {
  // The counter is static so that the lambda can use it without a capture and still convert to a
  // plain function pointer. It is set back to 0 because a static keeps its value if the test is
  // repeated in one process.
  static int calls = 0;
  calls = 0;
  const CDoubleSplineTable table(
      5, [](double x) { return ++calls, x * x; }, 0.0, 4.0);
  EXPECT_EQ(calls, 5 + 3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(table.GetValues()[i], i * i);
  // The scale is the number of positions per unit of argument: (5 - 1) / (4 - 0) = 1.
  EXPECT_EQ(table.GetScale(), 1.0);

  // The equalizer's gain table.
  const CDoubleLinearTable gains(1024, &FunctionsLibrary::FromdB, -60.0, 60.0);
  EXPECT_EQ(gains.GetValue(-60.0), FunctionsLibrary::FromdB(-60.0));
  EXPECT_EQ(gains.GetValue(60.0), FunctionsLibrary::FromdB(60.0));
  // The step is 120 / 1023, about 0.117, and -6 falls between two entries at position 460.35. The
  // small interpolation error there needs a tolerance, unlike the two ends above.
  EXPECT_NEAR(gains.GetValue(-6.0), FunctionsLibrary::FromdB(-6.0), 1e-3);
}

template <class Function>
void ExpectSameTable(const Function& a, const Function& b) {
  const auto& ta = a.GetTable();
  const auto& tb = b.GetTable();
  // This check has to stop the helper, because the loop below indexes both storages by the first
  // table's count.
  ASSERT_EQ(ta.GetCount(), tb.GetCount());
  EXPECT_EQ(ta.GetMin(), tb.GetMin());
  EXPECT_EQ(ta.GetMax(), tb.GetMax());
  // The guards are compared along with the values. The reference must be stripped from the type
  // first, as a static member cannot be named through a reference type.
  const int stored = ta.GetCount() + std::remove_reference_t<decltype(ta)>::kGuardCount;
  for (int i = 0; i < stored; ++i) EXPECT_EQ(ta.GetStorage()[i], tb.GetStorage()[i]) << i;
}

TEST(LookupTableSaving, RoundTripsValuesBoundsAndGuards) {
  CFloatSplineLUTFunction function(
      6, [](float x) { return x * x - 1.0f; }, -1.0f, 2.0f);
  Orvel::Serialization::CMemDataObject saved;
  ASSERT_TRUE(function.Serialize(saved));
  // The block holds exactly the n values, without guards.
  struct CBlock : Orvel::Serialization::IDeSerialize {
    int size = -1;
    bool DeSerialize(const Orvel::Serialization::IReadDataStream& r) override {
      // ReadData hands over an array through the reference, and the reader must release it with
      // delete[]. Starting from nullptr keeps that release valid if nothing was assigned.
      unsigned char* bytes = nullptr;
      const bool read = r.ReadData("values", bytes, size);
      delete[] bytes;
      return read;
    }
  } block;
  ASSERT_TRUE(saved.ReadObject("table", block));
  // Six float values of 4 bytes make 24 bytes. Since guards are not stored, reading has to rebuild
  // them, which the comparison of the full storage below confirms.
  EXPECT_EQ(block.size, 6 * 4);

  CFloatSplineLUTFunction restored;
  ASSERT_TRUE(restored.DeSerialize(saved));
  ExpectSameTable(function, restored);
}

TEST(LookupTableSaving, AMisSizedBlockIsIgnored) {
  CDoubleLinearLUTFunction function(
      3, [](double x) { return x; }, 0.0, 2.0);
  EXPECT_TRUE(ReadFrom(function, [](Writer& w) {
    const MathTest::CWriter table([](Writer& t) {
      t.WriteDouble("min", 0.0);
      t.WriteDouble("max", 4.0);
      t.WriteInt("valuesCount", 3);
      // Three doubles would need 24 bytes, so this block of 5 cannot match the stated count. The
      // read still succeeds and keeps the old values 0, 1 and 2, but it does take the new upper
      // bound, so the last value is now reached at 4.
      const unsigned char bytes[5] = {1, 2, 3, 4, 5};
      return t.WriteData("values", bytes, 5);
    });
    return w.WriteObject("table", table);
  }));
  EXPECT_EQ(function.GetTable().GetValues()[2], 2.0);
  EXPECT_EQ(function.GetValue(4.0), 2.0);
}

TEST(LookupTableSaving, MissingBoundsFollowTheStreamRule) {
  // One writer serves both reads, so only the complete or partial mode differs. The data lacks the
  // lower bound, the count and the values.
  auto withoutMin = [](Writer& w) {
    const MathTest::CWriter table([](Writer& t) { return t.WriteDouble("max", 4.0); });
    return w.WriteObject("table", table);
  };
  CDoubleNearestLUTFunction complete(2, nullptr, 1.0, 3.0);
  // In complete mode the missing lower bound becomes 0, the table ends up empty and the read
  // reports false. In partial mode below, whatever is missing keeps its value and only the upper
  // bound changes.
  EXPECT_FALSE(ReadFrom(complete, withoutMin));
  EXPECT_EQ(complete.GetTable().GetMin(), 0.0);
  EXPECT_EQ(complete.GetTable().GetCount(), 0);
  CDoubleNearestLUTFunction partial(2, nullptr, 1.0, 3.0);
  EXPECT_TRUE(ReadFrom(partial, withoutMin, true));
  EXPECT_EQ(partial.GetTable().GetMin(), 1.0);
  EXPECT_EQ(partial.GetTable().GetMax(), 4.0);
  EXPECT_EQ(partial.GetTable().GetCount(), 2);
}

TEST(LookupTableSaving, StoredCountsOutOfBoundsFailWithoutAllocating) {
  // Besides negative counts and the largest int, 1 << 21 = 2097152 must be refused too, although
  // its 16 MiB of doubles could well be allocated.
  for (int count : {-1, -2147483647 - 1, 1 << 21, 2147483647}) {
    CDoubleSplineLUTFunction function(
        4, [](double x) { return x; }, 0.0, 3.0);
    EXPECT_FALSE(ReadFrom(function, [count](Writer& w) {
      const MathTest::CWriter table([count](Writer& t) {
        t.WriteDouble("min", 0.0);
        t.WriteDouble("max", 1.0);
        t.WriteInt("valuesCount", count);
        return t.WriteData("values", nullptr, 0);
      });
      return w.WriteObject("table", table);
    })) << count;
    // After a refused count the four earlier values are gone as well, and the empty table gives 0.
    EXPECT_EQ(function.GetTable().GetCount(), 0) << count;
    EXPECT_EQ(function.GetValue(0.5), 0.0);
  }
}

TEST(CircularLUTFunction, MapsTheRangeOntoTheRingFromItsOffset) {
  CDoubleCircularLUTFunction ring(
      8, [](double x) { return 10.0 * x; }, 0.0, 7.0);  // position i holds 10 i
  // The argument is shifted by the offset and wrapped at 8: 5 + 2 = 7 gives 70, and 6 + 2 = 8
  // wraps to position 0. With the other two arguments equal, the whole ring is valid.
  ring.SetRing(2, 0, 0);
  EXPECT_EQ(ring.GetValue(0.0), 20.0);
  EXPECT_EQ(ring.GetValue(5.0), 70.0);
  EXPECT_EQ(ring.GetValue(6.0), 0.0);
  // Positions 3, 4 and 5 are valid now, the limit itself being excluded. Argument 2 maps to
  // position 4 and gives 40, while argument 4 maps to position 6, outside the stretch, and falls
  // back to the value at position 3, which is 30.
  ring.SetRing(2, 3, 6);
  const struct {
    double x, expected;
  } cases[] = {{6.0, 30.0}, {7.0, 30.0}, {0.0, 30.0}, {4.0, 30.0}, {5.0, 30.0}, {1.0, 30.0}, {2.0, 40.0}, {3.0, 50.0}};
  for (const auto& c : cases) EXPECT_EQ(ring.GetValue(c.x), c.expected) << c.x;
  ring.SetRing(2, 6, 3);  // the valid stretch wraps: positions 6, 7, 0, 1, 2
  EXPECT_EQ(ring.GetValue(4.0), 60.0);
  EXPECT_EQ(ring.GetValue(1.0), 60.0);
  EXPECT_EQ(ring.GetValue(7.0), 10.0);
}

TEST(CircularLUTFunction, StoredRingPositionsAreFittedToTheTable) {
  CFloatCircularLUTFunction ring;
  EXPECT_TRUE(ReadFrom(ring, [](Writer& w) {
    const CFloatSplineLUTFunction table(
        8, [](float x) { return x; }, 0.0f, 7.0f);
    w.WriteObject("function", table);
    // The stored numbers contradict the table of eight values, which decides: the count becomes 8,
    // the offset is limited to the last position 7, the negative index rises to 0, and the limit
    // may go up to 8 because it is exclusive.
    w.WriteInt("offset", 1000);
    w.WriteInt("currentIndex", -5);
    w.WriteInt("count", 3);
    return w.WriteInt("limit", 99);
  }));
  EXPECT_EQ(ring.GetCount(), 8);
  EXPECT_EQ(ring.GetOffset(), 7);
  EXPECT_EQ(ring.GetCurrentIndex(), 0);
  EXPECT_EQ(ring.GetLimit(), 8);
  // The step of 0.125 is exact in binary, so the loop really reaches 9. It starts below the range
  // and ends above it to exercise the fitted positions with clamped arguments too.
  for (double x = -2.0; x <= 9.0; x += 0.125) EXPECT_TRUE(std::isfinite(ring.GetValue(x))) << x;
  EXPECT_EQ(CFloatCircularLUTFunction().GetValue(1.0), 0.0);
}

// Just below the ring's end, position + 1 rounds up in float; the lookup must still stay in the table (ASan).
TEST(CircularLUTFunction, PositionsJustBelowTheRingEndStayInTheTable) {
  CFloatCircularLUTFunction ring(
      8, [](float x) { return x; }, 0.0f, 7.0f);
  // With an offset of 1 the argument 7 lands exactly on the ring's end at 8, and the loop then
  // walks down through the 64 next smaller floats.
  ring.SetRing(1, 0, 0);
  for (float x = 7.0f, step = 0; step < 64; ++step, x = std::nextafter(x, 6.0f))
    EXPECT_TRUE(std::isfinite(ring.GetValue(x))) << x;
}

TEST(DeprecatedCircularLUTFunction, ShiftsAndWrapsOnceBeforeTheLookup) {
  CFloatDeprecatedCircularLUTFunction ring(
      11, [](float x) { return x * x; }, 0.0f, 1.0f);
  ring.SetOffsetValue(0.25f);
  // 0.9 + 0.25 = 1.15 passes the upper bound and wraps to 0.15, whose square is 0.0225. The
  // expected argument is computed in float and in the same order, because exact equality depends
  // on the same rounding.
  EXPECT_EQ(ring.GetValue(0.9), ring.GetTable().GetValue(0.9f + 0.25f - 1.0f));
  EXPECT_NEAR(ring.GetValue(0.9), 0.0225, 1e-3);
  // Only one range length is subtracted: 5 + 0.25 - 1 = 4.25 is still beyond the end, so the table
  // clamps it to the last value.
  EXPECT_EQ(ring.GetValue(5.0), ring.GetTable().GetValue(1.0f));
  EXPECT_EQ(ring.GetValue(kNaN), ring.GetTable().GetValue(0.0f));
  // The object is restored through the general function interface, so the class, the table and the
  // offset must all come from the stored data for the values to agree.
  std::unique_ptr<IFunction> restored = MathTest::RoundTrip<IFunction>(ring);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetValue(0.9), ring.GetValue(0.9));
  CFloatDeprecatedCircularLUTFunction partial;
  EXPECT_FALSE(ReadFrom(
      partial, [](Writer&) { return true; }, true));
}

}  // namespace
