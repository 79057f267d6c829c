/*
 * Keeps the value vector and the flag vector of each kind at the same length. A filter's input
 * counts, gathered by GetInputCounts, drive the resizing, and readers then use the flags to find
 * the values that changed. Clearing the flags leaves the values as they are.
 */
#include "dsp/properties/CFilterProperties.h"

#include "dsp/filter/IFilter.h"
#include "dsp/properties/CFilterPropertiesAdapter.h"

namespace Orvel::Audio::DSP {

// An unknown kind yields the empty flag vector, so the answer is false.
bool AnyDirty(const IConstFilterProperties& properties, int kind) {
  const auto& flags = properties.GetDirtyFlags(kind);
  const int n = flags.GetCount();
  for (int i = 0; i < n; ++i) {
    if (flags.Get(i).IsDirty()) return true;
  }
  return false;
}

const Containers::IConstVector<Core::IDirty>& CFilterProperties::GetDirtyFlags(int kind) const {
  if (kind < 0 || kind >= kPropertyKindsCount) return mNoFlags;
  return mDirty[kind];
}

Containers::IVector<Core::IDirty>& CFilterProperties::GetDirtyFlags(int kind) {
  if (kind < 0 || kind >= kPropertyKindsCount) return mNoFlags;
  return mDirty[kind];
}

void CFilterProperties::SetupFrom(const IFilter& filter) {
  int counts[kPropertyKindsCount];
  GetInputCounts(filter, counts);
  SetupFrom(counts);
}

void CFilterProperties::SetupFrom(const int (&counts)[kPropertyKindsCount]) {
  mParams.SetSize(counts[kParamsKind], false);
  mStrings.SetCount(counts[kStringsKind]);
  mCurves.SetCount(counts[kCurvesKind]);
  mSurfaces.SetCount(counts[kSurfacesKind]);
  mCustomProperties.SetCount(counts[kCustomPropertiesKind]);
  for (int k = 0; k < kPropertyKindsCount; ++k) {
    // The old count has to be read before the resize: going from 5 inputs to 2 and then to 4 must
    // clear flags 2 and 3 but leave 0 and 1 as they were.
    const int before = mDirty[k].GetCount();
    mDirty[k].SetSize(counts[k], false);
    // Flags kept behind the count from an earlier, larger size come back clear.
    for (int i = before; i < counts[k]; ++i) mDirty[k].Get(i).Clear();
  }
}

void CFilterProperties::ClearDirtyFlags() {
  for (auto& flags : mDirty) {
    for (int i = 0; i < flags.GetCount(); ++i) flags.Get(i).Clear();
  }
}

}  // namespace Orvel::Audio::DSP
