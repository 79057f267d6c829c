/*
 * Joins a class identifier and an interface identifier into one text key and uses it to find the
 * factory that makes the object. Registration and look-up build the key with the same helper, so a
 * change to its form reaches both. The free functions at the end forward to the one shared
 * registry.
 */
#include "core/runtime/CObjectsFactory.h"

#include <string>

namespace Orvel::Runtime {

namespace {
// Both arguments must be non-null, as a std::string cannot be built from null; Find and Register
// check this before they call. "{A}" and "{B}" give "{A}-{B}".
std::string MakeKey(const char* classId, const char* interfaceId) {
  std::string key(classId);
  key += '-';
  key += interfaceId;
  return key;
}
}  // namespace

CObjectsFactory* CObjectsFactory::GetInstance() {
  // Built on the first call, so static initialisers in other files can register in whatever order
  // they run.
  static CObjectsFactory instance;
  return &instance;
}

const IObjectFactory* CObjectsFactory::Find(const char* classId, const char* interfaceId) const {
  if (classId == nullptr || interfaceId == nullptr) return nullptr;
  const auto* entry = mTable.Find(MakeKey(classId, interfaceId).c_str());
  return entry != nullptr ? entry->value : nullptr;
}

void* CObjectsFactory::CreateObject(const char* classId, const char* interfaceId) const {
  const IObjectFactory* factory = Find(classId, interfaceId);
  return factory != nullptr ? factory->CreateObject(classId, interfaceId) : nullptr;
}

void* CObjectsFactory::CreateObject(const char* classId) const {
  // Finds only classes registered with their own identifier as the interface too, as CDataBuffer
  // is.
  return CreateObject(classId, classId);
}

bool CObjectsFactory::Register(const char* classId, const char* interfaceId, const IObjectFactory* factory) {
  if (classId == nullptr || interfaceId == nullptr || factory == nullptr) return false;
  const std::string key = MakeKey(classId, interfaceId);
  if (mTable.Find(key.c_str()) != nullptr) return false;
  mTable.Insert(key.c_str(), factory);
  return true;
}

bool CObjectsFactory::IsRegistered(const char* classId, const char* interfaceId) const {
  return Find(classId, interfaceId) != nullptr;
}

bool RegisterObjectFactory(const char* classId, const char* interfaceId, const IObjectFactory* factory) {
  return CObjectsFactory::GetInstance()->Register(classId, interfaceId, factory);
}

bool IsObjectFactoryRegistered(const char* classId, const char* interfaceId) {
  return CObjectsFactory::GetInstance()->IsRegistered(classId, interfaceId);
}

void* CreateObject(const char* classId, const char* interfaceId) {
  return CObjectsFactory::GetInstance()->CreateObject(classId, interfaceId);
}

}  // namespace Orvel::Runtime
