/*
 * Registers the composite function classes under the interface they are used through and supplies
 * the constant 0 that default constant combinations share.
 */
#include "math/composite/CBinaryFunctionComposition.h"
#include "math/composite/CBinaryFunctionsCombination.h"
#include "math/composite/CConstantComposition.h"
#include "math/composite/CConstantsCombination.h"
#include "math/composite/CFunctionsCombination.h"
#include "math/composite/CFunctionsComposition.h"
#include "math/composite/TFunctionsOperation.h"
#include "math/functions/TRegisterFunctionClass.h"

namespace Orvel::Math::Detail {

// Holders must take this pointer as not owned, as CConstantsCombination does by passing false:
// deleting a static object is undefined behaviour.
const CConstant* GetSharedZeroConstant() {
  static const CConstant zero(0.0);
  return &zero;
}

void RegisterCompositeClasses() {
  RegisterFunctionClass<CConstantComposition, IConstant>();
  RegisterFunctionClass<CBinaryFunctionComposition, IBinaryFunction>();
  RegisterFunctionClass<CConstantsCombination, IConstant>();
  RegisterFunctionClass<CFunctionsCombination, IFunction>();
  RegisterFunctionClass<CBinaryFunctionsCombination, IBinaryFunction>();
  RegisterFunctionClass<CFunctionsComposition, IFunction>();
  // The four operations are instances of one template, but each has its own class id and so its
  // own registration.
  RegisterFunctionClass<CSumOperation, IFunction>();
  RegisterFunctionClass<CDifferenceOperation, IFunction>();
  RegisterFunctionClass<CProductOperation, IFunction>();
  RegisterFunctionClass<CDivisionOperation, IFunction>();
}

}  // namespace Orvel::Math::Detail
