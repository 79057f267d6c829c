/*
 * Holds doubles in one growable array and makes sure that a value the caller never supplied reads
 * as zero, both at construction and after growth.
 */
#include "dsp/properties/CDynamicParamsValues.h"

#include <algorithm>

namespace Orvel::Audio::DSP {

// A negative count gives an empty vector. When `values` is given it must hold at least count
// doubles.
CDynamicParamsValues::CDynamicParamsValues(int count, const double* values) : mValues(count > 0 ? count : 0) {
  double* data = mValues.GetData();
  const int n = mValues.GetCount();
  if (values) {
    std::copy(values, values + n, data);
  } else {
    std::fill(data, data + n, 0.0);
  }
}

CDynamicParamsValues::CDynamicParamsValues(const CDynamicParamsValues& other)
    : Containers::IConstCount(),
      Containers::IConstValueVector<double>(),
      Containers::IValueVector<double>(),
      mValues(other.mValues) {}

CDynamicParamsValues& CDynamicParamsValues::operator=(const CDynamicParamsValues& other) {
  mValues = other.mValues;
  return *this;
}

void CDynamicParamsValues::SetSize(int count, bool allowShrink) {
  const int before = mValues.GetCount();
  const int capacity = mValues.GetCapacity();
  mValues.SetSize(count, allowShrink);
  // Zero what was never written: new slots of a new array, or slots past the old count.
  const int from = mValues.GetCapacity() != capacity ? std::min(before, mValues.GetCount()) : before;
  double* data = mValues.GetData();
  // Growing from 2 to 5 zeroes slots 2 to 4, which may still hold values from an earlier, larger
  // size. After a shrink the loop has nothing to do.
  for (int i = from; i < mValues.GetCount(); ++i) data[i] = 0.0;
}

}  // namespace Orvel::Audio::DSP
