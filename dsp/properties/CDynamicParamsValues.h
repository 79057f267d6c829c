#pragma once
// A growable vector of doubles: parameter values of a property set and per-sample increments.
// Indices are not checked; callers stay within GetCount().
#include "core/containers/IVector.h"
#include "core/containers/TDynamicVector.h"

namespace Orvel::Audio::DSP {

class CDynamicParamsValues final : public virtual Containers::IValueVector<double> {
 public:
  // count values, copied from `values` when given, zeros otherwise.
  explicit CDynamicParamsValues(int count = 0, const double* values = nullptr);
  CDynamicParamsValues(const CDynamicParamsValues& other);
  // Takes the other's count and values; the storage is replaced (not kept) when it is too small
  // or more than one slot too large.
  CDynamicParamsValues& operator=(const CDynamicParamsValues& other);
  ~CDynamicParamsValues() override = default;

  int GetCount() const override { return mValues.GetCount(); }
  double Get(int index) const override { return mValues[index]; }
  void Set(int index, double value) override { mValues[index] = value; }
  void SetCount(int count) override { SetSize(count, true); }

  // Keeps the values up to the new count; without allowShrink the storage never shrinks. New
  // values are zero.
  void SetSize(int count, bool allowShrink);
  int GetCapacity() const { return mValues.GetCapacity(); }
  const double* GetData() const { return mValues.GetData(); }

 private:
  Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier> mValues;
};

}  // namespace Orvel::Audio::DSP
