/*
 * Maps each name to one owned record behind a lock. The plain pointers handed out stay good until
 * DisposeAll or the destructor clears the map. FindOrMake holds the lock from its first lookup to
 * its last, so two threads cannot both make the same kind; Register and Find lock again inside it,
 * which needs a lock its holder may re-enter.
 */
#include "platform/runtime/CRuntimeClassRegistry.h"

#include "core/threads/ILock.h"
#include "platform/runtime/ClassNamePrefix.h"

namespace Orvel::GUI {

using Core::CAutoLock;

CRuntimeClassRegistry& CRuntimeClassRegistry::GetInstance() {
  // Destroyed with the image's statics: every kind it made goes with it.
  static CRuntimeClassRegistry instance;
  return instance;
}

CRuntimeClassRegistry::CRuntimeClassRegistry() {
  mClasses.reserve(100);
}

CRuntimeClassRegistry::~CRuntimeClassRegistry() {
  DisposeAll();
}

bool CRuntimeClassRegistry::Register(CRuntimeClass* runtimeClass) {
  if (!runtimeClass) return false;
  std::unique_ptr<CRuntimeClass> owned(runtimeClass);
  CAutoLock lock(&mLock);
  const std::string name = owned->GetName();
  // For a known name try_emplace leaves owned unmoved, so the duplicate is deleted on return and
  // the caller's pointer to it is dead.
  mClasses.try_emplace(name, std::move(owned));
  return true;
}

const CRuntimeClass* CRuntimeClassRegistry::Find(const char* fullName) const {
  if (!fullName) return nullptr;
  CAutoLock lock(&mLock);
  auto found = mClasses.find(fullName);
  return found == mClasses.end() ? nullptr : found->second.get();
}

const CRuntimeClass* CRuntimeClassRegistry::FindOrMake(const char* baseName, const CRuntimeClass* superclass) {
  if (!baseName) return nullptr;
  std::string name = PlatformGUIUtils::GetPrefixedName(baseName);
  // The superclass's full name is appended, so one baseName under two superclasses gives two
  // kinds.
  if (superclass) name += "_" + superclass->GetName();
  CAutoLock lock(&mLock);
  if (const CRuntimeClass* known = Find(name.c_str())) return known;
  auto* made = new CRuntimeClass(name, superclass);
  Register(made);
  return Find(name.c_str());
}

int CRuntimeClassRegistry::GetCount() const {
  CAutoLock lock(&mLock);
  return static_cast<int>(mClasses.size());
}

void CRuntimeClassRegistry::DisposeAll() {
  CAutoLock lock(&mLock);
  mClasses.clear();
}

}  // namespace Orvel::GUI
