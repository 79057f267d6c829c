/*
 * Checks which functions the capture curves and surfaces own, and which events they raise. The
 * counted line tracks its live instances, so a leaked or wrongly freed function shows up in the
 * count. Inner scopes end a curve's life before that count is read.
 */
#include <gtest/gtest.h>

#include "datamodel/objects/CCaptureCurve.h"
#include "tests/datamodel/EventCounter.h"

namespace Orvel::DataModel::Objects {
namespace {

using OrvelTest::EventCounter;

// A line a·x whose instances are counted, to see clones made and freed.
class CCountedLine : public Math::IFunction {
 public:
  explicit CCountedLine(double slope) : mSlope(slope) { ++sLive; }
  ~CCountedLine() override { --sLive; }
  double GetValue(double x) const override { return mSlope * x; }
  // Goes through the counting constructor, so a clone raises sLive like any other instance. The
  // caller owns the result.
  IFunction* Clone() const override { return new CCountedLine(mSlope); }
  const char* GetClassId() const override { return "{counted-line}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
  // Shared by all tests of the process, so each test must bring it back to zero for the next one's
  // numbers to hold.
  static inline int sLive = 0;

 private:
  double mSlope;
};

TEST(CaptureCurve, StartsAsIdentityAndSurfaceAsAverage) {
  CCaptureCurve curve;
  EXPECT_EQ(curve.GetValue().GetValue(-4.5), -4.5);
  CCaptureSurface surface;
  // The average of 2 and 4.
  EXPECT_EQ(surface.GetValue().GetValue(2, 4), 3);
  CConstCaptureSurface borrowed(nullptr, 0);  // no function given: owns its own default anyway
  EXPECT_EQ(borrowed.GetValue().GetValue(0, 1), 0.5);
}

TEST(CaptureCurve, SetValueClonesBeforeFreeingAndAlwaysNotifies) {
  {
    CCaptureCurve curve;
    EventCounter changed(curve.GetValueChangedEvent());
    const CCountedLine line(2);
    curve.SetValue(line);
    EXPECT_EQ(CCountedLine::sLive, 2);  // ours and the held clone
    curve.SetValue(line);               // equal in every point: still announced
    EXPECT_EQ(changed.Take(), 2);
    curve.SetValue(curve.GetValue());  // its own function: cloned first, then the old one freed
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(CCountedLine::sLive, 2);
    // The slope of 2 survived being cloned from the curve's own function: 2 times 3 is 6.
    EXPECT_EQ(curve.GetValue().GetValue(3), 6);
  }
  EXPECT_EQ(CCountedLine::sLive, 0);
}

TEST(CaptureCurve, BorrowedFunctionsStayWithTheirOwner) {
  const CCountedLine line(3);
  {
    // With 0 as second argument the curve borrows: it hands out this very object, not a clone, and
    // leaves it alive. With 1, as below, it frees the function itself.
    CConstCaptureCurve curve(&line, 0);
    EXPECT_EQ(&curve.GetValue(), &line);
  }
  EXPECT_EQ(CCountedLine::sLive, 1);
  { CConstCaptureCurve owning(new CCountedLine(1), 1); }
  EXPECT_EQ(CCountedLine::sLive, 1);
}

TEST(CaptureCurve, InfoChangesAndGesturesFireOnlyTheirOwnEvents) {
  CCaptureSurface surface;
  EventCounter changed(surface.GetValueChangedEvent());
  EventCounter begun(surface.GetCaptureBegunEvent());
  EventCounter ended(surface.GetCaptureEndedEvent());
  surface.EndCapture();
  EXPECT_EQ(ended.Count(), 0);
  surface.BeginCapture();
  surface.EndCapture();
  EXPECT_FALSE(surface.IsCaptured());
  EXPECT_EQ(begun.Count(), 1);
  EXPECT_EQ(ended.Count(), 1);

  CCaptureCurve curve;
  EventCounter curveChanged(curve.GetValueChangedEvent());
  EventCounter infoChanged(curve.GetInfo().GetChangedEvent());
  curve.GetInfo().SetName("Response");
  EXPECT_EQ(curveChanged.Count(), 0);
  EXPECT_EQ(infoChanged.Count(), 1);
  const IConstCaptureCurve& readOnly = curve;
  EXPECT_EQ(readOnly.GetObjectInfo().GetName(), readOnly.GetInfo().GetName());
  // The whole gesture on the surface must have left its value event silent.
  EXPECT_EQ(changed.Count(), 0);
}

}  // namespace
}  // namespace Orvel::DataModel::Objects
