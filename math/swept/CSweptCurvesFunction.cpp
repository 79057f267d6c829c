/*
 * Keeps cloned curves and their times in two parallel rings and blends two neighbouring curves on
 * evaluation. SetPointsCount has to build the ring before AddCurve accepts a curve. An append
 * moves mCurrentIndex on under mMask, replaces the oldest curve once the ring is full and
 * refreshes the average rate, from which SweptRing::Locate predicts where the search of GetValue
 * starts. DeSerialize fills the same members and then either fits the positions to the ring or
 * empties it.
 */
#include "math/swept/CSweptCurvesFunction.h"

#include <cmath>

#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/TRuntimeDeSerializer.h"
#include "core/serialization/TVectorSerializer.h"
#include "math/functions/CConstant.h"
#include "math/functions/TFunctionSlots.h"
#include "math/swept/SweptRing.h"
#include "math/swept/SweptRingLayout.h"

namespace Orvel::Math {

// GetValue and ValueOfSlot call mDefaultCurve without a null test, so it has to exist from
// construction on.
CSweptCurvesFunction::CSweptCurvesFunction() : mDefaultCurve(new CConstantFunction(0.0)) {}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other)
    : IBinaryFunction(other),
      mTimes(other.mTimes),
      mCurrentIndex(other.mCurrentIndex),
      mMask(other.mMask),
      mPointsCount(other.mPointsCount),
      mDuration(other.mDuration),
      mPointsPerSecond(other.mPointsPerSecond),
      mDefaultCurve(other.mDefaultCurve->Clone()) {
  const int length = other.mCurves.GetCount();
  mCurves.SetSize(length, true);
  // Empty slots stay null in the copy, so slot numbers still agree with the copied times, index
  // and mask.
  for (int i = 0; i < length; ++i) mCurves[i] = other.mCurves[i] != nullptr ? other.mCurves[i]->Clone() : nullptr;
}

CSweptCurvesFunction::~CSweptCurvesFunction() {
  Clear();
  delete mDefaultCurve;
}

void CSweptCurvesFunction::Clear() {
  const int length = mCurves.GetCount();
  for (int i = 0; i < length; ++i) delete mCurves[i];
  mCurves.SetSize(0, true);
  mTimes.SetSize(0, true);
}

void CSweptCurvesFunction::SetPointsCount(unsigned n) {
  Clear();
  const int length = SweptRing::RingLength(n);
  mCurves.SetSize(length, true);
  mTimes.SetSize(length, true);
  // AddCurve and Clear delete whatever a slot holds, so new slots must be null before either runs.
  for (int i = 0; i < length; ++i) mCurves[i] = nullptr;
  mMask = length - 1;
  // -1 marks a ring without samples and sends the first append to slot 0. The old rate may stay:
  // Locate does not use it below two points, and the second append replaces it.
  mCurrentIndex = -1;
  mPointsCount = 0;
}

void CSweptCurvesFunction::SetDefaultCurve(const IFunction& curve) {
  // Cloning before the delete lets a caller pass the object's own GetDefaultCurve().
  const IFunction* copy = curve.Clone();
  delete mDefaultCurve;
  mDefaultCurve = copy;
}

bool CSweptCurvesFunction::AddCurve(double time, const IFunction& curve) {
  const int length = mCurves.GetCount();
  if (length == 0 || !std::isfinite(time)) return false;
  // Times must rise strictly: Locate searches them in order, and equal times would make the
  // divisor of the rate below zero-length.
  if (mCurrentIndex != -1 && !(time > mTimes[mCurrentIndex & mMask])) return false;
  mCurrentIndex = (mCurrentIndex + 1) & mMask;
  if (mPointsCount < length) ++mPointsCount;
  delete mCurves[mCurrentIndex];
  mCurves[mCurrentIndex] = curve.Clone();
  mTimes[mCurrentIndex] = time;
  if (mPointsCount > 1) {
    // The mask wraps negative indices too: in a full ring of 4 with the newest in slot 1, (1 - 4 +
    // 1) & 3 = 2, the slot the next append will overwrite. Four samples span three intervals,
    // hence mPointsCount - 1.
    const double oldest = mTimes[(mCurrentIndex - mPointsCount + 1) & mMask];
    mPointsPerSecond = (mPointsCount - 1) / (mTimes[mCurrentIndex] - oldest);
  }
  return true;
}

double CSweptCurvesFunction::GetValue(double x, double y) const {
  const SweptRing::Location where =
      SweptRing::Locate(mTimes.GetData(), mMask, mCurrentIndex, mPointsCount, mPointsPerSecond, x);
  switch (where.hit) {
    case SweptRing::Hit::Newest:
      return ValueOfSlot(where.slot, y);
    case SweptRing::Hit::Between: {
      const double a = ValueOfSlot(where.slot, y);
      return a + where.fraction * (ValueOfSlot(where.next, y) - a);
    }
    case SweptRing::Hit::Default:
      break;
  }
  // Reached for a ring without samples and for an x that lies before the oldest recorded time.
  return mDefaultCurve->GetValue(y);
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& writer) const {
  const int version = 1;
  const Detail::TFunctionSlotsWriter<IFunction> values(mCurves.GetData(), mCurves.GetCount(), "value");
  const Serialization::CTypeSerializer defaultCurve(mDefaultCurve);
  bool result = writer.WriteInt("version", version);
  // The write stands left of && so that it still runs after an earlier one failed; the same holds
  // for the fields below.
  result = writer.WriteObject("values", values) && result;
  result =
      Detail::WriteRingPositions(writer, mTimes, mCurrentIndex, mMask, mPointsCount, mDuration, mPointsPerSecond) &&
      result;
  result = writer.WriteObject("defaultValue", defaultCurve) && result;
  return result;
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& reader) {
  const bool partial = reader.IsPartial();
  int version = 0;
  reader.ReadInt("version", version);

  // Curves: one run-time reader per slot, aimed at the slot's curve so that a curve of the stored
  // class is read in place.
  const int before = mCurves.GetCount();
  Detail::TSlotTargets<IFunction> targets;
  targets.SetSize(before, true);
  for (int i = 0; i < before; ++i) targets[i] = const_cast<IFunction*>(mCurves[i]);
  Detail::TFunctionSlotsReader<IFunction> values(targets, "value");
  const bool valuesRead = reader.ReadObject("values", values);
  if (valuesRead) {
    const int count = targets.GetCount();
    // Slots beyond the stored count are deleted before SetSize drops their pointers, and slots
    // gained are set to null before the loop below compares and deletes them.
    for (int i = count; i < before; ++i) delete mCurves[i];
    mCurves.SetSize(count, true);
    for (int i = before; i < count; ++i) mCurves[i] = nullptr;
    for (int i = 0; i < count; ++i) {
      // A target that still equals the slot's curve was read in place and must not be deleted. A
      // different one is a new object, which the ring takes over from here.
      if (targets[i] == nullptr || targets[i] == mCurves[i]) continue;
      delete mCurves[i];
      mCurves[i] = targets[i];
    }
  } else {
    const int read = targets.GetCount();
    for (int i = 0; i < read; ++i) {
      // After a failed read the ring keeps its own curves; only objects that the reader created
      // are deleted, as nothing else would own them.
      const bool current = i < before && targets[i] == mCurves[i];
      if (targets[i] != nullptr && !current) delete targets[i];
    }
  }

  Serialization::TDynamicVectorDeSerializer<Detail::CDoubleRing> times(mTimes, "time");
  const bool timesRead = reader.ReadObject("times", times);
  // With the times gone, a ring that still has curves fails the layout check below and is emptied.
  if (!timesRead && !partial) mTimes.SetSize(0, true);

  bool result = valuesRead && timesRead;
  result = Detail::ReadRingPositions(reader, mCurrentIndex, mMask, mPointsCount, mDuration, mPointsPerSecond) && result;

  IFunction* defaultCurve = const_cast<IFunction*>(mDefaultCurve);
  Serialization::TRuntimeDeSerializer<IFunction> defaultReader(&defaultCurve);
  // A read that leaves a null pointer counts as failed, which keeps mDefaultCurve non-null.
  const bool defaultRead = reader.ReadObject("defaultValue", defaultReader) && defaultCurve != nullptr;
  if (defaultRead) {
    if (defaultCurve != mDefaultCurve) {
      delete mDefaultCurve;
      mDefaultCurve = defaultCurve;
    }
  } else {
    if (defaultCurve != nullptr && defaultCurve != mDefaultCurve) delete defaultCurve;
    if (!partial) ResetDefaultCurve();
  }
  result = defaultRead && result;

  // This waits until curves, times and mask are all read, since it compares the three. A mismatch
  // empties the object, which a partial stream still reports as success.
  if (!Detail::IsValidRingLayout(mCurves.GetCount(), mTimes.GetCount(), mMask)) {
    EmptyRing();
    return partial;
  }
  // In a ring of 4, a stored index of 9 becomes 3 and a stored count of 7 becomes 4.
  Detail::FitRingPositions(GetRingLength(), mCurrentIndex, mPointsCount);
  return result || partial;
}

void CSweptCurvesFunction::ResetDefaultCurve() {
  delete mDefaultCurve;
  mDefaultCurve = new CConstantFunction(0.0);
}

void CSweptCurvesFunction::EmptyRing() {
  Clear();
  // Mask 0 with no slots is the layout IsValidRingLayout accepts for an object without a ring, and
  // a count of 0 sends GetValue to the default curve.
  mMask = 0;
  mCurrentIndex = 0;
  mPointsCount = 0;
  ResetDefaultCurve();
}

}  // namespace Orvel::Math
