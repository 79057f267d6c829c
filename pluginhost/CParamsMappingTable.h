#pragma once
// Which parameter of which hosted plug-in each mapped control drives; a custom property value, so it is
// saved with the preset and copied on assignment.
#include <cstddef>
#include <vector>

#include "datamodel/objects/IDynamicPropertyValue.h"

namespace Orvel::Audio::PluginHost {

class CParamsMappingTable : public virtual DataModel::Objects::IDynamicPropertyValue {
 public:
  static constexpr const char* ClassId = "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}";
  // Stored counts beyond this are refused before anything is allocated.
  static constexpr int kMaxCount = 65536;

  class PluginParamIndex : public virtual Serialization::ISerializable {
   public:
    PluginParamIndex() = default;
    PluginParamIndex(int propertyIndex, int parameterIndex)
        : pluginPropIndex(propertyIndex), paramIndex(parameterIndex) {}
    PluginParamIndex(const PluginParamIndex& other) = default;
    PluginParamIndex& operator=(const PluginParamIndex& other) = default;
    ~PluginParamIndex() override = default;

    bool Serialize(Serialization::IWriteDataStream& writer) const override;
    // A missing field keeps its value.
    bool DeSerialize(const Serialization::IReadDataStream& reader) override;

    void Reset() {
      pluginPropIndex = -1;
      paramIndex = -1;
    }
    bool IsUnassigned() const { return pluginPropIndex == -1 || paramIndex == -1; }

    int pluginPropIndex = -1;
    int paramIndex = -1;
  };

  explicit CParamsMappingTable(int count = 0);
  CParamsMappingTable(const CParamsMappingTable& other);
  CParamsMappingTable& operator=(const CParamsMappingTable& other) = delete;
  ~CParamsMappingTable() override = default;

  const void* GetInterface(const char* interfaceId) const override;
  void* GetInterface(const char* interfaceId) override;
  IDynamicPropertyValue* Clone() const override { return new CParamsMappingTable(*this); }
  // Same pairs in the same order, in another table.
  bool IsEqual(const IDynamicPropertyValue& other) const override;
  const char* GetClassId() const override { return ClassId; }
  // "map" with "mCount" and the entries "m0", "m1", …; always true.
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

  int GetCount() const { return static_cast<int>(mEntries.size()); }
  int GetCapacity() const { return static_cast<int>(mEntries.capacity()); }
  PluginParamIndex& Get(int index) { return mEntries[static_cast<std::size_t>(index)]; }
  const PluginParamIndex& Get(int index) const { return mEntries[static_cast<std::size_t>(index)]; }
  // Appends one unassigned entry, growing the storage to exactly the new count.
  PluginParamIndex& Append();
  // Keeps the first entries; new ones are unassigned. A larger count reallocates to exactly that count.
  void SetCount(int count);

 private:
  std::vector<PluginParamIndex> mEntries;
};

}  // namespace Orvel::Audio::PluginHost
