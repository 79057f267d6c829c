/*
 * Tracks how filter properties move across a block, using two sets and one increment list per
 * kind. After Setup, the caller writes new values into the next set and raises their flags, then
 * calls ComputeIncrements, and CommitNextValues once the block is done. The flags decide both
 * which items get an increment and which are carried over. Both sets must hold equal values
 * wherever no flag is raised.
 */
#include "dsp/properties/CFilterPropertiesVariations.h"

#include <algorithm>

#include "dsp/filter/IFilter.h"
#include "dsp/properties/CFilterPropertiesAdapter.h"

namespace Orvel::Audio::DSP {

namespace {

// Makes `current` hold the items of `next` wherever a flag is raised (one retain, one release).
template <class Values>
void ShareChangedItems(Values& current, const Values& next, const CFilterProperties::DirtyFlags& flags) {
  // Stops at the shortest of the three, so sets of different sizes are not read past their ends.
  const int n = std::min({current.GetCount(), next.GetCount(), flags.GetCount()});
  for (int i = 0; i < n; ++i) {
    if (flags.Get(i).IsDirty()) current.SetHolder(i, next.GetHolder(i));
  }
}

}  // namespace

CFilterPropertiesVariations::CFilterPropertiesVariations() : mCurrent(&mSets[0]), mNext(&mSets[1]) {}

const IIncrementsList& CFilterPropertiesVariations::GetVariations(int kind) const {
  if (kind < 0 || kind >= kPropertyKindsCount) return mNoList;
  return mLists[kind];
}

void CFilterPropertiesVariations::PrepareLists(const int (&counts)[kPropertyKindsCount], int order) {
  // ComputeIncrements fills only the first vector; at least that one must be in place.
  order = std::max(order, 1);
  for (int k = 0; k < kPropertyKindsCount; ++k) {
    // After a setup with order 4, one with order 2 still resizes all 4 vectors if the capacity is
    // 4, so none keeps a length from the earlier counts.
    IncrementsList& list = mLists[k];
    // The lists only grow; every reserved vector gets its final size now.
    const int entries = std::max(order, list.GetVector().GetCapacity());
    list.SetSize(entries, false);
    for (int j = 0; j < entries; ++j) list.GetVector()[j].SetSize(counts[k], false);
    // A count of zero means no change, while the vectors behind it keep their storage for
    // ComputeIncrements.
    list.SetSize(0, false);
  }
}

void CFilterPropertiesVariations::Setup(const IFilter& filter, int order) {
  int counts[kPropertyKindsCount];
  GetInputCounts(filter, counts);
  Setup(counts, order);
}

void CFilterPropertiesVariations::Setup(const int (&counts)[kPropertyKindsCount], int order) {
  mSets[0].SetupFrom(counts);
  mSets[1].SetupFrom(counts);
  PrepareLists(counts, order);
}

void CFilterPropertiesVariations::ComputeIncrements(int samplesCount) {
  // A block without samples gives zero increments instead of a division by zero.
  const double r = samplesCount > 0 ? 1.0 / samplesCount : 0.0;
  for (int k = 0; k < kPropertyKindsCount; ++k) {
    IncrementsList& list = mLists[k];
    const CFilterProperties::DirtyFlags& flags = mNext->Dirty(k);
    const int n = flags.GetCount();
    list.SetSize(1, false);
    CDynamicParamsValues& increments = list.GetVector()[0];
    increments.SetSize(n, false);
    bool any = false;
    for (int i = 0; i < n; ++i) {
      double value = 0.0;
      if (flags.Get(i).IsDirty()) {
        any = true;
        // A parameter going from 0.5 to 2.5 over 64 samples gets 0.03125; a changed string or
        // curve gets 1/64, its share of the block per sample.
        value = k == kParamsKind ? (mNext->Params().Get(i) - mCurrent->Params().Get(i)) * r : r;
      }
      // Zeros are written too, because the vector still holds the increments of an earlier block.
      increments.Set(i, value);
    }
    // Flags decide this, not values: a flagged parameter with an equal value leaves a list of one
    // all-zero vector.
    if (!any) list.SetSize(0, false);
  }
}

void CFilterPropertiesVariations::CommitNextValues() {
  const CFilterProperties::DirtyFlags& paramFlags = mNext->Dirty(kParamsKind);
  const int n = std::min({paramFlags.GetCount(), mNext->Params().GetCount(), mCurrent->Params().GetCount()});
  for (int i = 0; i < n; ++i) {
    // Old values are brought up to date before the swap. With 1.0 in current and a flagged 3.0 in
    // next, both hold 3.0 afterwards, so the next block starts from equal sets.
    if (paramFlags.Get(i).IsDirty()) mCurrent->Params().Set(i, mNext->Params().Get(i));
  }
  ShareChangedItems(mCurrent->Strings(), mNext->Strings(), mNext->Dirty(kStringsKind));
  ShareChangedItems(mCurrent->Curves(), mNext->Curves(), mNext->Dirty(kCurvesKind));
  ShareChangedItems(mCurrent->Surfaces(), mNext->Surfaces(), mNext->Dirty(kSurfacesKind));
  ShareChangedItems(mCurrent->CustomProperties(), mNext->CustomProperties(), mNext->Dirty(kCustomPropertiesKind));
  // Pointers and adapters taken from either set before this now see the opposite role.
  std::swap(mCurrent, mNext);
  mCurrent->ClearDirtyFlags();
  mNext->ClearDirtyFlags();
  for (auto& list : mLists) list.SetSize(0, false);
}

}  // namespace Orvel::Audio::DSP
