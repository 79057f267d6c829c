/*
 * Registers the function-object classes family by family, on the first call only.
 */
#include "math/functions/FunctionClassRegistration.h"

#include "math/functions/TRegisterFunctionClass.h"

namespace Orvel::Math {

bool RegisterFunctionClasses() {
  // The initialiser of a local static runs once, even when several threads call concurrently.
  static const bool registered = [] {
    Detail::RegisterConstantClasses();
    Detail::RegisterLibraryClasses();
    Detail::RegisterProxyClasses();
    Detail::RegisterCompositeClasses();
    Detail::RegisterLookupTableClasses();
    Detail::RegisterSweptClasses();
    return true;
  }();
  return registered;
}

}  // namespace Orvel::Math
