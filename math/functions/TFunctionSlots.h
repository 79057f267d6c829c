#pragma once
// Saving and reading of a sequence of polymorphic function slots under the container key scheme:
// the count under <item>"Count", then each slot under <item> followed by its index. A slot may be
// empty (only its null marker is written). Reading is bounded: a stored count that is negative or
// above the caller's limit fails the read before anything is allocated.
#include <string>

#include "core/containers/GrowthStrategies.h"
#include "core/containers/TDynamicVector.h"
#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/TRuntimeDeSerializer.h"

namespace Orvel::Math::Detail {

template <class I>
using TSlotTargets = Core::TDynamicVector<I*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

inline std::string IndexedKey(const char* item, int index) { return item + std::to_string(index); }
inline std::string CountKey(const char* item) { return std::string(item) + "Count"; }

template <class I>
class TFunctionSlotsWriter : public virtual Serialization::ISerialize {
public:
  TFunctionSlotsWriter(const I* const* slots, int count, const char* item) : mSlots(slots), mCount(count), mItem(item) {}

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    bool result = writer.WriteInt(CountKey(mItem).c_str(), mCount);
    for (int i = 0; i < mCount; ++i) {
      const Serialization::CTypeSerializer slot(mSlots[i]);
      result = writer.WriteObject(IndexedKey(mItem, i).c_str(), slot) && result;
    }
    return result;
  }

private:
  const I* const* mSlots;
  int mCount;
  const char* mItem;
};

// Reads into a vector of targets, one per slot: each starts as the object to read in place (or
// null) and ends as the object read, a new object, or null. The vector takes the stored count; new
// entries start null. Objects that the reader replaces are not deleted here: the owner compares.
template <class I>
class TFunctionSlotsReader : public virtual Serialization::IDeSerialize {
public:
  TFunctionSlotsReader(TSlotTargets<I>& targets, const char* item, int maxCount)
      : mTargets(targets), mItem(item), mMaxCount(maxCount) {}

  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    int count = 0;
    if (!reader.ReadInt(CountKey(mItem).c_str(), count)) return false;
    if (count < 0 || count > mMaxCount) return false;
    const int previous = mTargets.GetCount();
    mTargets.SetSize(count, true);
    for (int i = previous; i < count; ++i) mTargets[i] = nullptr;
    bool result = true;
    for (int i = 0; i < count; ++i) {
      Serialization::TRuntimeDeSerializer<I> slot(&mTargets[i]);
      if (!reader.ReadObject(IndexedKey(mItem, i).c_str(), slot)) result = false;
    }
    return result || reader.IsPartial();
  }

private:
  TSlotTargets<I>& mTargets;
  const char* mItem;
  int mMaxCount;
};

}  // namespace Orvel::Math::Detail
