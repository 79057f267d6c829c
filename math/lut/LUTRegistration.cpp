/*
 * Registers the nine lookup-table function classes under IFunction, the same nine types that
 * LUTFunctionClassId gives an identifier.
 */
#include "math/functions/TRegisterFunctionClass.h"
#include "math/lut/LUTFunctions.h"

namespace Orvel::Math::Detail {

void RegisterLookupTableClasses() {
  RegisterFunctionClass<CFloatNearestLUTFunction, IFunction>();
  RegisterFunctionClass<CFloatLinearLUTFunction, IFunction>();
  RegisterFunctionClass<CFloatSplineLUTFunction, IFunction>();
  RegisterFunctionClass<CFloatCircularLUTFunction, IFunction>();
  // Its identifier differs from that of CFloatCircularLUTFunction, so each of the two needs a
  // registration of its own.
  RegisterFunctionClass<CFloatDeprecatedCircularLUTFunction, IFunction>();
  RegisterFunctionClass<CDoubleNearestLUTFunction, IFunction>();
  RegisterFunctionClass<CDoubleLinearLUTFunction, IFunction>();
  RegisterFunctionClass<CDoubleSplineLUTFunction, IFunction>();
  RegisterFunctionClass<CDoubleCircularLUTFunction, IFunction>();
}

}  // namespace Orvel::Math::Detail
