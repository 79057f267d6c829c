#pragma once
// The chained hash table behind object dictionaries and dynamic objects. Its walk order is visible (message
// order, walks over a model, numbering of what is written by walking), so the scheme is fixed: h = 5h + c over
// the key's bytes taken as signed values, bucket counts from a fixed prime list, growth before an insertion that
// would exceed the bucket count, new entries at the head of their chain, walks bucket by bucket.
#include <cstddef>
#include <cstdint>

#include "core/containers/TChainedTextTable.h"

namespace Orvel::AppEngine {

namespace TextTable {
struct CSignedBytesHash {
  static std::uint64_t Hash(const char* key) {
    std::uint64_t h = 0;
    for (const char* p = key; *p != 0; ++p)
      h = 5 * h + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(*p)));
    return h;
  }
};
}  // namespace TextTable

template <class V>
class TTextTable : public Core::TChainedTextTable<V, TextTable::CSignedBytesHash> {
 public:
  // Starts at the first listed prime not below expected.
  explicit TTextTable(std::size_t expected)
      : Core::TChainedTextTable<V, TextTable::CSignedBytesHash>(Core::ChainedTextTable::BucketsFor(expected)) {}
};

}  // namespace Orvel::AppEngine
