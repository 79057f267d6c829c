#pragma once
// Saving and reading of a sequence of polymorphic function slots under the container key scheme:
// the count under <item>"Count", then each slot under <item> followed by its index. A slot may be
// empty (only its null marker is written). Each slot is read through its own run-time reader aimed
// at a target pointer of an array that the owner compares afterwards; a stored count that is
// negative or above the stored-count bound fails the read before anything is allocated.
#include "core/containers/GrowthStrategies.h"
#include "core/containers/TDynamicVector.h"
#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/ContainerKeys.h"
#include "core/serialization/TRuntimeDeSerializer.h"

namespace Orvel::Math::Detail {

template <class I>
using TSlotTargets = Core::TDynamicVector<I*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

template <class I>
class TFunctionSlotsWriter : public virtual Serialization::ISerialize {
 public:
  TFunctionSlotsWriter(const I* const* slots, int count, const char* item)
      : mSlots(slots), mCount(count), mItem(item) {}

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    Serialization::CItemKeyBuilder keys(mItem);
    bool result = writer.WriteInt(keys.Count(), mCount);
    for (int i = 0; i < mCount; ++i) {
      const Serialization::CTypeSerializer slot(mSlots[i]);
      result = writer.WriteObject(keys.Item(i), slot) && result;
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
  TFunctionSlotsReader(TSlotTargets<I>& targets, const char* item) : mTargets(targets), mItem(item) {}

  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    Serialization::CItemKeyBuilder keys(mItem);
    int count = 0;
    if (!reader.ReadInt(keys.Count(), count)) {
      // A partial stream without the count still updates the slots it holds; the read reports false.
      if (reader.IsPartial()) ReadSlots(reader, keys);
      return false;
    }
    if (count < 0 || count > Serialization::kMaxStoredCount) return false;
    const int previous = mTargets.GetCount();
    mTargets.SetSize(count, true);
    for (int i = previous; i < count; ++i) mTargets[i] = nullptr;
    return ReadSlots(reader, keys) || reader.IsPartial();
  }

 private:
  bool ReadSlots(const Serialization::IReadDataStream& reader, Serialization::CItemKeyBuilder& keys) {
    bool result = true;
    for (int i = 0; i < mTargets.GetCount(); ++i) {
      Serialization::TRuntimeDeSerializer<I> slot(&mTargets[i]);
      if (!reader.ReadObject(keys.Item(i), slot)) result = false;
    }
    return result;
  }

  TSlotTargets<I>& mTargets;
  const char* mItem;
};

}  // namespace Orvel::Math::Detail
