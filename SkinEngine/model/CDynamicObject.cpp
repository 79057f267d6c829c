#include "SkinEngine/model/CDynamicObject.h"

#include <cstring>

namespace Orvel::Runtime {

CDynamicObject::~CDynamicObject() = default;

bool CDynamicObject::AddHolder(Core::IVoid* holder, void* pointer, const char* interfaceId) {
  std::unique_ptr<Core::IVoid> owned(holder);
  if (interfaceId == nullptr || Find(interfaceId) != nullptr) return false;
  mEntries.push_back(Entry{interfaceId, std::move(owned), pointer});
  return true;
}

const CDynamicObject::Entry* CDynamicObject::Find(const char* interfaceId) const {
  if (interfaceId == nullptr) return nullptr;
  for (const Entry& entry : mEntries) {
    if (entry.id == interfaceId) return &entry;
  }
  return nullptr;
}

const void* CDynamicObject::GetInterface(const char* interfaceId) const {
  const Entry* entry = Find(interfaceId);
  return entry != nullptr ? entry->pointer : nullptr;
}

void* CDynamicObject::GetInterface(const char* interfaceId) {
  const Entry* entry = Find(interfaceId);
  return entry != nullptr ? entry->pointer : nullptr;
}

}  // namespace Orvel::Runtime
