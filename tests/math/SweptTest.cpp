// Swept values and swept curves: ring sizing, appending, evaluation back in time, saving the whole
// ring, the layout check on reading, and stored positions that do not fit the ring.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "math/functions/CConstant.h"
#include "math/library/TFunction.h"
#include "math/swept/CSweptCurvesFunction.h"
#include "math/swept/CSweptValues.h"
#include "tests/math/MathTestSupport.h"
#include "tests/support/NonFinite.h"

namespace {

using namespace Orvel::Math;
using MathTest::ReadFrom;
using Writer = Orvel::Serialization::IWriteDataStream;

// Requests are rounded up to a power of two, so that length - 1 can serve as the index mask. 200
// gives 256 and 257 gives 512. A request of 1 gives two slots; only 0 gives a single one.
TEST(SweptValues, RingLengthIsAPowerOfTwo) {
  const struct {
    unsigned requested;
    int length;
  } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 4}, {200, 256}, {256, 256}, {257, 512}};
  for (const auto& c : cases) {
    CSweptValues values;
    values.SetPointsCount(c.requested);
    EXPECT_EQ(values.GetRingLength(), c.length) << c.requested;
    // An index of -1 marks a ring that has slots but no sample yet.
    EXPECT_EQ(values.GetCurrentIndex(), -1);
    EXPECT_EQ(values.GetPointsCount(), 0);
    CSweptCurvesFunction curves;
    curves.SetPointsCount(c.requested);
    EXPECT_EQ(curves.GetRingLength(), c.length) << c.requested;
  }
}

TEST(SweptValues, AppendsOnlyLaterFiniteTimes) {
  CSweptValues values;
  EXPECT_FALSE(values.AddValue(0.0, 1.0));  // no ring yet
  values.SetPointsCount(4);
  EXPECT_TRUE(values.AddValue(0.0, 1.0));
  EXPECT_TRUE(values.AddValue(0.05, 2.0));
  EXPECT_TRUE(values.AddValue(0.10, 3.0));
  EXPECT_EQ(values.GetPointsCount(), 3);
  // Three samples span two intervals in 0.10 seconds, which makes 20 points per second.
  EXPECT_DOUBLE_EQ(values.GetPointsPerSecond(), 20.0);
  // Times must rise strictly. An equal time would leave an interval of zero length to interpolate
  // over.
  EXPECT_FALSE(values.AddValue(0.10, 4.0));
  EXPECT_FALSE(values.AddValue(0.05, 4.0));
  // NaN needs its own check, since every ordered comparison with it is false and a test for "not
  // later" would let it through.
  EXPECT_FALSE(values.AddValue(kNaN, 4.0));
  EXPECT_FALSE(values.AddValue(kInf, 4.0));
  EXPECT_EQ(values.GetPointsCount(), 3);
  EXPECT_EQ(values.GetValue(0.0), 3.0);
}

TEST(SweptValues, EvaluatesBackInTimeBetweenSamples) {
  CSweptValues values;
  values.SetPointsCount(8);
  values.SetDefaultValue(-9.0);
  values.AddValue(0.0, 1.0);
  values.AddValue(1.0, 3.0);
  // The argument is an offset from the newest time, here 1.0. An offset of -0.5 means time 0.5,
  // halfway between 1.0 and 3.0, so 2.0. Positive offsets hold the newest sample, while anything
  // before the oldest sample gives the default.
  const struct {
    double x, expected;
  } cases[] = {{0.0, 3.0}, {5.0, 3.0}, {-0.5, 2.0}, {-1.0, 1.0}, {-1.5, -9.0}, {kNaN, -9.0}, {-kInf, -9.0}};
  for (const auto& c : cases) EXPECT_EQ(values.GetValue(c.x), c.expected) << c.x;

  CSweptValues single;
  single.SetPointsCount(4);
  single.SetDefaultValue(-9.0);
  single.AddValue(2.0, 5.0);
  EXPECT_EQ(single.GetValue(0.0), 5.0);
  // With one sample there is nothing to interpolate towards, so the smallest step back already
  // gives the default.
  EXPECT_EQ(single.GetValue(-0.001), -9.0);
  EXPECT_EQ(CSweptValues().GetValue(0.0), 0.0);
}

TEST(SweptValues, AFullRingKeepsTheNewestSamples) {
  CSweptValues values;
  values.SetPointsCount(4);
  values.SetDefaultValue(-1.0);
  // Six samples go into four slots: those at times 0 and 1 are overwritten, and times 2 to 5
  // remain with the values 20 to 50.
  for (int i = 0; i < 6; ++i) values.AddValue(i, 10.0 * i);
  EXPECT_EQ(values.GetPointsCount(), 4);
  EXPECT_EQ(values.GetValue(0.0), 50.0);
  EXPECT_EQ(values.GetValue(-3.0), 20.0);
  EXPECT_EQ(values.GetValue(-2.5), 25.0);
  // Offset -3.5 means time 1.5, which lies before the oldest kept sample at time 2.
  EXPECT_EQ(values.GetValue(-3.5), -1.0);

  // A ring of one slot keeps the newest sample only.
  CSweptValues one;
  one.SetPointsCount(0);
  one.AddValue(0.0, 1.0);
  one.AddValue(1.0, 2.0);
  EXPECT_EQ(one.GetPointsCount(), 1);
  EXPECT_EQ(one.GetValue(0.0), 2.0);
}

TEST(SweptValues, AnOffsetTooSmallToMoveOffTheNewestTimeGivesTheNewestSample) {
  CSweptValues values;
  values.SetPointsCount(4);
  values.AddValue(1e6, 1.0);
  values.AddValue(1e6 + 1.0, 3.0);
  // Near 1e6 neighbouring doubles are about 1.2e-10 apart, so adding -1e-12 gives the newest time
  // again. The search must cope with a target equal to that time although the offset is negative.
  EXPECT_EQ(values.GetValue(-1e-12), 3.0);
}

TEST(SweptValues, SavesTheWholeRingAndRestoresTheSameFunction) {
  CSweptValues values;
  values.SetPointsCount(200);
  values.SetDuration(10.0);
  values.SetDefaultValue(-2.0);
  values.AddValue(0.0, 1.0);
  values.AddValue(0.05, 4.0);
  values.AddValue(0.1, 2.0);
  Orvel::Serialization::CMemDataObject saved;
  ASSERT_TRUE(values.Serialize(saved));
  // One reader serves both vectors, whose items differ only in the prefix "value" or "time".
  // Finding item 255 shows that unused slots are saved as well, although only three samples were
  // added.
  struct CRing : Orvel::Serialization::IDeSerialize {
    int count = 0;
    bool last = false;
    bool DeSerialize(const Orvel::Serialization::IReadDataStream& r) override {
      double v;
      last = r.ReadDouble("value255", v) || r.ReadDouble("time255", v);
      return r.ReadInt("valueCount", count) || r.ReadInt("timeCount", count);
    }
  } ring;
  ASSERT_TRUE(saved.ReadObject("values", ring));
  EXPECT_EQ(ring.count, 256);
  EXPECT_TRUE(ring.last);
  ASSERT_TRUE(saved.ReadObject("times", ring));
  EXPECT_EQ(ring.count, 256);

  std::unique_ptr<IFunction> restored = MathTest::RoundTrip<IFunction>(values);
  ASSERT_NE(restored, nullptr);
  for (double x : {0.0, -0.025, -0.07, -0.1, -0.2}) EXPECT_EQ(restored->GetValue(x), values.GetValue(x)) << x;
  // Duration has no effect on the values compared above, so it is checked on the concrete class.
  auto* swept = dynamic_cast<CSweptValues*>(restored.get());
  ASSERT_NE(swept, nullptr);
  EXPECT_EQ(swept->GetDuration(), 10.0);
  EXPECT_TRUE(swept->AddValue(0.2, 8.0));
  // The newest time is now 0.2, so the offset means 0.15, halfway between 2.0 at 0.1 and 8.0 at
  // 0.2. This also shows that the restored index lets appending continue in the right slot.
  EXPECT_DOUBLE_EQ(swept->GetValue(-0.05), 5.0);
}

// Stored rings: samples count, times count, mask, current index and points count.
struct StoredRing {
  const char* name;
  int samples, times, mask, currentIndex, pointsCount;
  double pointsPerSecond;
};

std::function<bool(Writer&)> WriteRing(const StoredRing& ring) {
  return [ring](Writer& w) {
    auto vector = [](const char* item, int count) {
      return MathTest::CWriter([item, count](Writer& v) {
        v.WriteInt((std::string(item) + "Count").c_str(), count);
        // At most 64 items are written, so the huge count is stored as a bare number without its
        // data, and a negative count writes no items. Item i holds the number i, for samples and
        // times alike.
        for (int i = 0; i < count && i < 64; ++i) v.WriteDouble((item + std::to_string(i)).c_str(), i);
        return true;
      });
    };
    w.WriteInt("version", 1);
    w.WriteObject("values", vector("value", ring.samples));
    w.WriteObject("times", vector("time", ring.times));
    w.WriteInt("currentIndex", ring.currentIndex);
    w.WriteInt("mask", ring.mask);
    w.WriteInt("pointsCount", ring.pointsCount);
    w.WriteDouble("duration", 1.0);
    w.WriteDouble("pointsPerSecond", ring.pointsPerSecond);
    return w.WriteDouble("defaultValue", 7.0);
  };
}

TEST(SweptReading, ALayoutThatDoesNotFitGivesAnEmptyRing) {
  const StoredRing cases[] = {
      {"mask is not length - 1", 8, 8, 3, 2, 2, 1.0},
      {"counts differ", 8, 4, 7, 2, 2, 1.0},
      {"one slot", 1, 1, 0, 0, 1, 1.0},
      {"not a power of two", 6, 6, 5, 2, 2, 1.0},
      {"negative count", -4, -4, -5, 0, 1, 1.0},
      {"huge count", 1 << 30, 1 << 30, (1 << 30) - 1, 0, 1, 1.0},
  };
  // The negative and the huge count both satisfy mask = count - 1, so that rule alone does not
  // refuse them. A stored ring of one slot is refused too, although SetPointsCount(0) creates one.
  for (const StoredRing& c : cases) {
    CSweptValues values;
    values.SetPointsCount(4);
    // The ring is filled first, to show that a bad layout discards the old samples instead of
    // keeping them.
    values.AddValue(0.0, 3.0);
    EXPECT_FALSE(ReadFrom(values, WriteRing(c))) << c.name;
    EXPECT_EQ(values.GetRingLength(), 0) << c.name;
    EXPECT_EQ(values.GetValue(0.0), 0.0) << c.name;
    // With length 0 nothing can be appended until the ring is sized again.
    EXPECT_FALSE(values.AddValue(5.0, 1.0)) << c.name;

    CSweptCurvesFunction curves;
    curves.SetPointsCount(4);
    curves.AddCurve(0.0, CConstantFunction(3.0));
    EXPECT_FALSE(ReadFrom(curves, WriteRing(c))) << c.name;
    EXPECT_EQ(curves.GetRingLength(), 0) << c.name;
    EXPECT_EQ(curves.GetValue(0.0, 1.0), 0.0) << c.name;
  }
}

TEST(SweptReading, StoredPositionsOutsideTheRingAreBroughtIntoIt) {
  const StoredRing cases[] = {
      {"index past the end", 8, 8, 7, 100, 3, 1.0}, {"index below -1", 8, 8, 7, -50, 3, 1.0},
      {"too many points", 8, 8, 7, 5, 1000, 1.0},   {"negative points", 8, 8, 7, 5, -7, 1.0},
      {"infinite rate", 8, 8, 7, 7, 8, kInf},       {"NaN rate", 8, 8, 7, 7, 8, kNaN},
      {"negative rate", 8, 8, 7, 7, 8, -1e300},
  };
  for (const StoredRing& c : cases) {
    CSweptValues values;
    // The result is not checked, because only the state after reading matters here.
    ReadFrom(values, WriteRing(c));
    EXPECT_GE(values.GetCurrentIndex(), -1) << c.name;
    EXPECT_LT(values.GetCurrentIndex(), 8) << c.name;
    EXPECT_LE(values.GetPointsCount(), 8) << c.name;
    EXPECT_GE(values.GetPointsCount(), 0) << c.name;
    // If an offset is multiplied by the rate to find a slot, 0.0 times infinity is NaN and -1e300
    // times -1e300 overflows to infinity. Neither can be converted to an index, so such rates must
    // not reach that step.
    for (double x : {0.0, -0.5, -3.0, -7.0, -1e300, kNaN}) EXPECT_FALSE(std::isnan(values.GetValue(x))) << c.name;
  }
}

TEST(SweptCurves, InterpolatesBetweenCurvesInTime) {
  CSweptCurvesFunction curves;
  curves.SetPointsCount(4);
  curves.SetDefaultCurve(CConstantFunction(-1.0));
  // The temporary dies at the end of this statement, so the ring has to keep its own copy of the
  // curve.
  curves.AddCurve(0.0, CConstantFunction(2.0));
  curves.AddCurve(1.0, *CIdentityFunction::GetInstance());
  for (double y : {-2.0, 0.0, 4.0}) {
    // The first argument is the offset in time, the second goes to the curves. For y = 4 the
    // neighbours give 2 and 4, so the result is 3.
    EXPECT_EQ(curves.GetValue(-0.5, y), (2.0 + y) / 2) << y;
    EXPECT_EQ(curves.GetValue(0.0, y), y) << y;
    EXPECT_EQ(curves.GetValue(-2.0, y), -1.0) << y;
  }
  // A copy keeps its own curves.
  std::unique_ptr<CSweptCurvesFunction> copy(curves.Clone());
  curves.AddCurve(2.0, CConstantFunction(9.0));
  EXPECT_EQ(copy->GetValue(0.0, 3.0), 3.0);
  EXPECT_EQ(curves.GetValue(0.0, 3.0), 9.0);

  std::unique_ptr<IBinaryFunction> restored = MathTest::RoundTrip<IBinaryFunction>(curves);
  ASSERT_NE(restored, nullptr);
  // The curves now lie at times 0, 1 and 2: the offsets hit the newest curve, both intervals and
  // the range before the oldest one.
  for (double x : {0.0, -0.5, -1.5, -3.0})
    for (double y : {-1.0, 2.0}) EXPECT_EQ(restored->GetValue(x, y), curves.GetValue(x, y)) << x << "," << y;
}

TEST(SweptCurves, EmptySlotsStayEmptyAndEvaluateAsTheDefault) {
  CSweptCurvesFunction curves;
  EXPECT_TRUE(ReadFrom(curves, [](Writer& w) {
    const MathTest::CWriter slots([](Writer& v) {
      v.WriteInt("valueCount", 2);
      const CConstantFunction five(5.0);
      MathTest::WriteMember(v, "value0", &five);
      return MathTest::WriteNullMember(v, "value1");
    });
    const MathTest::CWriter times([](Writer& t) {
      t.WriteInt("timeCount", 2);
      t.WriteDouble("time0", 0.0);
      return t.WriteDouble("time1", 1.0);
    });
    const CConstantFunction defaultCurve(-4.0);
    w.WriteInt("version", 1);
    w.WriteObject("values", slots);
    w.WriteObject("times", times);
    // Slot 1, the one with the null marker, is the newest, at time 1.0.
    w.WriteInt("currentIndex", 1);
    w.WriteInt("mask", 1);
    w.WriteInt("pointsCount", 2);
    w.WriteDouble("duration", 1.0);
    w.WriteDouble("pointsPerSecond", 1.0);
    return MathTest::WriteMember(w, "defaultValue", &defaultCurve);
  }));
  EXPECT_EQ(curves.GetCurve(1), nullptr);
  EXPECT_EQ(curves.GetValue(0.0, 0.0), -4.0);
  EXPECT_EQ(curves.GetValue(-1.0, 0.0), 5.0);
  // The empty slot takes part in the interpolation with the default: (-4.0 + 5.0) / 2 = 0.5.
  EXPECT_EQ(curves.GetValue(-0.5, 0.0), 0.5);
}

TEST(SweptCurves, AnUnreadableDefaultCurveBecomesAConstantZero) {
  CSweptCurvesFunction curves;
  curves.SetDefaultCurve(CConstantFunction(3.0));
  EXPECT_FALSE(ReadFrom(curves, [](Writer& w) { return MathTest::WriteNullMember(w, "defaultValue"); }));
  EXPECT_STREQ(curves.GetDefaultCurve().GetClassId(), CConstantFunction::ClassId);
  // No ring was sized, so the value comes from the default curve alone.
  EXPECT_EQ(curves.GetValue(0.0, 1.0), 0.0);

  CSweptCurvesFunction partial;
  partial.SetDefaultCurve(CConstantFunction(3.0));
  ReadFrom(
      partial, [](Writer& w) { return MathTest::WriteNullMember(w, "defaultValue"); }, true);
  // In a difference the null marker does not replace the default curve, which stays at 3.0.
  EXPECT_EQ(partial.GetValue(0.0, 1.0), 3.0);
}

}  // namespace
