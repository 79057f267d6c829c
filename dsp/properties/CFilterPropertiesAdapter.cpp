/*
 * Forwards reads to windows over a parent set and copies no values. Attach picks the parent and
 * opens every window fully, after which SetWindow or SetWindowsForFilter narrows them. Flags move
 * together with their values, so index i means the same item in both.
 */
#include "dsp/properties/CFilterPropertiesAdapter.h"

#include "dsp/filter/IFilter.h"

namespace Orvel::Audio::DSP {

// Fills the array in EPropertyKind order; the property sets and both adapters size or place their
// vectors by it.
void GetInputCounts(const IFilter& filter, int (&counts)[kPropertyKindsCount]) {
  counts[kParamsKind] = filter.GetInputParamsInfos().GetCount();
  counts[kStringsKind] = filter.GetInputStringsInfos().GetCount();
  counts[kCurvesKind] = filter.GetInputCurvesInfos().GetCount();
  counts[kSurfacesKind] = filter.GetInputSurfacesInfos().GetCount();
  counts[kCustomPropertiesKind] = filter.GetInputCustomPropertiesInfos().GetCount();
}

CFilterPropertiesAdapter::CFilterPropertiesAdapter(const IConstFilterProperties* parent) {
  Attach(parent);
}

// Replaces any narrower windows from before. A null parent leaves the adapter without a source.
void CFilterPropertiesAdapter::Attach(const IConstFilterProperties* parent) {
  mParams.SetWindow(parent ? &parent->GetParamsValues() : nullptr);
  mStrings.SetWindow(parent ? &parent->GetStringsValues() : nullptr);
  mCurves.SetWindow(parent ? &parent->GetCurvesValues() : nullptr);
  mSurfaces.SetWindow(parent ? &parent->GetSurfacesValues() : nullptr);
  mCustomProperties.SetWindow(parent ? &parent->GetCustomPropertiesValues() : nullptr);
  for (int k = 0; k < kPropertyKindsCount; ++k) mDirty[k].SetWindow(parent ? &parent->GetDirtyFlags(k) : nullptr);
}

void CFilterPropertiesAdapter::SetWindow(int kind, int offset, int count) {
  switch (kind) {
    case kParamsKind:
      // Offsets count from the start of the parent's vector, not from the present window, so
      // repeated calls do not add up.
      mParams.SetWindow(mParams.GetSource(), offset, count);
      break;
    case kStringsKind:
      mStrings.SetWindow(mStrings.GetSource(), offset, count);
      break;
    case kCurvesKind:
      mCurves.SetWindow(mCurves.GetSource(), offset, count);
      break;
    case kSurfacesKind:
      mSurfaces.SetWindow(mSurfaces.GetSource(), offset, count);
      break;
    case kCustomPropertiesKind:
      mCustomProperties.SetWindow(mCustomProperties.GetSource(), offset, count);
      break;
    default:
      // Leaves before mDirty is indexed with an unknown kind.
      return;
  }
  mDirty[kind].SetWindow(mDirty[kind].GetSource(), offset, count);
}

void CFilterPropertiesAdapter::SetWindowsForFilter(const IFilter& filter, int index) {
  int counts[kPropertyKindsCount];
  GetInputCounts(filter, counts);
  // The parent must hold equally sized blocks, one per sub-filter. With 3 parameters and index 2
  // the offset is 6, so the window shows items 6 to 8.
  for (int k = 0; k < kPropertyKindsCount; ++k) SetWindow(k, index * counts[k], counts[k]);
}

const Containers::IConstVector<Core::IDirty>& CFilterPropertiesAdapter::GetDirtyFlags(int kind) const {
  if (kind < 0 || kind >= kPropertyKindsCount) return mNoFlags;
  return mDirty[kind];
}

}  // namespace Orvel::Audio::DSP
