/*
 * Records numbers against time in two parallel rings and interpolates between them. SetPointsCount
 * sizes both rings, AddValue writes the same slot in each, and GetValue lets SweptRing::Locate
 * pick the slots from the times alone. DeSerialize checks the restored rings against the mask
 * before the positions are used again.
 */
#include "math/swept/CSweptValues.h"

#include <cmath>

#include "core/serialization/TVectorSerializer.h"
#include "math/swept/SweptRing.h"
#include "math/swept/SweptRingLayout.h"

namespace Orvel::Math {

void CSweptValues::SetPointsCount(unsigned n) {
  const int length = SweptRing::RingLength(n);
  mSamples.SetSize(length, true);
  mTimes.SetSize(length, true);
  for (int i = 0; i < length; ++i) mSamples[i] = 0.0;
  // The length is a power of two, so the mask wraps an index: a request of 5 gives 8 slots and
  // mask 7, and 8 & 7 is 0.
  mMask = length - 1;
  mCurrentIndex = -1;
  mPointsCount = 0;
}

bool CSweptValues::AddValue(double time, double value) {
  const int length = mSamples.GetCount();
  if (length == 0 || !std::isfinite(time)) return false;
  // Written as a negated comparison so that a NaN among restored times also refuses the sample.
  if (mCurrentIndex != -1 && !(time > mTimes[mCurrentIndex & mMask])) return false;
  mCurrentIndex = (mCurrentIndex + 1) & mMask;
  if (mPointsCount < length) ++mPointsCount;
  mSamples[mCurrentIndex] = value;
  mTimes[mCurrentIndex] = time;
  if (mPointsCount > 1) {
    const double oldest = mTimes[(mCurrentIndex - mPointsCount + 1) & mMask];
    // Strictly rising times keep this divisor above zero. Samples at 1, 2 and 3 seconds give 2 /
    // (3 - 1) = 1 point per second.
    mPointsPerSecond = (mPointsCount - 1) / (mTimes[mCurrentIndex] - oldest);
  }
  return true;
}

double CSweptValues::GetValue(double x) const {
  const SweptRing::Location where =
      SweptRing::Locate(mTimes.GetData(), mMask, mCurrentIndex, mPointsCount, mPointsPerSecond, x);
  switch (where.hit) {
    case SweptRing::Hit::Newest:
      return mSamples[where.slot];
    case SweptRing::Hit::Between: {
      const double a = mSamples[where.slot];
      // With 10 recorded at 2 s and 20 at 3 s as the newest, x = -0.5 aims at 2.5 s; the fraction
      // is 0.5 and the result 15.
      return a + where.fraction * (mSamples[where.next] - a);
    }
    case SweptRing::Hit::Default:
      break;
  }
  return mDefaultValue;
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& writer) const {
  const int version = 1;
  const Serialization::TVectorSerializer<Detail::CDoubleRing> values(mSamples, "value");
  bool result = writer.WriteInt("version", version);
  result = writer.WriteObject("values", values) && result;
  result =
      Detail::WriteRingPositions(writer, mTimes, mCurrentIndex, mMask, mPointsCount, mDuration, mPointsPerSecond) &&
      result;
  result = writer.WriteDouble("defaultValue", mDefaultValue) && result;
  return result;
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& reader) {
  int version = 0;
  bool result = reader.ReadInt("version", version);
  Serialization::TDynamicVectorDeSerializer<Detail::CDoubleRing> values(mSamples, "value");
  Serialization::TDynamicVectorDeSerializer<Detail::CDoubleRing> times(mTimes, "time");
  // Each read runs even after a failed one, so a missing field does not keep later ones from being
  // restored.
  result = reader.ReadObject("values", values) && result;
  result = reader.ReadObject("times", times) && result;
  result = Detail::ReadRingPositions(reader, mCurrentIndex, mMask, mPointsCount, mDuration, mPointsPerSecond) && result;
  result = Detail::ReadRingField(reader, "defaultValue", mDefaultValue) && result;

  // Values and times carry separate stored counts, so they can disagree with each other or with
  // the mask; indexing them would then leave a ring.
  if (!Detail::IsValidRingLayout(mSamples.GetCount(), mTimes.GetCount(), mMask)) {
    EmptyRing();
    return reader.IsPartial();
  }
  Detail::FitRingPositions(GetRingLength(), mCurrentIndex, mPointsCount);
  return result || reader.IsPartial();
}

void CSweptValues::EmptyRing() {
  mSamples.SetSize(0, true);
  mTimes.SetSize(0, true);
  mMask = 0;
  mCurrentIndex = 0;
  mPointsCount = 0;
  mDefaultValue = 0.0;
}

}  // namespace Orvel::Math
