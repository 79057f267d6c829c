#pragma once
// The recent history of a value as a function of time: f(x) is the value recorded x seconds before
// the newest sample (x <= 0), linear between samples, and the default outside the recorded stretch.
// Samples live in a ring whose length is a power of two.
#include "math/functions/IFunction.h"
#include "math/swept/SweptVectors.h"

namespace Orvel::Math {

class CSweptValues : public virtual IFunction {
 public:
  static constexpr const char* ClassId = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";

  // No ring until SetPointsCount.
  CSweptValues() = default;
  CSweptValues(const CSweptValues& other) = default;
  CSweptValues& operator=(const CSweptValues&) = delete;

  // An empty ring of n points, rounded up to a power of two (0 gives a ring of one slot).
  void SetPointsCount(unsigned n);
  void SetDuration(double seconds) { mDuration = seconds; }
  void SetDefaultValue(double value) { mDefaultValue = value; }
  // Appends a sample; refused (false) when its time is not after the newest one, is not a finite
  // number, or when there is no ring yet.
  bool AddValue(double time, double value);

  int GetRingLength() const { return mSamples.GetCount(); }
  int GetPointsCount() const { return mPointsCount; }
  int GetCurrentIndex() const { return mCurrentIndex; }
  double GetPointsPerSecond() const { return mPointsPerSecond; }
  double GetDuration() const { return mDuration; }
  double GetDefaultValue() const { return mDefaultValue; }

  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x) const override;
  CSweptValues* Clone() const override { return new CSweptValues(*this); }
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

 private:
  void EmptyRing();

  Detail::CDoubleRing mSamples;
  Detail::CDoubleRing mTimes;
  int mCurrentIndex = -1;
  int mMask = 0;
  int mPointsCount = 0;
  double mDuration = 0.0;
  double mPointsPerSecond = 0.0;
  double mDefaultValue = 0.0;
};

}  // namespace Orvel::Math
