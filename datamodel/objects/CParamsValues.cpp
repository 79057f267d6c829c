#include "datamodel/objects/CParamsValues.h"

#include <algorithm>

namespace Orvel::Audio::DSP {

CParamsValues::CParamsValues(int count, const double* values) {
  if (count <= 0) return;
  mCount = count;
  mValues = new double[static_cast<std::size_t>(count)]();
  if (values != nullptr) std::copy(values, values + count, mValues);
}

CParamsValues::CParamsValues(const Containers::IConstValueVector<double>& other) : CParamsValues(other.GetCount()) {
  for (int i = 0; i < mCount; ++i) mValues[i] = other.Get(i);
}

CParamsValues::CParamsValues(const CParamsValues& other) : CParamsValues(other.mCount, other.mValues) {}

CParamsValues::~CParamsValues() {
  delete[] mValues;
}

void CParamsValues::SetCount(int count) {
  if (count < 0) count = 0;
  if (count == mCount) return;
  double* values = count > 0 ? new double[static_cast<std::size_t>(count)]() : nullptr;
  std::copy(mValues, mValues + std::min(count, mCount), values);
  delete[] mValues;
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
  index -= firstCount;
  if (mSecond == nullptr || index >= mSecond->GetCount()) return 0.0;
  return mSecond->Get(index);
}

}  // namespace Orvel::Audio::DSP
