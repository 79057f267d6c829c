/*
 * Checks number-to-text conversion and the named-value, vector and standard-container serializers
 * against an in-memory data object. A container is saved as a count under its item key plus
 * "Count", with one entry per element under the key plus its index, and the tests either
 * round-trip that layout or plant damaged entries by hand. The readers then have to show which
 * elements they change and which they keep. Where a missing entry is treated differently on a
 * partial stream, the same read is tried on both CMemDataObject and CPartialMemDataObject.
 */
#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <string>
#include <vector>

#include "core/containers/TDynamicVector.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/IntToString.h"
#include "core/serialization/TSerializableNamedValue.h"
#include "core/serialization/TStdContainerSerializer.h"
#include "core/serialization/TVectorSerializer.h"
#include "tests/serialization/PartialReader.h"

using namespace Orvel::Serialization;
using Orvel::Core::CCharString;
using Orvel::Core::TDynamicVector;
using CNamedValue = TSerializableNamedValue<char*>;
using CDoubles = TDynamicVector<double, Orvel::Core::CStepGrowthStrategy, Orvel::Core::TMemoryCopier>;

namespace {

TEST(IntToString, WritesPlainDecimalDigits) {
  // INT_MIN is listed because its magnitude does not fit in an int, so a conversion that negates
  // the value first would overflow.
  const struct {
    int value;
    const char* text;
  } cases[] = {
      {0, "0"}, {12, "12"}, {-5, "-5"}, {1000000, "1000000"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
  for (const auto& c : cases) {
    // The starting text shows that the result replaces the content; appending would give "old0" in
    // the first case.
    CCharString text("old");
    Orvel::Core::IntToString(c.value, text);
    EXPECT_STREQ(text.GetText(), c.text);
  }
}

// The half that is present is taken and the other keeps its old text on both kinds of stream. Only
// the return value differs.
TEST(NamedValue, MissingValueFollowsThePartialRule) {
  CMemDataObject onlyName;
  onlyName.WriteString("name", "new");
  CNamedValue pair("old", "kept");
  EXPECT_FALSE(pair.DeSerialize(onlyName));
  EXPECT_STREQ(pair.mName.GetText(), "new");
  EXPECT_STREQ(pair.mValue.GetText(), "kept");

  // The same pair is read again, so "new" from the first read must survive a stream that holds no
  // name.
  OrvelTest::CPartialMemDataObject partial;
  partial.WriteString("value", "v");
  EXPECT_TRUE(pair.DeSerialize(partial));
  EXPECT_STREQ(pair.mName.GetText(), "new");
  EXPECT_STREQ(pair.mValue.GetText(), "v");
}

TEST(VectorSerializer, DoublesUseItemKeyCountAndIndex) {
  CDoubles values(3);
  values[0] = 1.5;
  values[1] = -2.0;
  values[2] = 1e300;
  CMemDataObject out;
  ASSERT_TRUE(TVectorSerializer<CDoubles>(values, "value").Serialize(out));
  int count = 0;
  double second = 0.0;
  EXPECT_TRUE(out.ReadInt("valueCount", count));
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(out.ReadDouble("value1", second));
  EXPECT_EQ(second, -2.0);
  // One count plus three elements makes four entries.
  EXPECT_EQ(out.GetCount(), 4);

  CDoubles read;
  ASSERT_TRUE(TDynamicVectorDeSerializer<CDoubles>(read, "value").DeSerialize(out));
  ASSERT_EQ(read.GetCount(), 3);
  EXPECT_EQ(read[2], 1e300);
}

TEST(VectorSerializer, FixedSizeReadKeepsElementsThatFail) {
  CMemDataObject stored;
  stored.WriteDouble("v0", 7.0);
  // A value of another kind under the right key counts as unreadable, just like the absent v2.
  stored.WriteString("v1", "not a double");
  CDoubles values(3);
  values[0] = values[1] = values[2] = 1.0;
  // A false result does not mean the vector is untouched: v0 is already stored when v1 and v2
  // fail.
  EXPECT_FALSE(TVectorDeSerializer<CDoubles>(values, "v").DeSerialize(stored));
  EXPECT_EQ(values[0], 7.0);
  EXPECT_EQ(values[1], 1.0);
  EXPECT_EQ(values[2], 1.0);
}

TEST(VectorSerializer, BadStoredCountsAreRefusedWithoutResizing) {
  for (int count : {-1, INT_MIN, INT_MAX, kMaxStoredCount + 1}) {
    CMemDataObject stored;
    stored.WriteInt("vCount", count);
    CDoubles values(2);
    values[0] = values[1] = 4.0;
    // The count has to be checked before the vector is resized, or the old elements would be lost.
    EXPECT_FALSE(TDynamicVectorDeSerializer<CDoubles>(values, "v").DeSerialize(stored)) << count;
    EXPECT_EQ(values.GetCount(), 2);
    EXPECT_EQ(values[1], 4.0);
  }
}

TEST(VectorSerializer, GrownElementsThatCannotBeReadAreZero) {
  CMemDataObject stored;
  stored.WriteInt("vCount", 3);
  stored.WriteDouble("v0", 2.0);
  CDoubles values;
  // The count of 3 is accepted, so the vector grows although v1 and v2 are absent. The call fails,
  // but the caller still gets three elements, and the new ones must hold 0.0 rather than leftover
  // memory.
  EXPECT_FALSE(TDynamicVectorDeSerializer<CDoubles>(values, "v").DeSerialize(stored));
  ASSERT_EQ(values.GetCount(), 3);
  EXPECT_EQ(values[0], 2.0);
  EXPECT_EQ(values[1], 0.0);
  EXPECT_EQ(values[2], 0.0);
}

TEST(VectorSerializer, MissingCountReadsCurrentSizeOnlyOnPartialStreams) {
  OrvelTest::CPartialMemDataObject partial;
  partial.WriteDouble("v1", 9.0);
  CDoubles values(2);
  values[0] = values[1] = 0.0;
  // Without a count, the two elements already there are tried. v0 is absent, which makes the
  // result false, yet v1 is read.
  EXPECT_FALSE(TDynamicVectorDeSerializer<CDoubles>(values, "v").DeSerialize(partial));
  EXPECT_EQ(values[1], 9.0);

  CMemDataObject full;
  full.WriteDouble("v1", 5.0);
  // On a complete stream the missing count ends the read before any element, so v1 stays 9.0
  // instead of becoming 5.0. The return value is false in both halves, so only the element tells
  // them apart.
  EXPECT_FALSE(TDynamicVectorDeSerializer<CDoubles>(values, "v").DeSerialize(full));
  EXPECT_EQ(values[1], 9.0);
}

using CPairs = std::vector<CNamedValue>;

TEST(StdContainerSerializer, ReadsIntoExistingItemsDropsAndAppends) {
  const CPairs stored = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
  CMemDataObject saved;
  ASSERT_TRUE(TStdContainerSerializer<CPairs>(stored, "item").Serialize(saved));
  int count = 0;
  EXPECT_TRUE(saved.ReadInt("itemCount", count));
  EXPECT_EQ(count, 3);

  // Sizes 0 and 1 need items appended, 3 is read in place and 5 loses two items. All of them must
  // end with the three stored pairs.
  const struct { std::size_t existing; } cases[] = {{0}, {1}, {3}, {5}};
  for (const auto& c : cases) {
    CPairs items(c.existing, CNamedValue("x", "y"));
    EXPECT_TRUE(TStdContainerDeSerializer<CPairs>(items, "item").DeSerialize(saved));
    ASSERT_EQ(items.size(), 3u) << c.existing;
    EXPECT_STREQ(items[2].mName.GetText(), "c");
    EXPECT_STREQ(items[0].mValue.GetText(), "1");
  }
}

TEST(StdContainerSerializer, MissingCountFailsOnCompleteStreamsOnly) {
  // A list has no indexing, so this also shows that the reader works through iterators alone.
  std::list<CNamedValue> items = {{"keep", "me"}};
  CMemDataObject empty;
  EXPECT_FALSE(TStdContainerDeSerializer<std::list<CNamedValue>>(items, "item").DeSerialize(empty));
  ASSERT_EQ(items.size(), 1u);

  OrvelTest::CPartialMemDataObject partial;
  EXPECT_TRUE(TStdContainerDeSerializer<std::list<CNamedValue>>(items, "item").DeSerialize(partial));
  EXPECT_EQ(items.size(), 1u);
}

TEST(StdContainerSerializer, HugeOrBrokenCountsStayBounded) {
  for (int count : {-3, INT_MAX, kMaxStoredCount, kMaxStoredCount + 1}) {
    CMemDataObject stored;
    stored.WriteInt("itemCount", count);
    CPairs items = {{"a", "1"}};
    EXPECT_FALSE(TStdContainerDeSerializer<CPairs>(items, "item").DeSerialize(stored)) << count;
    // Only an upper bound is required, because no item entry is stored: the existing item may stay
    // or go, but a large count must not fill the vector with blank items.
    EXPECT_LE(items.size(), 1u) << count;
  }
}

}  // namespace
