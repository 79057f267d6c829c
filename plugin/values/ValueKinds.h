#pragma once
// How each kind of published value is copied, disposed of and compared. Polymorphic objects travel
// as `const X&` and are copied with their Clone; texts travel as `const char*` and are copied into
// new arrays, a null text staying null.
#include <cstring>
#include <type_traits>

namespace Orvel::Core {

template <class T>
struct TValueKind;

template <class X>
struct TValueKind<const X&> {
  // What a copy is handed out as; the receiver deletes it.
  using Created = X*;
  static X* Copy(const X& value) { return value.Clone(); }
  static void Dispose(X* copy) { delete copy; }
};

template <>
struct TValueKind<const char*> {
  using Created = char*;
  static char* Copy(const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
  }
  static void Dispose(char* copy) { delete[] copy; }
  // Both null, the same pointer, or the same bytes; a null text never equals a non-null one.
  static bool Equal(const char* a, const char* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return std::strcmp(a, b) == 0;
  }
};

template <class T>
using TCreatedValue = typename TValueKind<T>::Created;

}  // namespace Orvel::Core
