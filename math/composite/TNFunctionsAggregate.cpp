/*
 * Keeps an ordered list of function pointers whose lifetime hangs on one flag: when mOwned is 1,
 * items are deleted as they are dropped or replaced, otherwise the slots only borrow them.
 * Resizing, destruction and a failed read of a complete stream drop items through DeleteItemsFrom.
 * Copying and a successful read both end with the aggregate owning its items.
 */
#include "math/composite/TNFunctionsAggregate.h"

#include "math/functions/TFunctionSlots.h"

namespace Orvel::Math {

TNFunctionsAggregate<IFunction>::TNFunctionsAggregate(int count, bool owned) : mOwned(owned ? 1 : 0) {
  SetCount(count);
}

TNFunctionsAggregate<IFunction>::TNFunctionsAggregate(const TNFunctionsAggregate& other)
    : IFunction(other), Containers::ICount(other), mOwned(1) {
  const int count = other.mItems.GetCount();
  mItems.SetSize(count, true);
  for (int i = 0; i < count; ++i) mItems[i] = other.mItems[i] != nullptr ? other.mItems[i]->Clone() : nullptr;
}

TNFunctionsAggregate<IFunction>::~TNFunctionsAggregate() {
  DeleteItemsFrom(0);
}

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
  // Must run before SetSize, while the pointers past the new end can still be reached. Going from
  // 5 to 3 deletes slots 3 and 4 if owned; going from 3 to 5 does nothing here, and the loop below
  // empties slots 3 and 4.
  DeleteItemsFrom(count);
  mItems.SetSize(count, true);
  for (int i = previous; i < count; ++i) mItems[i] = nullptr;
}

void TNFunctionsAggregate<IFunction>::SetItem(int index, const IFunction* item) {
  if (mOwned == 1 && mItems[index] != nullptr && mItems[index] != item) delete mItems[index];
  mItems[index] = item;
}

bool TNFunctionsAggregate<IFunction>::Serialize(Serialization::IWriteDataStream& writer) const {
  // The keys "functions" and "item" must match those in DeSerialize.
  const Detail::TFunctionSlotsWriter<IFunction> items(mItems.GetData(), mItems.GetCount(), "item");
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

  Detail::TSlotTargets<IFunction> targets;
  targets.SetSize(before, true);
  // Only owned items are offered for reading in place; shared ones are hidden from the reader
  // behind null targets.
  for (int i = 0; i < before; ++i) targets[i] = mOwned == 1 ? const_cast<IFunction*>(mItems[i]) : nullptr;

  Detail::TFunctionSlotsReader<IFunction> items(targets, "item");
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
      // A target equal to the current item was read in place and must survive; a different one
      // replaces it, so the old item is deleted first.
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
  // A failed read of a partial stream still counts as success and keeps the slots; on a complete
  // stream it returns false with no slots left.
  return partial;
}

}  // namespace Orvel::Math
