/*
 * Holds the pairs in a vector and stores them as a nested object, which CMapSerializer reads and
 * writes directly in the table it refers to. Reading sets the count first and then fills the
 * entries in place, so a partial stream can change some pairs and leave the others alone. Growth
 * goes through SetCount, which keeps the storage at the size asked for.
 */
#include "pluginhost/CParamsMappingTable.h"

#include <cstring>
#include <string>

#include "core/serialization/IDataStream.h"

namespace Orvel::Audio::PluginHost {

namespace ParamsMappingTableDetail {

bool IsTableId(const char* id) {
  // Compared by content, as equal ids may lie at different addresses.
  return id != nullptr && std::strcmp(id, CParamsMappingTable::ClassId) == 0;
}

std::string EntryKey(int index) {
  // Appended in place: "m" + std::to_string() trips GCC's -Wrestrict at -O3.
  std::string key(1, 'm');
  key += std::to_string(index);
  return key;
}

// The content of "map": the count and one object per entry.
class CMapSerializer : public virtual Serialization::ISerializable {
 public:
  // Keeps a reference, so it must not outlive the table; both users create it as a local.
  explicit CMapSerializer(CParamsMappingTable& table) : mTable(table) {}

  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    const int count = mTable.GetCount();
    writer.WriteInt("mCount", count);
    for (int i = 0; i < count; ++i) writer.WriteObject(EntryKey(i).c_str(), mTable.Get(i));
    return true;
  }

  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    int count = mTable.GetCount();
    const bool countRead = reader.ReadInt("mCount", count);
    if (countRead) {
      // Checked before SetCount, so a refused count leaves the table untouched: -1 and 65537 fail,
      // 0 and 65536 pass.
      if (count < 0 || count > CParamsMappingTable::kMaxCount) return false;
      mTable.SetCount(count);
    }
    // Without a count, only a partial stream goes on, and it updates the entries the table already
    // has.
    if (!countRead && !reader.IsPartial()) return false;
    bool entries = true;
    for (int i = 0; i < mTable.GetCount(); ++i) {
      if (!reader.ReadObject(EntryKey(i).c_str(), mTable.Get(i))) entries = false;
    }
    if (!countRead) return false;
    return entries || reader.IsPartial();
  }

 private:
  CParamsMappingTable& mTable;
};

}  // namespace ParamsMappingTableDetail

bool CParamsMappingTable::PluginParamIndex::Serialize(Serialization::IWriteDataStream& writer) const {
  const bool property = writer.WriteInt("pluginPropIndex", pluginPropIndex);
  const bool parameter = writer.WriteInt("paramIndex", paramIndex);
  return property && parameter;
}

bool CParamsMappingTable::PluginParamIndex::DeSerialize(const Serialization::IReadDataStream& reader) {
  const bool property = reader.ReadInt("pluginPropIndex", pluginPropIndex);
  const bool parameter = reader.ReadInt("paramIndex", paramIndex);
  // Both fields were read before this test, so a missing first one does not hide the second.
  return (property && parameter) || reader.IsPartial();
}

CParamsMappingTable::CParamsMappingTable(int count) {
  if (count > 0) SetCount(count);
}

CParamsMappingTable::CParamsMappingTable(const CParamsMappingTable& other) {
  mEntries.reserve(other.mEntries.size());
  mEntries = other.mEntries;
}

const void* CParamsMappingTable::GetInterface(const char* interfaceId) const {
  return ParamsMappingTableDetail::IsTableId(interfaceId) ? this : nullptr;
}

void* CParamsMappingTable::GetInterface(const char* interfaceId) {
  return ParamsMappingTableDetail::IsTableId(interfaceId) ? this : nullptr;
}

bool CParamsMappingTable::IsEqual(const IDynamicPropertyValue& other) const {
  // The void pointer was made from a CParamsMappingTable pointer, so it has to be cast back to
  // exactly that type; with virtual bases another type could be a different address.
  const auto* table = static_cast<const CParamsMappingTable*>(other.GetInterface(ClassId));
  if (table == nullptr || table->GetCount() != GetCount()) return false;
  for (int i = 0; i < GetCount(); ++i) {
    if (Get(i).pluginPropIndex != table->Get(i).pluginPropIndex || Get(i).paramIndex != table->Get(i).paramIndex)
      return false;
  }
  return true;
}

bool CParamsMappingTable::Serialize(Serialization::IWriteDataStream& writer) const {
  // The serializer takes a writable table because it also reads into one; its Serialize leaves the
  // table unchanged.
  ParamsMappingTableDetail::CMapSerializer map(const_cast<CParamsMappingTable&>(*this));
  writer.WriteObject("map", map);
  return true;
}

bool CParamsMappingTable::DeSerialize(const Serialization::IReadDataStream& reader) {
  ParamsMappingTableDetail::CMapSerializer map(*this);
  return reader.ReadObject("map", map) || reader.IsPartial();
}

CParamsMappingTable::PluginParamIndex& CParamsMappingTable::Append() {
  // This may move the storage, so references obtained earlier from Get or Append no longer hold.
  SetCount(GetCount() + 1);
  return mEntries.back();
}

void CParamsMappingTable::SetCount(int count) {
  if (count < 0) count = 0;
  const auto wanted = static_cast<size_t>(count);
  // Without this, resize may take spare room, for example 8 places when growing from 4 to 5.
  if (wanted > mEntries.capacity()) mEntries.reserve(wanted);
  mEntries.resize(wanted);
}

}  // namespace Orvel::Audio::PluginHost
