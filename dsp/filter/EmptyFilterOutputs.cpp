// The output getters of a filter without outputs of a kind: one shared, empty, never-changing
// object per getter, created on first use (thread-safe) and destroyed when the library unloads.
#include "core/containers/CDirty.h"
#include "core/containers/ValueVector.h"
#include "datamodel/objects/CParamsValues.h"
#include "dsp/filter/CBaseCoreDSPFilter.h"
#include "dsp/info/CLegacyPresets.h"

namespace Orvel::Audio::DSP {

namespace {

class CEmptyStringValues : public Containers::IConstValueVector<const char*> {
 public:
  int GetCount() const override { return 0; }
  const char* Get(int) const override { return ""; }
};

using CEmptyDirtyFlags = CoreUtilities::TCollection<Core::CDirty, Core::IDirty, Containers::IVector<Core::IDirty>>;
template <class X>
using TEmptyPointers = Containers::ValueVector<const X&, Core::WrappedPtr<const X>>;

}  // namespace

const IConstDoubleValues& CBaseCoreDSPFilter::GetOutputParamsValues() const {
  static const CParamsValues empty(0, nullptr);
  return empty;
}

const IConstDoubleValues& CBaseCoreDSPFilter::GetGUIOutputParamsValues() const {
  static const CParamsValues empty(0, nullptr);
  return empty;
}

const IConstStringValues& CBaseCoreDSPFilter::GetOutputStringsValues() const {
  static const CEmptyStringValues empty;
  return empty;
}

const IConstCurveValues& CBaseCoreDSPFilter::GetOutputCurvesValues() const {
  static const TEmptyPointers<Math::IFunction> empty;
  return empty;
}

const IConstSurfaceValues& CBaseCoreDSPFilter::GetOutputSurfacesValues() const {
  static const TEmptyPointers<Math::IBinaryFunction> empty;
  return empty;
}

const IConstCustomPropertyValues& CBaseCoreDSPFilter::GetOutputCustomPropertiesValues() const {
  static const TEmptyPointers<DataModel::Objects::IDynamicPropertyValue> empty;
  return empty;
}

// Count 0: a reader can neither see nor clear a flag, so sharing one object is safe.
IDirtyFlags& CBaseCoreDSPFilter::GetOutputStringsDirty() {
  static CEmptyDirtyFlags empty(0);
  return empty;
}

IDirtyFlags& CBaseCoreDSPFilter::GetOutputCurvesDirty() {
  static CEmptyDirtyFlags empty(0);
  return empty;
}

IDirtyFlags& CBaseCoreDSPFilter::GetOutputSurfacesDirty() {
  static CEmptyDirtyFlags empty(0);
  return empty;
}

IDirtyFlags& CBaseCoreDSPFilter::GetOutputCustomPropertiesDirty() {
  static CEmptyDirtyFlags empty(0);
  return empty;
}

const ILegacyPresets& CBaseCoreDSPFilter::GetLegacyPresets() const {
  static const CLegacyPresets empty(0, nullptr);
  return empty;
}

}  // namespace Orvel::Audio::DSP
