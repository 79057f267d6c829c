#pragma once
// A window of another variations object (not owned), so each sub-filter of a composite filter sees
// only its own items. The parent's sets swap at every commit: attach again at the start of every
// block, then set the windows.
#include "core/containers/TDynamicCollection.h"
#include "core/containers/TVectorAdapter.h"
#include "dsp/properties/CFilterPropertiesAdapter.h"
#include "dsp/properties/IConstFilterPropertiesVariations.h"

namespace Orvel::Audio::DSP {

class CFilterPropertiesVariationsAdapter : public virtual IConstFilterPropertiesVariations {
 public:
  using WindowList = CoreUtilities::TDynamicCollection<Containers::TConstValueVectorAdapter<double>,
                                                       Containers::IConstValueVector<double>, IIncrementsList>;

  CFilterPropertiesVariationsAdapter() = default;
  CFilterPropertiesVariationsAdapter(const CFilterPropertiesVariationsAdapter&) = delete;
  CFilterPropertiesVariationsAdapter& operator=(const CFilterPropertiesVariationsAdapter&) = delete;
  ~CFilterPropertiesVariationsAdapter() override = default;

  // Every kind's window becomes the whole of the parent's.
  void Attach(const IConstFilterPropertiesVariations& parent);
  // The window of the kind on both sets and on the increments. A partial window drops trailing
  // increment vectors that are all zero inside it, so a sub-filter whose items did not change
  // sees no variation of the kind.
  void SetWindow(int kind, int offset, int count);
  // For each kind with m inputs of the filter: offset index * m, count m.
  void SetWindowsForFilter(const IFilter& filter, int index);
  // Room for `order` increment vectors per kind, so that SetWindow allocates nothing.
  void Reserve(int order);

  const IConstFilterProperties& GetCurrentProperties() const override { return mCurrent; }
  const IConstFilterProperties& GetNextProperties() const override { return mNext; }
  const IIncrementsList& GetVariations(int kind) const override;

 private:
  CFilterPropertiesAdapter mCurrent;
  CFilterPropertiesAdapter mNext;
  WindowList mLists[kPropertyKindsCount];
  WindowList mNoList;
  const IConstFilterPropertiesVariations* mParent = nullptr;
};

}  // namespace Orvel::Audio::DSP
