#pragma once
// The reference-counted items that carry input values to the audio thread, per value kind: how an
// item holds its value, how a new value is compared with the current one, and how an item is made.
#include <new>
#include <type_traits>

#include "core/ownership/IRefCountItem.h"
#include "core/string/CCharString.h"
#include "datamodel/objects/IDynamicPropertyValue.h"
#include "plugin/values/ValueKinds.h"

namespace Orvel::Audio::Plugin {

template <class T>
struct TInputItemKind;

// Functions: only the very object the current item holds counts as the same value, since two
// functions cannot generally be compared. Custom property values compare themselves.
template <class X>
struct TInputItemKind<const X&> {
  using Item = Core::IRefCountItem<const X&>;
  using MTItem = Core::MTRefCountItem<const X&, Core::OwnedPtr<X>>;
  static bool IsSame(const X& value, const X& current) {
    if constexpr (std::is_same_v<X, DataModel::Objects::IDynamicPropertyValue>) {
      return value.IsEqual(current);
    } else {
      return &value == &current;
    }
  }
  // Null when memory runs out; nothing is left behind then.
  static Item* MakeItem(const X& value) {
    X* copy = nullptr;
    try {
      copy = Core::TValueKind<const X&>::Copy(value);
      if (copy == nullptr) return nullptr;
      return new MTItem(copy);
    } catch (const std::bad_alloc&) {
      delete copy;
      return nullptr;
    }
  }
};

// Texts: an item keeps its own copy and never reads as null (a null text is held as "").
template <>
struct TInputItemKind<const char*> {
  using Item = Core::IRefCountItem<const char*>;
  using MTItem = Core::MTRefCountItem<const char*, Core::CCharString>;
  static bool IsSame(const char* value, const char* current) {
    return Core::TValueKind<const char*>::Equal(value, current);
  }
  static Item* MakeItem(const char* value) {
    try {
      return new MTItem(value);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
};

}  // namespace Orvel::Audio::Plugin
