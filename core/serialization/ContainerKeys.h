#pragma once
// Keys of saved vectors and lists: the item key followed by "Count" holds the element count,
// the item key followed by each index in decimal holds that element.

#include "core/serialization/IntToString.h"
#include "core/string/CCharString.h"

namespace Orvel::Serialization {

// Bound on stored element counts, so that outside data cannot ask for giant allocations.
inline constexpr int kMaxStoredCount = 1 << 20;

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

}  // namespace Orvel::Serialization
