#pragma once
// The engine writes a block's changes into the next set, computes the increments before the block
// and commits after it. After Setup, ComputeIncrements and CommitNextValues allocate nothing.
#include "core/containers/TDynamicCollection.h"
#include "dsp/properties/CFilterProperties.h"
#include "dsp/properties/IConstFilterPropertiesVariations.h"

namespace Orvel::Audio::DSP {

class CFilterPropertiesVariations : public virtual IConstFilterPropertiesVariations {
 public:
  using IncrementsList =
      CoreUtilities::TDynamicCollection<CDynamicParamsValues, Containers::IConstValueVector<double>, IIncrementsList>;

  CFilterPropertiesVariations();
  CFilterPropertiesVariations(const CFilterPropertiesVariations&) = delete;
  CFilterPropertiesVariations& operator=(const CFilterPropertiesVariations&) = delete;
  ~CFilterPropertiesVariations() override = default;

  // Sizes both sets for the filter and reserves `order` increment vectors per kind (at least one).
  void Setup(const IFilter& filter, int order);
  void Setup(const int (&counts)[kPropertyKindsCount], int order);
  // As Setup, with the filter's defaults in both sets; only the current set keeps its flags raised.
  void SetupWithDefaults(const IFilter& filter, int order);

  void ComputeIncrements(int samplesCount);
  // Takes the changed items over into the current set, swaps the roles of the two sets, clears
  // every flag and empties every increment list.
  void CommitNextValues();

  CFilterProperties& GetCurrent() { return *mCurrent; }
  CFilterProperties& GetNext() { return *mNext; }

  const IConstFilterProperties& GetCurrentProperties() const override { return *mCurrent; }
  const IConstFilterProperties& GetNextProperties() const override { return *mNext; }
  const IIncrementsList& GetVariations(int kind) const override;

 private:
  void PrepareLists(const int (&counts)[kPropertyKindsCount], int order);

  CFilterProperties mSets[2];
  CFilterProperties* mCurrent;
  CFilterProperties* mNext;
  IncrementsList mLists[kPropertyKindsCount];
  IncrementsList mNoList;
};

}  // namespace Orvel::Audio::DSP
