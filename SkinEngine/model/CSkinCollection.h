#pragma once
// The collection whose count its users set: a skin, its count parameter, a restored state. The count always stays
// within the collection's own range and within 0 .. kMaxCollectionCount.
#include "SkinEngine/model/CSkinCollectionBase.h"
#include "SkinEngine/model/CollectionCount.h"

namespace Orvel::AppEngine {

class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection {
 public:
  explicit CSkinCollection(const char* id) : CSkinCollectionBase(id) {}

  // Clamped to the range (a minimum above the maximum gives the maximum); the same count does nothing.
  void SetCount(int count) override;
  // Each bound is kept within 0 .. kMaxCollectionCount.
  void SetCountRange(int min, int max);
  int GetMinCount() const { return mMin; }
  int GetMaxCount() const { return mMax; }

 private:
  int mMin = 0;
  int mMax = kMaxCollectionCount;
};

}  // namespace Orvel::AppEngine
