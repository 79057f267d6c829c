/*
 * Gives lookup-table function classes their identifiers at compile time, chosen by the exact type
 * of the class. The aliases fix the element type and interpolator of each table; a function
 * template around such a table makes the type that is looked up.
 */
#pragma once
// Class identifiers of the lookup-table functions, by table type and form.
#include <type_traits>

#include "math/lut/TLookupTable.h"

namespace Orvel::Math {

using CFloatNearestTable = Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>;
using CFloatLinearTable = Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>;
using CFloatSplineTable = Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>;
using CDoubleNearestTable = Core::TLookupTable<double, Core::TNearestInterpolator<double, double>>;
using CDoubleLinearTable = Core::TLookupTable<double, Core::TLinearInterpolator<double, double>>;
using CDoubleSplineTable = Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>;

// Declarations are enough here, because std::is_same_v needs no complete type.
template <class Table>
class TLUTFunction;
template <class Table>
class TCircularLUTFunction;
template <class Table>
class TDeprecatedCircularLUTFunction;

namespace Detail {

// F is the function class, not its table. TLUTFunction<CFloatLinearTable> fails the first test and
// matches the second; TCircularLUTFunction<CFloatLinearTable> matches none and gets null, since
// the circular forms are listed with spline tables only.
template <class F>
constexpr const char* LUTFunctionClassId() {
  if constexpr (std::is_same_v<F, TLUTFunction<CFloatNearestTable>>) return "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}";
  if constexpr (std::is_same_v<F, TLUTFunction<CFloatLinearTable>>) return "{1AB22102-22F5-45b9-BDAF-54B85C61968F}";
  if constexpr (std::is_same_v<F, TLUTFunction<CFloatSplineTable>>) return "{CBE364D9-829B-4dd4-91B0-69DE39D28923}";
  if constexpr (std::is_same_v<F, TCircularLUTFunction<CFloatSplineTable>>)
    return "{AAC13163-0B6E-4a60-A1BE-257878A0B336}";
  // This form is listed for float only; the same template over CDoubleSplineTable yields null.
  if constexpr (std::is_same_v<F, TDeprecatedCircularLUTFunction<CFloatSplineTable>>)
    return "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}";
  if constexpr (std::is_same_v<F, TLUTFunction<CDoubleNearestTable>>) return "{D568469B-FBD0-41d4-AAF7-B66CA0F5B62A}";
  if constexpr (std::is_same_v<F, TLUTFunction<CDoubleLinearTable>>) return "{0DC93898-2AE9-4dea-B435-A1E7D2862B8E}";
  if constexpr (std::is_same_v<F, TLUTFunction<CDoubleSplineTable>>) return "{629B2D7F-DC01-4b8f-807A-404F3C396155}";
  if constexpr (std::is_same_v<F, TCircularLUTFunction<CDoubleSplineTable>>)
    return "{F659F5AF-E3E2-455d-82B7-F07A47473B31}";
  // Other table types have no saved form: they are not registered and save no class identifier.
  return nullptr;
}

}  // namespace Detail
}  // namespace Orvel::Math
