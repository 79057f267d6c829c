#pragma once
// Element copiers of the copying vector: raw bytes for plain types, assignment for the rest.
#include <cstring>
#include <type_traits>

namespace Orvel::Core {

template <class T>
struct TMemoryCopier {
  static_assert(std::is_trivially_copyable_v<T>, "TMemoryCopier copies raw bytes");
  static void Copy(T* target, const T* source, int count) {
    if (count > 0) std::memcpy(target, source, sizeof(T) * static_cast<size_t>(count));
  }
};

template <class T>
struct TEqualOperatorCopier {
  static void Copy(T* target, const T* source, int count) {
    for (int i = 0; i < count; ++i) target[i] = source[i];
  }
};

}  // namespace Orvel::Core
