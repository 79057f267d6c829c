#pragma once
// Saving and reading of a lookup table as a nested object: "min", "max", "valuesCount" and the n
// values as one little-endian block under "values" (the guards are rebuilt on reading).
#include <bit>
#include <type_traits>

#include "core/serialization/IDataStream.h"

namespace Orvel::Serialization {

static_assert(std::endian::native == std::endian::little, "the stored value block is little-endian");

namespace Detail {
template <class T>
bool WriteTableBound(IWriteDataStream& writer, const char* key, const T& value) {
  if constexpr (std::is_same_v<T, float>) {
    return writer.WriteFloat(key, value);
  } else {
    return writer.WriteDouble(key, value);
  }
}
template <class T>
bool ReadTableBound(const IReadDataStream& reader, const char* key, T& value) {
  if constexpr (std::is_same_v<T, float>) {
    return reader.ReadFloat(key, value);
  } else {
    return reader.ReadDouble(key, value);
  }
}
}  // namespace Detail

template <class Table>
class TLookupTableSerializer : public virtual ISerialize {
 public:
  using T = typename Table::ValueType;

  explicit TLookupTableSerializer(const Table& table) : mTable(&table) {}

  bool Serialize(IWriteDataStream& writer) const override {
    const T min = mTable->GetMin();
    const T max = mTable->GetMax();
    const int count = mTable->GetCount();
    bool result = Detail::WriteTableBound(writer, "min", min);
    result = Detail::WriteTableBound(writer, "max", max) && result;
    result = writer.WriteInt("valuesCount", count) && result;
    const int bytes = count * static_cast<int>(sizeof(T));
    result = writer.WriteData("values", reinterpret_cast<const unsigned char*>(mTable->GetValues()), bytes) && result;
    return result;
  }

 private:
  const Table* mTable;
};

template <class Table>
class TLookupTableDeSerializer : public virtual IDeSerialize {
 public:
  using T = typename Table::ValueType;

  // Stored counts above this are refused as corrupt rather than allocated.
  static constexpr int kMaxStoredCount = 1 << 20;

  explicit TLookupTableDeSerializer(Table& table) : mTable(&table) {}

  bool DeSerialize(const IReadDataStream& reader) override {
    const bool partial = reader.IsPartial();

    T min = mTable->GetMin();
    const bool minRead = Detail::ReadTableBound(reader, "min", min);
    if (!minRead && !partial) min = T(0);
    mTable->SetMin(min);

    T max = mTable->GetMax();
    const bool maxRead = Detail::ReadTableBound(reader, "max", max);
    if (!maxRead && !partial) max = T(0);
    mTable->SetMax(max);

    int count = mTable->GetCount();
    int stored = 0;
    const bool countRead = reader.ReadInt("valuesCount", stored);
    const bool countAccepted = countRead && stored >= 0 && stored <= kMaxStoredCount;
    if (countAccepted) {
      count = stored;
    } else if (!partial) {
      count = 0;
    }
    mTable->SetCount(count);

    unsigned char* block = nullptr;
    int size = 0;
    const bool valuesRead = reader.ReadData("values", block, size);
    // A block of another size than the count says is ignored.
    if (valuesRead && block != nullptr && size == count * static_cast<int>(sizeof(T))) {
      mTable->SetValueBytes(block);
    }
    delete[] block;

    // A count that was stored but refused makes the read fail too.
    const bool countOk = countAccepted || !countRead;
    return (minRead && maxRead && valuesRead && countOk) || partial;
  }

 private:
  Table* mTable;
};

}  // namespace Orvel::Serialization
