#pragma once
// The recent history of a curve as a surface: f(x, y) is the curve recorded x seconds before the
// newest one (x <= 0), evaluated at y, linear in time between the two neighbouring curves, and the
// default curve outside the recorded stretch. The object owns every curve of its ring.
#include "core/containers/GrowthStrategies.h"
#include "core/containers/TDynamicVector.h"
#include "math/functions/IBinaryFunction.h"
#include "math/functions/IFunction.h"
#include "math/swept/SweptVectors.h"

namespace Orvel::Math {

class CSweptCurvesFunction : public virtual IBinaryFunction {
 public:
  static constexpr const char* ClassId = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";

  // No ring until SetPointsCount; the default curve is a constant 0.
  CSweptCurvesFunction();
  // Clones the default curve and every curve of the ring.
  CSweptCurvesFunction(const CSweptCurvesFunction& other);
  CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;
  ~CSweptCurvesFunction() override;

  // An empty ring of n points, rounded up to a power of two (0 gives a ring of one slot).
  void SetPointsCount(unsigned n);
  void SetDuration(double seconds) { mDuration = seconds; }
  // Keeps a clone of the curve.
  void SetDefaultCurve(const IFunction& curve);
  // Appends a clone of the curve; refused (false) as CSweptValues::AddValue refuses.
  bool AddCurve(double time, const IFunction& curve);
  // Deletes every curve of the ring and empties it (the positions are left as they are).
  void Clear();

  int GetRingLength() const { return mCurves.GetCount(); }
  int GetPointsCount() const { return mPointsCount; }
  int GetCurrentIndex() const { return mCurrentIndex; }
  double GetPointsPerSecond() const { return mPointsPerSecond; }
  double GetDuration() const { return mDuration; }
  const IFunction& GetDefaultCurve() const { return *mDefaultCurve; }
  // The curve of a ring slot, or null for an empty slot.
  const IFunction* GetCurve(int slot) const { return mCurves[slot]; }

  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  const char* GetClassId() const override { return ClassId; }
  double GetValue(double x, double y) const override;
  CSweptCurvesFunction* Clone() const override { return new CSweptCurvesFunction(*this); }
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

 private:
  // An empty slot inside the recorded stretch stands for the default curve.
  double ValueOfSlot(int slot, double y) const {
    const IFunction* curve = mCurves[slot];
    return curve != nullptr ? curve->GetValue(y) : mDefaultCurve->GetValue(y);
  }
  void ResetDefaultCurve();
  void EmptyRing();

  Core::TDynamicVector<const IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> mCurves;
  Detail::CDoubleRing mTimes;
  int mCurrentIndex = -1;
  int mMask = 0;
  int mPointsCount = 0;
  double mDuration = 0.0;
  double mPointsPerSecond = 0.0;
  const IFunction* mDefaultCurve;  // owned, never null
};

}  // namespace Orvel::Math
