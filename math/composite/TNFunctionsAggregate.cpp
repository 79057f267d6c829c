#include "math/composite/TNFunctionsAggregate.h"

#include <string>

#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/TRuntimeDeSerializer.h"

namespace Orvel::Math {

namespace {

std::string ItemKey(int index) { return "item" + std::to_string(index); }

// Writes the slots as "itemCount" and "item0".."itemN-1", each through the type serializer (an
// empty slot writes only its null marker).
class CItemsWriter : public virtual Serialization::ISerialize {
public:
  explicit CItemsWriter(const TNFunctionsAggregate<IFunction>& aggregate) : mAggregate(aggregate) {}

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    const int count = mAggregate.GetCount();
    bool result = writer.WriteInt("itemCount", count);
    for (int i = 0; i < count; ++i) {
      const Serialization::CTypeSerializer item(mAggregate.GetItem(i));
      result = writer.WriteObject(ItemKey(i).c_str(), item) && result;
    }
    return result;
  }

private:
  const TNFunctionsAggregate<IFunction>& mAggregate;
};

// Reads the stored count and one run-time reader per slot into a target array. The array is sized
// only after the count passed its bounds check.
class CItemsReader : public virtual Serialization::IDeSerialize {
public:
  // targets: one entry per current slot, the current item or null.
  explicit CItemsReader(Core::TDynamicVector<IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>& targets)
      : mTargets(targets) {}

  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    int count = 0;
    if (!reader.ReadInt("itemCount", count)) return false;
    if (count < 0 || count > TNFunctionsAggregate<IFunction>::kMaxStoredItems) return false;
    const int previous = mTargets.GetCount();
    mTargets.SetSize(count, true);
    for (int i = previous; i < count; ++i) mTargets[i] = nullptr;
    bool result = true;
    for (int i = 0; i < count; ++i) {
      Serialization::TRuntimeDeSerializer<IFunction> item(&mTargets[i]);
      if (!reader.ReadObject(ItemKey(i).c_str(), item)) result = false;
    }
    return result || reader.IsPartial();
  }

private:
  Core::TDynamicVector<IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>& mTargets;
};

}  // namespace

TNFunctionsAggregate<IFunction>::TNFunctionsAggregate(int count, bool owned) : mOwned(owned ? 1 : 0) {
  SetCount(count);
}

TNFunctionsAggregate<IFunction>::TNFunctionsAggregate(const TNFunctionsAggregate& other)
    : IFunction(other), Containers::ICount(other), mOwned(1) {
  const int count = other.mItems.GetCount();
  mItems.SetSize(count, true);
  for (int i = 0; i < count; ++i) mItems[i] = other.mItems[i] != nullptr ? other.mItems[i]->Clone() : nullptr;
}

TNFunctionsAggregate<IFunction>::~TNFunctionsAggregate() { DeleteItemsFrom(0); }

void TNFunctionsAggregate<IFunction>::DeleteItemsFrom(int first) {
  const int count = mItems.GetCount();
  for (int i = first < 0 ? 0 : first; i < count; ++i) {
    if (mOwned == 1) delete mItems[i];
    mItems[i] = nullptr;
  }
}

void TNFunctionsAggregate<IFunction>::SetCount(int count) {
  if (count < 0) count = 0;
  const int previous = mItems.GetCount();
  if (count == previous) return;
  DeleteItemsFrom(count);
  mItems.SetSize(count, true);
  for (int i = previous; i < count; ++i) mItems[i] = nullptr;
}

void TNFunctionsAggregate<IFunction>::SetItem(int index, const IFunction* item) {
  if (mOwned == 1 && mItems[index] != nullptr && mItems[index] != item) delete mItems[index];
  mItems[index] = item;
}

bool TNFunctionsAggregate<IFunction>::Serialize(Serialization::IWriteDataStream& writer) const {
  const CItemsWriter items(*this);
  return writer.WriteObject("functions", items);
}

bool TNFunctionsAggregate<IFunction>::DeSerialize(const Serialization::IReadDataStream& reader) {
  const bool partial = reader.IsPartial();
  const int before = mItems.GetCount();
  // Shared items are never modified: a difference goes to private copies.
  if (mOwned != 1 && partial) {
    for (int i = 0; i < before; ++i)
      if (mItems[i] != nullptr) mItems[i] = mItems[i]->Clone();
    mOwned = 1;
  }

  Core::TDynamicVector<IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> targets;
  targets.SetSize(before, true);
  for (int i = 0; i < before; ++i) targets[i] = mOwned == 1 ? const_cast<IFunction*>(mItems[i]) : nullptr;

  CItemsReader items(targets);
  if (reader.ReadObject("functions", items)) {
    const int count = targets.GetCount();
    if (mOwned == 1) DeleteItemsFrom(count);
    mItems.SetSize(count, true);
    for (int i = before; i < count; ++i) mItems[i] = nullptr;
    for (int i = 0; i < count; ++i) {
      if (targets[i] == nullptr) {
        // An owned item whose slot read gave nothing stays; a shared one is never adopted as owned.
        if (mOwned != 1) mItems[i] = nullptr;
        continue;
      }
      if (i < before && mOwned == 1 && mItems[i] != nullptr && mItems[i] != targets[i]) delete mItems[i];
      mItems[i] = targets[i];
    }
    mOwned = 1;
    return true;
  }

  // Discard what the read created; items read in place stay as they are.
  const int read = targets.GetCount();
  for (int i = 0; i < read; ++i) {
    const bool current = i < before && targets[i] == mItems[i];
    if (targets[i] != nullptr && !current) delete targets[i];
  }
  if (!partial) {
    DeleteItemsFrom(0);
    mItems.SetSize(0, true);
  }
  return partial;
}

}  // namespace Orvel::Math
