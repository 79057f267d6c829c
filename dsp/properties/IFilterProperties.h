#pragma once
// A filter property set: one value per filter input for each of the five kinds, with one change
// flag per value. Non-numeric values are reference-counted items so that two sets can share them.
#include "core/containers/CDirty.h"
#include "core/containers/IVector.h"
#include "core/ownership/IRefCountItem.h"

namespace Orvel::Math {
class IFunction;
class IBinaryFunction;
}  // namespace Orvel::Math
namespace Orvel::DataModel::Objects {
class IDynamicPropertyValue;
}

namespace Orvel::Audio::DSP {

// Kinds of filter inputs and outputs, numbered the same way everywhere.
enum EPropertyKind {
  kParamsKind = 0,
  kStringsKind = 1,
  kCurvesKind = 2,
  kSurfacesKind = 3,
  kCustomPropertiesKind = 4,
  kPropertyKindsCount = 5
};

using IStringItem = Core::IRefCountItem<const char*>;
using ICurveItem = Core::IRefCountItem<const Math::IFunction&>;
using ISurfaceItem = Core::IRefCountItem<const Math::IBinaryFunction&>;
using ICustomPropertyItem = Core::IRefCountItem<const DataModel::Objects::IDynamicPropertyValue&>;

class IConstFilterProperties {
 public:
  virtual const Containers::IConstValueVector<double>& GetParamsValues() const = 0;
  virtual const Containers::IConstValueVector<IStringItem&>& GetStringsValues() const = 0;
  virtual const Containers::IConstValueVector<ICurveItem&>& GetCurvesValues() const = 0;
  virtual const Containers::IConstValueVector<ISurfaceItem&>& GetSurfacesValues() const = 0;
  virtual const Containers::IConstValueVector<ICustomPropertyItem&>& GetCustomPropertiesValues() const = 0;
  // A kind outside 0..4 gives an empty vector.
  virtual const Containers::IConstVector<Core::IDirty>& GetDirtyFlags(int kind) const = 0;
  virtual ~IConstFilterProperties() = default;
};

class IFilterProperties : public virtual IConstFilterProperties {
 public:
  using IConstFilterProperties::GetCurvesValues;
  using IConstFilterProperties::GetCustomPropertiesValues;
  using IConstFilterProperties::GetDirtyFlags;
  using IConstFilterProperties::GetParamsValues;
  using IConstFilterProperties::GetStringsValues;
  using IConstFilterProperties::GetSurfacesValues;

  virtual Containers::IValueVector<double>& GetParamsValues() = 0;
  virtual Containers::IValueVector<IStringItem&>& GetStringsValues() = 0;
  virtual Containers::IValueVector<ICurveItem&>& GetCurvesValues() = 0;
  virtual Containers::IValueVector<ISurfaceItem&>& GetSurfacesValues() = 0;
  virtual Containers::IValueVector<ICustomPropertyItem&>& GetCustomPropertiesValues() = 0;
  virtual Containers::IVector<Core::IDirty>& GetDirtyFlags(int kind) = 0;
};

// True when at least one flag of the kind is raised.
bool AnyDirty(const IConstFilterProperties& properties, int kind);

}  // namespace Orvel::Audio::DSP
