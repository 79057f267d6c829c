/*
 * Registers the curve and surface proxies, each paired with the function interface it implements.
 */
#include "math/proxies/CFunctionProxy.h"

#include "math/functions/TRegisterFunctionClass.h"

namespace Orvel::Math::Detail {

void RegisterProxyClasses() {
  RegisterFunctionClass<CFunctionProxy, IFunction>();
  RegisterFunctionClass<CBinaryFunctionProxy, IBinaryFunction>();
}

}  // namespace Orvel::Math::Detail
