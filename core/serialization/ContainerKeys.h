#pragma once
// Keys of saved vectors and lists: the item key followed by "Count" holds the element count,
// the item key followed by each index in decimal holds that element.

#include <charconv>
#include <string>

#include "core/serialization/IntToString.h"
#include "core/string/CCharString.h"

namespace Orvel::Serialization {

// Bound on element counts stored under this key scheme (one key per element), so that outside
// data cannot ask for giant allocations or millions of look-ups. Large tables are saved as data
// blocks instead.
inline constexpr int kMaxStoredCount = 1 << 16;

inline void MakeCountKey(Core::CCharString& key, const char* itemKey) {
  key.Assign(itemKey);
  key.Append("Count");
}

inline void MakeItemKey(Core::CCharString& key, const char* itemKey, int index) {
  Core::CCharString digits;
  Core::IntToString(index, digits);
  key.Assign(itemKey);
  key.Append(digits);
}

// Builds the count key and the element keys of one item key without allocating per element.
// The text returned stays valid until the next call.
class CItemKeyBuilder {
 public:
  explicit CItemKeyBuilder(const char* itemKey) : mKey(itemKey != nullptr ? itemKey : ""), mPrefix(mKey.size()) {
    mKey.reserve(mPrefix + 16);
  }
  const char* Count() {
    mKey.resize(mPrefix);
    mKey += "Count";
    return mKey.c_str();
  }
  const char* Item(int index) {
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    mKey.resize(mPrefix);
    mKey.append(digits, static_cast<std::size_t>(end - digits));
    return mKey.c_str();
  }

 private:
  std::string mKey;
  std::size_t mPrefix;
};

}  // namespace Orvel::Serialization
