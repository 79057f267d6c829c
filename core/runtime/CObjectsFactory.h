#pragma once
// The process-wide registry mapping "classId-interfaceId" to a factory. Filled by static
// initialisers while the library loads and only read afterwards, so it takes no lock.

#include "core/runtime/IObjectFactory.h"
#include "core/serialization/TTextHashTable.h"

namespace Orvel::Runtime {

class CObjectsFactory : public virtual IObjectFactory {
 public:
  static CObjectsFactory* GetInstance();

  void* CreateObject(const char* classId, const char* interfaceId) const override;
  void* CreateObject(const char* classId) const override;

  // False, leaving the first factory in place, when the pair is already registered or an
  // argument is null. The factory is not owned.
  bool Register(const char* classId, const char* interfaceId, const IObjectFactory* factory);
  bool IsRegistered(const char* classId, const char* interfaceId) const;
  // Number of registered keys.
  int GetCount() const { return mTable.GetCount(); }

  CObjectsFactory() = default;
  CObjectsFactory(const CObjectsFactory&) = delete;
  CObjectsFactory& operator=(const CObjectsFactory&) = delete;

 private:
  const IObjectFactory* Find(const char* classId, const char* interfaceId) const;

  Serialization::TTextHashTable<const IObjectFactory*> mTable;
};

bool RegisterObjectFactory(const char* classId, const char* interfaceId, const IObjectFactory* factory);
bool IsObjectFactoryRegistered(const char* classId, const char* interfaceId);
void* CreateObject(const char* classId, const char* interfaceId);

// Typed front: the new object as I*, or null.
template <class I>
I* CreateObjectAs(const char* classId, const char* interfaceId) {
  return static_cast<I*>(CreateObject(classId, interfaceId));
}

}  // namespace Orvel::Runtime
