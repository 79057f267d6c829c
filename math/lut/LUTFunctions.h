#pragma once
// The registered lookup-table functions.
#include "math/lut/TCircularLUTFunction.h"
#include "math/lut/TDeprecatedCircularLUTFunction.h"
#include "math/lut/TLUTFunction.h"

namespace Orvel::Math {

using CFloatNearestLUTFunction = TLUTFunction<CFloatNearestTable>;
using CFloatLinearLUTFunction = TLUTFunction<CFloatLinearTable>;
using CFloatSplineLUTFunction = TLUTFunction<CFloatSplineTable>;
using CFloatCircularLUTFunction = TCircularLUTFunction<CFloatSplineTable>;
using CFloatDeprecatedCircularLUTFunction = TDeprecatedCircularLUTFunction<CFloatSplineTable>;
using CDoubleNearestLUTFunction = TLUTFunction<CDoubleNearestTable>;
using CDoubleLinearLUTFunction = TLUTFunction<CDoubleLinearTable>;
using CDoubleSplineLUTFunction = TLUTFunction<CDoubleSplineTable>;
using CDoubleCircularLUTFunction = TCircularLUTFunction<CDoubleSplineTable>;

}  // namespace Orvel::Math
