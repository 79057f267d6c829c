#pragma once
// Shows a window of each kind of another property set (not owned), so that a filter built from
// sub-filters can hand each of them its own part of one set. Windows are trusted to fit the parent.
#include "core/containers/TVectorAdapter.h"
#include "dsp/properties/IFilterProperties.h"

namespace Orvel::Audio::DSP {

class IFilter;

class CFilterPropertiesAdapter : public virtual IConstFilterProperties {
 public:
  // Every window covers the whole parent vector.
  explicit CFilterPropertiesAdapter(const IConstFilterProperties* parent = nullptr);
  CFilterPropertiesAdapter(const CFilterPropertiesAdapter&) = delete;
  CFilterPropertiesAdapter& operator=(const CFilterPropertiesAdapter&) = delete;
  ~CFilterPropertiesAdapter() override = default;

  void Attach(const IConstFilterProperties* parent);
  // Items offset .. offset + count - 1 of the kind, values and flags together; count -1 follows the
  // whole parent vector.
  void SetWindow(int kind, int offset, int count);
  // For each kind with n inputs of the filter: offset index * n, count n.
  void SetWindowsForFilter(const IFilter& filter, int index);

  const Containers::IConstValueVector<double>& GetParamsValues() const override { return mParams; }
  const Containers::IConstValueVector<IStringItem&>& GetStringsValues() const override { return mStrings; }
  const Containers::IConstValueVector<ICurveItem&>& GetCurvesValues() const override { return mCurves; }
  const Containers::IConstValueVector<ISurfaceItem&>& GetSurfacesValues() const override { return mSurfaces; }
  const Containers::IConstValueVector<ICustomPropertyItem&>& GetCustomPropertiesValues() const override {
    return mCustomProperties;
  }
  const Containers::IConstVector<Core::IDirty>& GetDirtyFlags(int kind) const override;

 private:
  Containers::TConstValueVectorAdapter<double> mParams;
  Containers::TConstValueVectorAdapter<IStringItem&> mStrings;
  Containers::TConstValueVectorAdapter<ICurveItem&> mCurves;
  Containers::TConstValueVectorAdapter<ISurfaceItem&> mSurfaces;
  Containers::TConstValueVectorAdapter<ICustomPropertyItem&> mCustomProperties;
  Containers::TConstVectorAdapter<Core::IDirty> mDirty[kPropertyKindsCount];
  Containers::TConstVectorAdapter<Core::IDirty> mNoFlags;
};

// Counts of a filter's inputs by kind.
void GetInputCounts(const IFilter& filter, int (&counts)[kPropertyKindsCount]);

}  // namespace Orvel::Audio::DSP
