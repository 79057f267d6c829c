#pragma once
// Factory of one concrete class C created as interface I. The identifiers come from C::ClassId
// and I::InterfaceId; specialise TClassIdentity / TInterfaceIdentity for classes that publish
// them otherwise (template instances with one identifier each, for example).

#include <cstring>

#include "core/runtime/CObjectsFactory.h"

namespace Orvel::Runtime {

template <class C>
struct TClassIdentity {
  static const char* Get() { return C::ClassId; }
};

template <class I>
struct TInterfaceIdentity {
  static const char* Get() { return I::InterfaceId; }
};

template <class C, class I>
class TObjectFactory : public virtual IObjectFactory {
 public:
  void* CreateObject(const char* classId, const char* interfaceId) const override {
    if (classId == nullptr || interfaceId == nullptr) return nullptr;
    if (std::strcmp(classId, TClassIdentity<C>::Get()) != 0) return nullptr;
    if (std::strcmp(interfaceId, TInterfaceIdentity<I>::Get()) != 0) return nullptr;
    I* object = new C();
    return object;
  }
  void* CreateObject(const char* classId) const override { return CreateObject(classId, classId); }

  // The one factory of the pair, created on first use and destroyed when the library unloads.
  static const TObjectFactory* GetInstance() {
    static const TObjectFactory instance;
    return &instance;
  }
};

// A static object of this type registers C as I while the library loads:
//   const TObjectFactoryRegistration<CMyClass, IMyInterface> gRegistration;
// Keep it in the .cpp of C: that file is linked whenever C is used.
template <class C, class I>
struct TObjectFactoryRegistration {
  TObjectFactoryRegistration() {
    RegisterObjectFactory(TClassIdentity<C>::Get(), TInterfaceIdentity<I>::Get(), TObjectFactory<C, I>::GetInstance());
  }
};

}  // namespace Orvel::Runtime
