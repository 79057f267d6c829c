/*
 * Stores one complete set of filter input values together with a change flag for each value.
 * Numbers sit directly in a vector, while the other four kinds are held through reference-counted
 * pointers. A set is first sized from a filter or from counts, then written through the mutable
 * accessors, and read through the const ones. The variations object pairs two such sets and moves
 * changes between them, guided by the flags.
 */
#pragma once
#include "core/containers/TDynamicCollection.h"
#include "core/containers/ValueVector.h"
#include "dsp/properties/CDynamicParamsValues.h"
#include "dsp/properties/IFilterProperties.h"

namespace Orvel::Audio::DSP {

class IFilter;

// Entry i of a kind's values and entry i of its flags describe the same filter input. Storing a
// value does not raise its flag; the writer must do that as well, or the change goes unnoticed.
class CFilterProperties : public virtual IFilterProperties {
 public:
  using StringValues = Containers::ValueVector<IStringItem&, Core::RefCountItemPtr<const char*>>;
  using CurveValues = Containers::ValueVector<ICurveItem&, Core::RefCountItemPtr<const Math::IFunction&>>;
  using SurfaceValues = Containers::ValueVector<ISurfaceItem&, Core::RefCountItemPtr<const Math::IBinaryFunction&>>;
  using CustomPropertyValues =
      Containers::ValueVector<ICustomPropertyItem&,
                              Core::RefCountItemPtr<const DataModel::Objects::IDynamicPropertyValue&>>;
  using DirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty, Containers::IVector<Core::IDirty>>;

  CFilterProperties() = default;
  // Adapters keep pointers to the vectors inside a set, so a set must stay in place and outlive
  // whatever is attached to it.
  CFilterProperties(const CFilterProperties&) = delete;
  CFilterProperties& operator=(const CFilterProperties&) = delete;
  ~CFilterProperties() override = default;

  // Sizes every kind to the filter's number of inputs of that kind. Existing values and flags up to
  // the new count stay; new entries hold no item and have clear flags.
  void SetupFrom(const IFilter& filter);
  // The counts are indexed by EPropertyKind, which lets two sets be sized alike from one query of
  // the filter.
  void SetupFrom(const int (&counts)[kPropertyKindsCount]);
  // Sizes as SetupFrom, then stores the filter's default for every input and raises every flag.
  void FillFromDefaults(const IFilter& filter);
  void ClearDirtyFlags();

  const Containers::IConstValueVector<double>& GetParamsValues() const override { return mParams; }
  const Containers::IConstValueVector<IStringItem&>& GetStringsValues() const override { return mStrings; }
  const Containers::IConstValueVector<ICurveItem&>& GetCurvesValues() const override { return mCurves; }
  const Containers::IConstValueVector<ISurfaceItem&>& GetSurfacesValues() const override { return mSurfaces; }
  const Containers::IConstValueVector<ICustomPropertyItem&>& GetCustomPropertiesValues() const override {
    return mCustomProperties;
  }
  const Containers::IConstVector<Core::IDirty>& GetDirtyFlags(int kind) const override;

  // Use these to write values, not to resize: a count changed here leaves the kind's flags at
  // their old length, whereas SetupFrom changes both.
  Containers::IValueVector<double>& GetParamsValues() override { return mParams; }
  Containers::IValueVector<IStringItem&>& GetStringsValues() override { return mStrings; }
  Containers::IValueVector<ICurveItem&>& GetCurvesValues() override { return mCurves; }
  Containers::IValueVector<ISurfaceItem&>& GetSurfacesValues() override { return mSurfaces; }
  Containers::IValueVector<ICustomPropertyItem&>& GetCustomPropertiesValues() override { return mCustomProperties; }
  Containers::IVector<Core::IDirty>& GetDirtyFlags(int kind) override;

  // Direct access for the variations object (sharing items between sets without copying).
  CDynamicParamsValues& Params() { return mParams; }
  // The concrete type is returned because sharing an item needs its holder, which is reached
  // through GetHolder and SetHolder.
  StringValues& Strings() { return mStrings; }
  CurveValues& Curves() { return mCurves; }
  SurfaceValues& Surfaces() { return mSurfaces; }
  CustomPropertyValues& CustomProperties() { return mCustomProperties; }
  // Unlike GetDirtyFlags, this does not check the kind, which must be within 0..4.
  DirtyFlags& Dirty(int kind) { return mDirty[kind]; }
  const DirtyFlags& Dirty(int kind) const { return mDirty[kind]; }

 private:
  CDynamicParamsValues mParams;
  StringValues mStrings;
  CurveValues mCurves;
  SurfaceValues mSurfaces;
  CustomPropertyValues mCustomProperties;
  DirtyFlags mDirty[kPropertyKindsCount];
  // Answers GetDirtyFlags for an unknown kind; the class never sizes it, so it starts out empty.
  DirtyFlags mNoFlags;
};

}  // namespace Orvel::Audio::DSP
