#pragma once
// The object an empty holder of each kind answers with: reading a holder that was never given a value yields
// a harmless value of its kind instead of a null reference. Shared, immutable, built on first use.
#include "datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "math/functions/CConstant.h"

namespace Orvel::Core {

template <class X>
struct TNeutralValue;

template <>
struct TNeutralValue<Math::IFunction> {
  static const Math::IFunction& Get() {
    static const Math::CConstantFunction zero(0.0);
    return zero;
  }
};

template <>
struct TNeutralValue<Math::IBinaryFunction> {
  static const Math::IBinaryFunction& Get() {
    static const Math::CConstantBinaryFunction zero(0.0);
    return zero;
  }
};

template <>
struct TNeutralValue<DataModel::Objects::IDynamicPropertyValue> {
  static const DataModel::Objects::IDynamicPropertyValue& Get() {
    static const DataModel::Objects::CEmptyDynamicPropertyValue empty;
    return empty;
  }
};

}  // namespace Orvel::Core
