#pragma once
// Registration of one function-object class with the object factory registry.
#include "core/runtime/TObjectFactory.h"

namespace Orvel::Math::Detail {

template <class C, class I>
void RegisterFunctionClass() {
  Runtime::RegisterObjectFactory(C::ClassId, I::InterfaceId, Runtime::TObjectFactory<C, I>::GetInstance());
}

// The registration functions of each family, called by RegisterFunctionClasses.
void RegisterConstantClasses();
void RegisterLibraryClasses();
void RegisterProxyClasses();
void RegisterCompositeClasses();
void RegisterLookupTableClasses();
void RegisterSweptClasses();

}  // namespace Orvel::Math::Detail
