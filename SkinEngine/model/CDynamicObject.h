#pragma once
#include <cstddef>

#include "SkinEngine/model/IDynamicObject.h"
#include "SkinEngine/model/TTextTable.h"
#include "core/ownership/TOwnership.h"

namespace Orvel::Runtime {

// A set of interface pointers keyed by interface-id text. Each interface sits in a holder that deletes it with
// the object only when the holder owns it.
class CDynamicObject : public virtual IDynamicObject {
 public:
  // The table starts sized for the interfaces the creator is about to offer.
  explicit CDynamicObject(std::size_t expectedInterfaces = 0);
  CDynamicObject(const CDynamicObject&) = delete;
  CDynamicObject& operator=(const CDynamicObject&) = delete;
  // Destroys every holder in table order.
  ~CDynamicObject() override;

  // Offers iface under interfaceId; ownership 1 hands it to the object. An id already offered, or a null id,
  // stores nothing (an owned iface is then deleted) and returns false.
  template <class I>
  bool AddInterface(I* iface, const char* interfaceId, int ownership = 0) {
    return AddInterface(new Core::TOwnership<I>(iface, ownership), static_cast<void*>(iface), interfaceId);
  }
  // Takes the holder over; pointer is what GetInterface answers for the id.
  bool AddInterface(Core::IVoid* holder, void* pointer, const char* interfaceId);

  const void* GetInterface(const char* interfaceId) const override;
  void* GetInterface(const char* interfaceId) override;

 private:
  struct Holder {
    Core::IVoid* holder;
    void* pointer;
  };
  AppEngine::TTextTable<Holder> mTable;
};

}  // namespace Orvel::Runtime
