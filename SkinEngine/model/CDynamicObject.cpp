/*
 * Maps interface ids to pointers, each stored beside the holder that decides whether the interface
 * is deleted with the object.
 */
#include "SkinEngine/model/CDynamicObject.h"

namespace Orvel::Runtime {

CDynamicObject::CDynamicObject(std::size_t expectedInterfaces) : mTable(expectedInterfaces) {}

CDynamicObject::~CDynamicObject() {
  mTable.Clear([](Holder& entry) { delete entry.holder; });
}

bool CDynamicObject::AddInterface(Core::IVoid* holder, void* pointer, const char* interfaceId) {
  if (interfaceId != nullptr) mTable.PrepareInsert();
  if (interfaceId == nullptr || mTable.Find(interfaceId) != nullptr) {
    // The holder was taken over on entry, so a refusal must delete it here too; an entry already
    // stored for the id stays unchanged.
    delete holder;
    return false;
  }
  mTable.Insert(AppEngine::TTextTable<Holder>::CopyKey(interfaceId), Holder{holder, pointer});
  return true;
}

const void* CDynamicObject::GetInterface(const char* interfaceId) const {
  const auto* entry = mTable.Find(interfaceId);
  return entry != nullptr ? entry->value.pointer : nullptr;
}

void* CDynamicObject::GetInterface(const char* interfaceId) {
  auto* entry = mTable.Find(interfaceId);
  return entry != nullptr ? entry->value.pointer : nullptr;
}

}  // namespace Orvel::Runtime
