// Filling a property set with a filter's default input values.
#include "core/ownership/TOwnership.h"
#include "datamodel/objects/CCurveInfo.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/objects/CSurfaceInfo.h"
#include "dsp/filter/IFilter.h"
#include "dsp/properties/CFilterPropertiesAdapter.h"
#include "dsp/properties/CFilterPropertiesVariations.h"
#include "math/functions/IBinaryFunction.h"
#include "math/functions/IFunction.h"

namespace Orvel::Audio::DSP {

namespace {

// Stores a new item at i (the set then holds the only reference) and raises the flag.
template <class Values, class Item, class... Args>
void StoreNewItem(Values& values, CFilterProperties::DirtyFlags& flags, int i, Args&&... args) {
  auto* item = new Item(std::forward<Args>(args)...);
  // The set takes its own reference here, so the one from creation can be released next; releasing
  // first would destroy the item before it was stored.
  values.Set(i, *item);
  item->Release();
  flags.Get(i).SetDirty();
}

}  // namespace

void CFilterProperties::FillFromDefaults(const IFilter& filter) {
  using namespace DataModel::Objects;
  // Sizing comes first because the loops below write by index into both the values and the flags.
  SetupFrom(filter);

  const auto& params = filter.GetInputParamsInfos();
  for (int i = 0; i < params.GetCount(); ++i) {
    mParams.Set(i, params.Get(i).GetDefault());
    // The flag is raised even when the default equals the value already stored, so a refill marks
    // every input as changed.
    mDirty[kParamsKind].Get(i).SetDirty();
  }
  const auto& strings = filter.GetInputStringsInfos();
  for (int i = 0; i < strings.GetCount(); ++i) {
    StoreNewItem<StringValues, Core::RefCountItem<const char*, Core::CCharString>>(mStrings, mDirty[kStringsKind], i,
                                                                                   strings.Get(i).GetDefaultText());
  }
  const auto& curves = filter.GetInputCurvesInfos();
  for (int i = 0; i < curves.GetCount(); ++i) {
    // The item owns a clone, so the stored curve does not depend on the filter's default object
    // staying alive. Surfaces and custom properties work the same way.
    StoreNewItem<CurveValues, Core::RefCountItem<const Math::IFunction&, Core::OwnedPtr<Math::IFunction>>>(
        mCurves, mDirty[kCurvesKind], i, curves.Get(i).GetDefaultCurve().Clone());
  }
  const auto& surfaces = filter.GetInputSurfacesInfos();
  for (int i = 0; i < surfaces.GetCount(); ++i) {
    StoreNewItem<SurfaceValues,
                 Core::RefCountItem<const Math::IBinaryFunction&, Core::OwnedPtr<Math::IBinaryFunction>>>(
        mSurfaces, mDirty[kSurfacesKind], i, surfaces.Get(i).GetDefaultSurface().Clone());
  }
  const auto& customs = filter.GetInputCustomPropertiesInfos();
  for (int i = 0; i < customs.GetCount(); ++i) {
    StoreNewItem<CustomPropertyValues,
                 Core::RefCountItem<const IDynamicPropertyValue&, Core::OwnedPtr<IDynamicPropertyValue>>>(
        mCustomProperties, mDirty[kCustomPropertiesKind], i, customs.Get(i).GetDefaultValue().Clone());
  }
}

// Each set gets its own items with equal defaults; later commits make the two sets share the items
// that change.
void CFilterPropertiesVariations::SetupWithDefaults(const IFilter& filter, int order) {
  mSets[0].FillFromDefaults(filter);
  mSets[1].FillFromDefaults(filter);
  // Without this, the first ComputeIncrements would treat every input as changed and give each
  // non-numeric item an increment of 1/n. The flags in the current set stay up until the first
  // commit, so a filter can still see that all its inputs are new.
  mNext->ClearDirtyFlags();
  int counts[kPropertyKindsCount];
  GetInputCounts(filter, counts);
  // Also empties the lists, so no increments from before the refill remain visible.
  PrepareLists(counts, order);
}

}  // namespace Orvel::Audio::DSP
