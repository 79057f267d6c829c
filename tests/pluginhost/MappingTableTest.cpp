/*
 * Checks how the table that pairs plugin property indexes with parameter indexes is stored, read
 * back, compared and limited. The stored form is an object "map" holding "mCount" and entries
 * "m0", "m1" and so on. Some tests let the table write it, while others build it by hand with the
 * helpers to leave parts out or give a wrong count. The same data is also read through a partial
 * view, where missing parts are accepted instead of making the read fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/serialization/CMemDataObject.h"
#include "pluginhost/CParamsMappingTable.h"
#include "pluginhost/CVSTAudioPluginPropertyValue.h"
#include "tests/pluginhost/FlatObjects.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/PartialReadView.h"

namespace {

using Orvel::Audio::PluginHost::CParamsMappingTable;
using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::IWriteDataStream;
using PluginHostTest::CRead;
using PluginHostTest::CWrite;

// Writes one entry under its position, so index 1 becomes "m1". A null pointer leaves that field
// out, which is how a test builds an incomplete entry.
void WriteEntry(IWriteDataStream& map, int index, const int* property, const int* parameter) {
  map.WriteObject(("m" + std::to_string(index)).c_str(), CWrite([&](IWriteDataStream& entry) {
                    if (property != nullptr) entry.WriteInt("pluginPropIndex", *property);
                    if (parameter != nullptr) entry.WriteInt("paramIndex", *parameter);
                  }));
}

// Builds a table from (pluginPropIndex, paramIndex) pairs, in the order given. Each reference from
// Append is filled in before the next Append, so it never has to survive growth of the table.
CParamsMappingTable Table(std::initializer_list<std::pair<int, int>> pairs) {
  CParamsMappingTable table;
  for (const auto& [property, parameter] : pairs) {
    auto& entry = table.Append();
    entry.pluginPropIndex = property;
    entry.paramIndex = parameter;
  }
  return table;
}

// A stored "map" with the given count (none when null) and entries.
void WriteMap(CMemDataObject& stored, const int* count, std::initializer_list<std::pair<int, int>> entries) {
  // The count is independent of the entries, so a test can claim two entries and store one, or
  // store entries with no count at all.
  stored.WriteObject("map", CWrite([&](IWriteDataStream& map) {
                       if (count != nullptr) map.WriteInt("mCount", *count);
                       int i = 0;
                       for (const auto& [property, parameter] : entries) WriteEntry(map, i++, &property, &parameter);
                     }));
}

TEST(CParamsMappingTable, NewTableWritesAnEmptyMap) {
  CParamsMappingTable table;
  CMemDataObject stored;
  EXPECT_TRUE(table.Serialize(stored));
  // Both start at values the checks below reject, so a reader that never ran or never found the
  // count can't pass by accident.
  int count = -1;
  bool entry = true;
  CRead map([&](const IReadDataStream& reader) {
    reader.ReadInt("mCount", count);
    // Reads nothing; only ReadObject's answer matters, which tells whether "m0" exists.
    CRead nothing([](const IReadDataStream&) {});
    entry = reader.ReadObject("m0", nothing);
  });
  ASSERT_TRUE(stored.ReadObject("map", map));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(entry);
}

TEST(CParamsMappingTable, RoundTripKeepsPairsInOrder) {
  const CParamsMappingTable table = Table({{0, 3}, {1, -1}, {2, 7}});
  CMemDataObject stored;
  table.Serialize(stored);
  CParamsMappingTable read;
  EXPECT_TRUE(read.DeSerialize(stored));
  EXPECT_TRUE(read.IsEqual(table));
  // A paramIndex of -1 marks a pair with no parameter, and it must survive storage like any other
  // value.
  EXPECT_TRUE(read.Get(1).IsUnassigned());
  // Clone returns a raw pointer that the caller owns.
  std::unique_ptr<Orvel::DataModel::Objects::IDynamicPropertyValue> clone(table.Clone());
  EXPECT_TRUE(clone->IsEqual(table));
}

TEST(CParamsMappingTable, StoredCountsResizeTheTable) {
  // Shrinking from 5 to 3 keeps the capacity at 5, while growing gives exactly the stored count: 3
  // to 5 ends at 5, 0 to 2 ends at 2.
  const struct {
    int from;
    int to;
    int capacity;
  } cases[] = {{5, 3, 5}, {3, 5, 5}, {0, 2, 2}};
  for (const auto& c : cases) {
    CParamsMappingTable table(c.from);
    CMemDataObject stored;
    stored.WriteObject("map", CWrite([&](IWriteDataStream& map) {
                         map.WriteInt("mCount", c.to);
                         for (int i = 0; i < c.to; ++i) {
                           const int parameter = 10 + i;
                           WriteEntry(map, i, &i, &parameter);
                         }
                       }));
    EXPECT_TRUE(table.DeSerialize(stored)) << c.from << "->" << c.to;
    ASSERT_EQ(table.GetCount(), c.to);
    EXPECT_EQ(table.GetCapacity(), c.capacity);
    for (int i = 0; i < c.to; ++i) EXPECT_EQ(table.Get(i).paramIndex, 10 + i);
  }
}

TEST(CParamsMappingTable, MissingPartsKeepWhatTheTableHeld) {
  const int two = 2;
  // The table starts as (0,1), (0,2). With no count, a full read stops before the entries, so
  // entry 0 keeps 1. A partial read goes on with the count of 2 it already holds, takes 9 from
  // "m0" and leaves entry 1 alone. With a count but no "m1", the full read fails after "m0" was
  // applied, so a false result doesn't mean that the table is unchanged.
  const struct {
    const char* name;
    bool partial;
    bool withMap;
    const int* count;
    std::initializer_list<std::pair<int, int>> entries;
    bool result;
    int resultCount;
    int firstParam;  // entry 0's paramIndex afterwards
  } cases[] = {
      {"no map, full", false, false, nullptr, {}, false, 2, 1},
      {"no map, partial", true, false, nullptr, {}, true, 2, 1},
      {"no count, full", false, true, nullptr, {{4, 9}}, false, 2, 1},
      {"no count, partial", true, true, nullptr, {{4, 9}}, true, 2, 9},
      {"entry missing, full", false, true, &two, {{4, 9}}, false, 2, 9},
      {"entry missing, partial", true, true, &two, {{4, 9}}, true, 2, 9},
  };
  for (const auto& c : cases) {
    CParamsMappingTable table = Table({{0, 1}, {0, 2}});
    CMemDataObject stored;
    if (c.withMap) WriteMap(stored, c.count, c.entries);
    const OrvelTest::CPartialView partial(stored);
    const bool result = c.partial ? table.DeSerialize(partial) : table.DeSerialize(stored);
    // "no count, partial": the map reader answers false, the stream's partiality answers true.
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(table.GetCount(), c.resultCount) << c.name;
    EXPECT_EQ(table.Get(0).paramIndex, c.firstParam) << c.name;
    EXPECT_EQ(table.Get(1).paramIndex, 2) << c.name;
  }
}

TEST(CParamsMappingTable, EntryWithAMissingFieldKeepsIt) {
  CParamsMappingTable table = Table({{3, 4}});
  CMemDataObject stored;
  stored.WriteObject("map", CWrite([](IWriteDataStream& map) {
                       map.WriteInt("mCount", 1);
                       const int parameter = 8;
                       WriteEntry(map, 0, nullptr, &parameter);
                     }));
  // The missing property index makes the read fail, yet the entry keeps its old 3 and still takes
  // the stored 8. Fields are applied one by one, with no rollback.
  EXPECT_FALSE(table.DeSerialize(stored));
  EXPECT_EQ(table.Get(0).pluginPropIndex, 3);
  EXPECT_EQ(table.Get(0).paramIndex, 8);
}

TEST(CParamsMappingTable, EqualityIsOrderSensitiveAndOnlyBetweenTables) {
  EXPECT_TRUE(Table({{0, 1}, {2, 3}}).IsEqual(Table({{0, 1}, {2, 3}})));
  EXPECT_FALSE(Table({{0, 1}, {2, 3}}).IsEqual(Table({{2, 3}, {0, 1}})));
  EXPECT_FALSE(Table({{0, 1}}).IsEqual(Table({{0, 1}, {2, 3}})));
  // A property value of another type must compare as unequal, even against an empty table.
  const Orvel::Audio::PluginHost::CVSTAudioPluginPropertyValue value;
  EXPECT_FALSE(Table({}).IsEqual(value));
  // The table answers null for this identifier, although Clone hands it out as an
  // IDynamicPropertyValue. Code holding one can't reach that interface through GetInterface.
  EXPECT_EQ(Table({}).GetInterface(Orvel::DataModel::Objects::IDynamicPropertyValue::InterfaceId), nullptr);
}

TEST(CParamsMappingTable, RefusesCountsBeyondTheLimitsWithoutAllocating) {
  // Tries a negative count, the first value past the cap and the largest int.
  for (const int count : {-1, CParamsMappingTable::kMaxCount + 1, 2147483647}) {
    CParamsMappingTable table = Table({{1, 1}});
    CMemDataObject stored;
    WriteMap(stored, &count, {});
    // Opened only after the table and the stored data are built, so that their allocations aren't
    // counted.
    OrvelTest::AllocScope scope;
    EXPECT_FALSE(table.DeSerialize(stored)) << count;
    // A small upper bound shows that the count is refused before storage is sized from it. The
    // table also keeps its one entry.
    EXPECT_LT(scope.LargestAllocation(), 4096u) << count;
    EXPECT_EQ(table.GetCount(), 1) << count;
  }
}

}  // namespace
