#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SkinEngine/model/IDynamicObject.h"
#include "core/ownership/TOwnership.h"

namespace Orvel::Runtime {

// A set of interface pointers keyed by interface-id text. Each interface sits in a holder that deletes it with
// the object only when the holder owns it.
class CDynamicObject : public virtual IDynamicObject {
 public:
  CDynamicObject() = default;
  CDynamicObject(const CDynamicObject&) = delete;
  CDynamicObject& operator=(const CDynamicObject&) = delete;
  ~CDynamicObject() override;

  // Offers iface under interfaceId; ownership 1 hands it to the object. An id already offered, or a null id,
  // stores nothing (an owned iface is then deleted) and returns false.
  template <class I>
  bool AddInterface(I* iface, const char* interfaceId, int ownership = 0) {
    auto* holder = new Core::TOwnership<I>(iface, ownership);
    return AddHolder(holder, static_cast<void*>(iface), interfaceId);
  }

  const void* GetInterface(const char* interfaceId) const override;
  void* GetInterface(const char* interfaceId) override;

 private:
  struct Entry {
    std::string id;
    std::unique_ptr<Core::IVoid> holder;
    void* pointer;
  };
  bool AddHolder(Core::IVoid* holder, void* pointer, const char* interfaceId);
  const Entry* Find(const char* interfaceId) const;

  std::vector<Entry> mEntries;
};

}  // namespace Orvel::Runtime
