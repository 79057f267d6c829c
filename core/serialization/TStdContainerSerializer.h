#pragma once
// Writers and readers of a standard list of serializable items (std::vector, std::list, ...)
// under the container key scheme of ContainerKeys.h.

#include <iterator>

#include "core/serialization/ContainerKeys.h"
#include "core/serialization/IDataStream.h"

namespace Orvel::Serialization {

// Releases what an item owns on behalf of its list when the reader drops it; items that own nothing keep this.
template <class T>
void DisposeListItem(T& /*item*/) {}

template <class Container>
class TStdContainerSerializer : public virtual ISerialize {
 public:
  TStdContainerSerializer(const Container& items, const char* itemKey) : mItems(items), mItemKey(itemKey) {}

  bool Serialize(IWriteDataStream& writer) const override {
    CItemKeyBuilder keys(mItemKey);
    bool result = writer.WriteInt(keys.Count(), static_cast<int>(mItems.size()));
    int i = 0;
    for (const auto& item : mItems) {
      result = writer.WriteObject(keys.Item(i++), item) && result;
    }
    return result;
  }

 private:
  const Container& mItems;
  const char* mItemKey;
};

// Reads into the existing items in order (an item that fails keeps its value), drops items
// beyond the stored count and appends new ones for the remaining indices; on a complete stream
// new items are appended only while every read succeeds.
template <class Container>
class TStdContainerDeSerializer : public virtual IDeSerialize {
 public:
  TStdContainerDeSerializer(Container& items, const char* itemKey) : mItems(items), mItemKey(itemKey) {}

  bool DeSerialize(const IReadDataStream& reader) override {
    CItemKeyBuilder keys(mItemKey);
    int count = static_cast<int>(mItems.size());
    if (!reader.ReadInt(keys.Count(), count)) {
      if (!reader.IsPartial()) return false;
      count = static_cast<int>(mItems.size());
    }
    if (count < 0 || count > kMaxStoredCount) return reader.IsPartial();

    bool result = true;
    int i = 0;
    auto it = mItems.begin();
    for (; it != mItems.end() && i < count; ++it, ++i) {
      result = reader.ReadObject(keys.Item(i), *it) && result;
    }
    for (auto dropped = it; dropped != mItems.end(); ++dropped) DisposeListItem(*dropped);
    mItems.erase(it, mItems.end());
    for (; i < count; ++i) {
      if (!result && !reader.IsPartial()) break;  // nothing more would be appended
      typename Container::value_type item;
      result = reader.ReadObject(keys.Item(i), item) && result;
      if (result || reader.IsPartial()) {
        mItems.push_back(item);
      } else {
        DisposeListItem(item);
      }
    }
    return result || reader.IsPartial();
  }

 private:
  Container& mItems;
  const char* mItemKey;
};

}  // namespace Orvel::Serialization
