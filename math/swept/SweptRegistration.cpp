/*
 * Registers the one-argument CSweptValues under IFunction and the two-argument
 * CSweptCurvesFunction under IBinaryFunction.
 */
#include "math/functions/TRegisterFunctionClass.h"
#include "math/swept/CSweptCurvesFunction.h"
#include "math/swept/CSweptValues.h"

namespace Orvel::Math::Detail {

void RegisterSweptClasses() {
  RegisterFunctionClass<CSweptValues, IFunction>();
  RegisterFunctionClass<CSweptCurvesFunction, IBinaryFunction>();
}

}  // namespace Orvel::Math::Detail
