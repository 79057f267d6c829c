#pragma once
// Chained hash table keyed by NUL-terminated byte texts (case-sensitive). Its iteration order is
// visible to callers (numbering of saved items, attribute walks), so the scheme is fixed: hash
// h = 5*h + c over the key bytes (unsigned), 193 buckets at first, growth along a prime list once the
// entry count would exceed the bucket count, new entries at the head of their chain, iteration bucket
// by bucket in ascending order.

#include <cstdint>
#include <utility>

#include "core/containers/TChainedTextTable.h"

namespace Orvel::Serialization {

namespace HashTableDetail {
struct CUnsignedBytesHash {
  static std::uint64_t Hash(const char* key) {
    std::uint64_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p != 0; ++p) h = 5 * h + *p;
    return h;
  }
};
}  // namespace HashTableDetail

template <class V>
class TTextHashTable : public Core::TChainedTextTable<V, HashTableDetail::CUnsignedBytesHash> {
  using Base = Core::TChainedTextTable<V, HashTableDetail::CUnsignedBytesHash>;

 public:
  using typename Base::Entry;

  TTextHashTable() : Base(193) {}

  int GetCount() const { return static_cast<int>(Base::GetCount()); }

  // The caller makes sure the key is absent. The key text is copied.
  Entry* Insert(const char* key, V value) { return Base::Insert(Base::CopyKey(key), std::move(value)); }
};

}  // namespace Orvel::Serialization
