#pragma once
// The collection whose count its users set: a skin, its count parameter, a link or formula through it, a restored
// state. A count is taken as set, within 0 .. kMaxCollectionCount only: the range the skin declares bounds the
// element's initial count and describes the count parameter (the items themselves stay within the skin's budget,
// see the item factories).
#include "SkinEngine/model/CSkinCollectionBase.h"
#include "SkinEngine/model/CollectionCount.h"

namespace Orvel::AppEngine {

class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection {
 public:
  explicit CSkinCollection(const char* id) : CSkinCollectionBase(id) {}

  // Kept within 0 .. kMaxCollectionCount; the same count does nothing.
  void SetCount(int count) override;
  // The declared range; each bound is kept within 0 .. kMaxCollectionCount.
  void SetCountRange(int min, int max);
  int GetMinCount() const { return mMin; }
  int GetMaxCount() const { return mMax; }

 private:
  int mMin = 0;
  int mMax = kMaxCollectionCount;
};

}  // namespace Orvel::AppEngine
