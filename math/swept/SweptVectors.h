#pragma once
// The time ring and the value ring of CSweptValues, saved as vectors of doubles.
#include "core/containers/GrowthStrategies.h"
#include "core/containers/TDynamicVector.h"

namespace Orvel::Math::Detail {

using CDoubleRing = Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

}  // namespace Orvel::Math::Detail
