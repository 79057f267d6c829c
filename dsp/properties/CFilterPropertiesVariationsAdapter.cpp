/*
 * Gives a sub-filter its own view of a parent's two property sets and increments. Attach records
 * the parent and its present sets, then SetWindow narrows values, flags and increments alike. The
 * increment lists are built from the parent's state at that moment, so the parent's
 * ComputeIncrements has to run first.
 */
#include "dsp/properties/CFilterPropertiesVariationsAdapter.h"

#include <algorithm>

#include "dsp/filter/IFilter.h"

namespace Orvel::Audio::DSP {

const IIncrementsList& CFilterPropertiesVariationsAdapter::GetVariations(int kind) const {
  if (kind < 0 || kind >= kPropertyKindsCount) return mNoList;
  return mLists[kind];
}

void CFilterPropertiesVariationsAdapter::Attach(const IConstFilterPropertiesVariations& parent) {
  mParent = &parent;
  mCurrent.Attach(&parent.GetCurrentProperties());
  mNext.Attach(&parent.GetNextProperties());
  for (int k = 0; k < kPropertyKindsCount; ++k) SetWindow(k, 0, -1);
}

void CFilterPropertiesVariationsAdapter::SetWindow(int kind, int offset, int count) {
  if (kind < 0 || kind >= kPropertyKindsCount) return;
  mCurrent.SetWindow(kind, offset, count);
  mNext.SetWindow(kind, offset, count);
  WindowList& list = mLists[kind];
  // Without a parent there are no increments to show.
  if (!mParent) {
    list.SetSize(0, false);
    return;
  }
  const IIncrementsList& source = mParent->GetVariations(kind);
  int c = source.GetCount();
  list.SetSize(c, false);
  for (int j = 0; j < c; ++j) list.GetVector()[j].SetWindow(&source.Get(j), offset, count);
  // Only trailing vectors are dropped, so the rest keep their positions. With increments 0, 0,
  // 0.25, 0 the window at offset 0, count 2 ends with an empty list, while offset 2, count 2 keeps
  // its vector. A window over the whole parent keeps the parent's count.
  if (!(offset == 0 && count == -1)) {
    while (c > 0) {
      const auto& window = list.GetVector()[c - 1];
      bool zero = true;
      for (int i = 0; i < window.GetCount() && zero; ++i) zero = window.Get(i) == 0.0;
      if (!zero) break;
      --c;
    }
    list.SetSize(c, false);
  }
}

void CFilterPropertiesVariationsAdapter::SetWindowsForFilter(const IFilter& filter, int index) {
  int counts[kPropertyKindsCount];
  GetInputCounts(filter, counts);
  for (int k = 0; k < kPropertyKindsCount; ++k) SetWindow(k, index * counts[k], counts[k]);
}

void CFilterPropertiesVariationsAdapter::Reserve(int order) {
  order = std::max(order, 0);
  for (auto& list : mLists) {
    // The first call sets up the storage and the second hides it without giving it up. This
    // empties the lists, so reserve before attaching.
    list.SetSize(order, true);
    list.SetSize(0, false);
  }
}

}  // namespace Orvel::Audio::DSP
