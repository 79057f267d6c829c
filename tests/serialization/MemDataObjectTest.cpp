/*
 * Checks the in-memory data object and the buffer that holds each of its values, from single reads
 * and writes up to nested and damaged saved forms. Values are stored by key together with their
 * kind, and a read succeeds only for that kind. A whole object can be written into another one as
 * numbered names and items and then read back, which is how the round-trip and damage tests work.
 * Reads of text and blocks hand out arrays that the tests free with delete[].
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/serialization/CDataBuffer.h"
#include "core/serialization/CMemDataObject.h"

using namespace Orvel::Serialization;

namespace {

// These values drive the loops below. kKindCount has to stay last so that it equals the number of
// kinds.
enum Kind { kObject, kBool, kInt, kFloat, kDouble, kString, kData, kKindCount };

// Every kind goes under the same key "k", so a second call competes with the first for one entry.
void WriteKind(CMemDataObject& data, Kind kind) {
  static const unsigned char bytes[] = {1, 2, 3};
  CMemDataObject nested;
  nested.WriteInt("n", 1);
  switch (kind) {
    case kObject:
      data.WriteObject("k", nested);
      break;
    case kBool:
      data.WriteBool("k", true);
      break;
    case kInt:
      data.WriteInt("k", 7);
      break;
    case kFloat:
      data.WriteFloat("k", 1.5f);
      break;
    case kDouble:
      data.WriteDouble("k", 2.5);
      break;
    case kString:
      data.WriteString("k", "text");
      break;
    case kData:
      data.WriteData("k", bytes, 3);
      break;
    default:
      break;
  }
}

// Succeeds only if the value has the kind asked for and the content WriteKind stored. The plain
// locals start without a value, so each is looked at only after its read has returned true.
bool ReadKind(const CMemDataObject& data, Kind kind) {
  bool b;
  int i;
  float f;
  double d;
  char* text = nullptr;
  unsigned char* bytes = nullptr;
  int size = 0;
  CMemDataObject nested;
  bool read = false;
  switch (kind) {
    case kObject:
      read = data.ReadObject("k", nested) && nested.HasValue("n");
      break;
    case kBool:
      read = data.ReadBool("k", b) && b;
      break;
    case kInt:
      read = data.ReadInt("k", i) && i == 7;
      break;
    case kFloat:
      read = data.ReadFloat("k", f) && f == 1.5f;
      break;
    case kDouble:
      read = data.ReadDouble("k", d) && d == 2.5;
      break;
    case kString:
      read = data.ReadString("k", text) && std::strcmp(text, "text") == 0;
      break;
    case kData:
      read = data.ReadData("k", bytes, size) && size == 3 && bytes[2] == 3;
      break;
    default:
      break;
  }
  // After a failed read both pointers are still null, which delete[] accepts, so every path can
  // end here.
  delete[] text;
  delete[] bytes;
  return read;
}

TEST(MemDataObject, OnlyTheWrittenKindReadsBack) {
  for (int written = 0; written < kKindCount; ++written) {
    CMemDataObject data;
    // A value of another kind written first must be replaced, not kept beside.
    WriteKind(data, static_cast<Kind>((written + 1) % kKindCount));
    // For the last kind the earlier write wraps round: with kData at 6, (6 + 1) % 7 gives kObject.
    WriteKind(data, static_cast<Kind>(written));
    // A count of 2 would mean that the values of both kinds were kept under one key.
    EXPECT_EQ(data.GetCount(), 1);
    for (int asked = 0; asked < kKindCount; ++asked)
      EXPECT_EQ(ReadKind(data, static_cast<Kind>(asked)), written == asked) << written << " read as " << asked;
  }
}

TEST(MemDataObject, FailedReadsLeaveOutputsUntouched) {
  CMemDataObject data;
  data.WriteDouble("d", 1.0);
  float f = 3.0f;
  int i = 4;
  // 1.0 would fit a float exactly, but kinds are not converted into each other, so the read fails.
  EXPECT_FALSE(data.ReadFloat("d", f));
  EXPECT_FALSE(data.ReadInt("missing", i));
  EXPECT_EQ(f, 3.0f);
  EXPECT_EQ(i, 4);
}

TEST(MemDataObject, NullTextAndEmptyBlockAreValidValues) {
  CMemDataObject data;
  data.WriteString("s", nullptr);
  data.WriteData("b", nullptr, 0);
  // The marker address is never followed. It only proves that the read really stored null, which a
  // pointer that began as null could not show.
  char* text = reinterpret_cast<char*>(1);
  EXPECT_TRUE(data.ReadString("s", text));
  EXPECT_EQ(text, nullptr);
  unsigned char* bytes = reinterpret_cast<unsigned char*>(1);
  int size = 9;
  EXPECT_TRUE(data.ReadData("b", bytes, size));
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(size, 0);
  // Removing a key that is not there also counts as success.
  EXPECT_TRUE(data.RemoveValue("absent"));
  EXPECT_TRUE(data.RemoveValue("s"));
  EXPECT_FALSE(data.HasValue("s"));
}

TEST(MemDataObject, DataBufferSavesKindCodeAndRawBytes) {
  CDataBuffer buffer;
  buffer.SetInt(5);
  CMemDataObject out;
  EXPECT_TRUE(buffer.Serialize(out));
  int type = 0;
  unsigned char* bytes = nullptr;
  int size = 0;
  EXPECT_TRUE(out.ReadInt("type", type));
  // The code 2 stands for an int in saved data, so renumbering the kinds would change what
  // existing data means.
  EXPECT_EQ(type, 2);
  ASSERT_TRUE(out.ReadData("value", bytes, size));
  // The bytes are stored in memory order, so this expects a four-byte int with its lowest byte
  // first.
  const unsigned char expected[] = {5, 0, 0, 0};
  ASSERT_EQ(size, 4);
  EXPECT_EQ(std::memcmp(bytes, expected, 4), 0);
  delete[] bytes;
}

TEST(MemDataObject, DataBufferComparesOnlyMatchingKinds) {
  CDataBuffer buffer;
  buffer.SetString(nullptr);
  EXPECT_TRUE(buffer.IsEqual(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(buffer.IsEqual("x"));
  buffer.SetString("x");
  EXPECT_TRUE(buffer.IsEqual("x"));
  EXPECT_FALSE(buffer.IsEqual("xy"));
  buffer.SetInt(1);
  EXPECT_TRUE(buffer.IsEqual(1));
  // The number alone does not decide: 1, true and 1.0 are different kinds and so never equal here.
  EXPECT_FALSE(buffer.IsEqual(true));
  EXPECT_FALSE(buffer.IsEqual(1.0));
  const unsigned char block[] = {9, 8};
  buffer.SetData(block, 2);
  EXPECT_TRUE(buffer.IsEqual(block, 2));
  // The length is compared too, so a matching first byte is not enough.
  EXPECT_FALSE(buffer.IsEqual(block, 1));
  EXPECT_FALSE(buffer.IsEqual(nullptr, 0));
  buffer.SetData(nullptr, 0);
  EXPECT_TRUE(buffer.IsEqual(nullptr, 0));
  // At size 0 the pointer plays no part, so an empty block equals any other empty block.
  EXPECT_TRUE(buffer.IsEqual(block, 0));
}

// Every kind, a nested object and a key needing a multi-digit index.
void Fill(CMemDataObject& data) {
  CMemDataObject inner;
  inner.WriteString("name", "inner");
  inner.WriteDouble("gain", -6.5);
  // The zero byte in the middle would expose code that handles a block as text, since 255 and 7
  // would be lost.
  const unsigned char block[] = {0, 255, 7};
  data.WriteBool("on", true);
  data.WriteInt("version", 2);
  // Neither 0.1 nor one third has an exact binary form, so a round trip through shortened decimal
  // text would change the bytes.
  data.WriteFloat("f", 0.1f);
  data.WriteDouble("d", 1.0 / 3.0);
  data.WriteString("s", "text with spaces");
  data.WriteString("null", nullptr);
  data.WriteData("block", block, 3);
  data.WriteData("empty", nullptr, 0);
  data.WriteObject("inner", inner);
  for (int i = 0; i < 12; ++i) data.WriteInt(("v" + std::to_string(i)).c_str(), i);
}

// Looks up each key of the first object in the second. Because the counts are equal and keys do
// not repeat, this also rules out extra entries in the second.
void ExpectSame(const CMemDataObject& a, const CMemDataObject& b) {
  ASSERT_EQ(a.GetCount(), b.GetCount());
  for (auto* e = a.First(); e != nullptr; e = a.Next(e)) {
    const CDataBuffer* other = b.GetHolder(e->key);
    ASSERT_NE(other, nullptr) << e->key;
    ASSERT_EQ(other->GetKind(), e->value->GetKind()) << e->key;
    // Nested objects are compared entry by entry through recursion, so a difference is reported
    // under its own inner key.
    if (e->value->GetKind() == kValueObject) {
      CMemDataObject x, y;
      ASSERT_TRUE(e->value->GetObject(x));
      ASSERT_TRUE(other->GetObject(y));
      ExpectSame(x, y);
      continue;
    }
    CMemDataObject x, y;
    // Values of the other kinds are compared through their saved form, raw bytes under "value", so
    // one comparison serves them all.
    e->value->Serialize(x);
    other->Serialize(y);
    unsigned char *p = nullptr, *q = nullptr;
    int n = 0, m = 0;
    x.ReadData("value", p, n);
    y.ReadData("value", q, m);
    EXPECT_EQ(n, m) << e->key;
    // An empty value can leave null pointers, which must not be passed to memcmp.
    if (n == m && n > 0) {
      EXPECT_EQ(std::memcmp(p, q, static_cast<std::size_t>(n)), 0) << e->key;
    }
    delete[] p;
    delete[] q;
  }
}

TEST(MemDataObject, NestedInAnotherAndBackGivesEqualValues) {
  CMemDataObject source;
  Fill(source);
  CMemDataObject carrier;
  ASSERT_TRUE(carrier.WriteObject("state", source));

  CMemDataObject copy;
  copy.WriteInt("stale", 1);  // reading clears what was there
  ASSERT_TRUE(carrier.ReadObject("state", copy));
  EXPECT_FALSE(copy.HasValue("stale"));
  ExpectSame(source, copy);
}

TEST(MemDataObject, SerializedFormNumbersNamesAndItems) {
  CMemDataObject source;
  source.WriteInt("a", 1);
  source.WriteInt("b", 2);
  CMemDataObject out;
  ASSERT_TRUE(source.Serialize(out));
  int count = 0;
  EXPECT_TRUE(out.ReadInt("ItemsCount", count));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(out.HasValue("ItemName0"));
  EXPECT_TRUE(out.HasValue("Item1"));
  // Numbering starts at 0, so two items end at index 1.
  EXPECT_FALSE(out.HasValue("Item2"));
}

TEST(MemDataObject, MissingCountEmptiesAndFails) {
  CMemDataObject target;
  target.WriteInt("x", 1);
  CMemDataObject empty;
  EXPECT_FALSE(target.DeSerialize(empty));
  // The old content is dropped even though the read fails, so a caller cannot take stale values
  // for loaded ones.
  EXPECT_EQ(target.GetCount(), 0);
}

TEST(MemDataObject, BadStoredCountsFailWithoutGiantWork) {
  // The smallest int is written as a subtraction because 2147483648 itself does not fit in an int.
  // The stored data holds no items, so even a count within the limit has to fail, and it must do
  // so quickly.
  for (int count : {-1, -2147483647 - 1, 2147483647, CMemDataObject::kMaxItems + 1, 1000000}) {
    CMemDataObject stored;
    stored.WriteInt("ItemsCount", count);
    CMemDataObject target;
    EXPECT_FALSE(target.DeSerialize(stored)) << count;
    EXPECT_EQ(target.GetCount(), 0);
  }
}

TEST(MemDataObject, KeepsCompleteItemsAndFirstOfRepeatedNames) {
  CMemDataObject one, two;
  one.WriteInt("x", 1);
  two.WriteInt("x", 2);
  CDataBuffer first, second;
  first.SetInt(1);
  second.SetInt(2);
  CMemDataObject stored;
  stored.WriteInt("ItemsCount", 4);
  stored.WriteString("ItemName0", "a");
  // A bare CDataBuffer saves its kind and value just as an item of a data object does, so damaged
  // lists can be built piece by piece.
  stored.WriteObject("Item0", first);
  stored.WriteString("ItemName1", "a");
  stored.WriteObject("Item1", second);
  stored.WriteString("ItemName2", "noitem");
  stored.WriteString("ItemName3", "b");
  stored.WriteObject("Item3", second);

  CMemDataObject target;
  // Item 0 gives a = 1, item 1 repeats the name and is dropped, item 2 has a name but no value,
  // and item 3 is still read. The result is false, yet the complete items stay available.
  EXPECT_FALSE(target.DeSerialize(stored));
  int value = 0;
  EXPECT_TRUE(target.ReadInt("a", value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(target.ReadInt("b", value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(target.HasValue("noitem"));
}

// Writes a chain of objects nested depth levels deep.
struct CChain : ISerialize {
  explicit CChain(int depth) : mDepth(depth) {}
  // Each level writes a chain one shorter under "n" until depth 0 writes the leaf. A depth of 2
  // therefore gives n, n, leaf.
  bool Serialize(IWriteDataStream& writer) const override {
    return mDepth == 0 ? writer.WriteInt("leaf", 1) : writer.WriteObject("n", CChain(mDepth - 1));
  }
  int mDepth;
};

TEST(MemDataObject, DeepNestingIsRefused) {
  // One depth lies just under the limit and one clearly above it, so both outcomes are covered.
  for (int depth : {CMemDataObject::kMaxNesting - 2, CMemDataObject::kMaxNesting + 8}) {
    CMemDataObject chain;
    CChain(depth).Serialize(chain);
    CMemDataObject saved;
    // Saving works at both depths; the limit is applied when the data is read, where it bounds the
    // recursion.
    ASSERT_TRUE(chain.Serialize(saved));
    CMemDataObject target;
    EXPECT_EQ(target.DeSerialize(saved), depth < CMemDataObject::kMaxNesting) << depth;
  }
}

TEST(MemDataObject, DataBufferRefusesObjectKindWithoutNestedObject) {
  CMemDataObject broken;  // "value" holds an int, not an object
  broken.WriteInt("type", kValueObject);
  broken.WriteInt("value", 3);
  CDataBuffer buffer;
  EXPECT_FALSE(buffer.DeSerialize(broken));
  CMemDataObject probe;
  // After the refusal the buffer must not pass for an object, because there is no nested object
  // behind it to copy from.
  EXPECT_FALSE(buffer.GetObject(probe));
}

}  // namespace
