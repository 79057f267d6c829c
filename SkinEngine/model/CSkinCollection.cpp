/*
 * Clamps a requested count and, when it differs from the current one, stores it before resizing
 * the items to match.
 */
#include "SkinEngine/model/CSkinCollection.h"

namespace Orvel::AppEngine {

void CSkinCollection::SetCount(int count) {
  count = ClampCollectionCount(count);
  if (count == mCount) return;
  mCount = count;
  UpdateItems();
}

void CSkinCollection::SetCountRange(int min, int max) {
  mMin = ClampCollectionCount(min);
  mMax = ClampCollectionCount(max);
}

}  // namespace Orvel::AppEngine
