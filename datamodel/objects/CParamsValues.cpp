/*
 * Keeps doubles in a buffer inside the object or, above eight values, in a heap array, with the
 * value pointer alone telling which one is in use and must be freed.
 */
#include "datamodel/objects/CParamsValues.h"

#include <algorithm>

namespace Orvel::Audio::DSP {

CParamsValues::CParamsValues(int count, const double* values) {
  if (count <= 0) return;
  mCount = count;
  if (count > kInlineValues) mValues = new double[static_cast<std::size_t>(count)]();
  if (values != nullptr) std::copy(values, values + count, mValues);
}

CParamsValues::CParamsValues(const Containers::IConstValueVector<double>& other) : CParamsValues(other.GetCount()) {
  for (int i = 0; i < mCount; ++i) mValues[i] = other.Get(i);
}

CParamsValues::CParamsValues(const CParamsValues& other) : CParamsValues(other.mCount, other.mValues) {}

CParamsValues::~CParamsValues() {
  if (!IsInline()) delete[] mValues;
}

// Growing from 8 to 9 values moves them to the heap; shrinking back to 8 moves them inline and
// frees the array.
void CParamsValues::SetCount(int count) {
  if (count < 0) count = 0;
  if (count == mCount) return;
  const int kept = std::min(count, mCount);
  double* values = count > kInlineValues ? new double[static_cast<std::size_t>(count)]() : mInline;
  if (values != mValues) {
    std::copy(mValues, mValues + kept, values);
    if (!IsInline()) delete[] mValues;
  }
  // Shrinking inline leaves old numbers past the count, so growth must clear them: going 5, 3, 5
  // gives 0 in the last two places.
  std::fill(values + kept, values + count, 0.0);
  mValues = values;
  mCount = count;
}

int CConstParamsValuesMux::GetCount() const {
  return (mFirst ? mFirst->GetCount() : 0) + (mSecond ? mSecond->GetCount() : 0);
}

double CConstParamsValuesMux::Get(int index) const {
  const int firstCount = mFirst ? mFirst->GetCount() : 0;
  if (index < 0) return 0.0;
  if (index < firstCount) return mFirst->Get(index);
  // With 3 values in the first vector, index 4 becomes index 1 of the second.
  index -= firstCount;
  if (mSecond == nullptr || index >= mSecond->GetCount()) return 0.0;
  return mSecond->Get(index);
}

}  // namespace Orvel::Audio::DSP
