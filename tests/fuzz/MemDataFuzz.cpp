// Builds a stored value tree from the input, then reads it back as memory data objects, data
// buffers and polymorphic members, and reads every value found as every kind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/attributes/CNamedAttributes.h"
#include "core/attributes/CNamedAttributesSerializer.h"
#include "core/containers/TDynamicVector.h"
#include "core/serialization/Base64.h"
#include "core/serialization/CDataBuffer.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/TRuntimeDeSerializer.h"
#include "core/serialization/TVectorSerializer.h"

using namespace Orvel::Serialization;

namespace {

// Hands out the input piece by piece. Past the end each byte is 0, so the larger reads need no
// length checks of their own.
class CInput {
 public:
  CInput(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
  bool Done() const { return mPos >= mSize; }
  std::uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
  std::int32_t Int() {
    std::uint32_t v = 0;
    // The first byte is the highest: 0, 0, 1, 2 gives 258.
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<std::int32_t>(v);
  }
  std::string Text() {
    // Lengths run from 0 to 23. Setting the lowest bit below turns byte 100 into 101 and leaves
    // 101 as it is.
    const std::size_t length = Byte() % 24;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(Byte() | 1);  // no NUL inside
    return text;
  }
  std::string Key() {
    static const char* const kKeys[] = {"ItemsCount", "ItemName0",   "Item0",     "ItemName1", "Item1",
                                        "ItemName2",  "Item2",       "type",      "value",     "isNull",
                                        "content",    "namedValues", "itemCount", "item0",     "item1",
                                        "name",       "valueCount",  "value0",    "value1"};
    constexpr int kCount = sizeof(kKeys) / sizeof(kKeys[0]);
    const std::uint8_t pick = Byte();
    // With 19 names, picks below 228 choose a known key, each equally often, and the other 28 give
    // a free text. Pick 200 leaves remainder 10, which is content. Known keys let the readers get
    // past their first lookup.
    if (pick < kCount * 12) return kKeys[pick % kCount];
    return Text();
  }

 private:
  const std::uint8_t* mData;
  std::size_t mSize;
  std::size_t mPos = 0;
};

// Writes values taken from the input until an end mark; nested objects recurse.
class CBuilder : public ISerialize {
 public:
  // Nested builders share the input by reference, so a child goes on where its parent stopped and
  // the parent resumes after it.
  CBuilder(CInput& input, int depth) : mInput(input), mDepth(depth) {}
  bool Serialize(IWriteDataStream& writer) const override {
    while (!mInput.Done()) {
      const std::uint8_t op = mInput.Byte() % 9;
      // Ends only the current object: a nested one returns to its parent, while at the top the
      // remaining input goes unused.
      if (op == 8) break;
      const std::string key = mInput.Key();
      switch (op) {
        case 0:
          writer.WriteInt(key.c_str(), mInput.Int());
          break;
        case 1:
          writer.WriteBool(key.c_str(), (mInput.Byte() & 1) != 0);
          break;
        case 2: {
          const std::int32_t bits = mInput.Int();
          float f;
          // Copies the bits unchanged, so NaN, infinities and denormals can occur.
          std::memcpy(&f, &bits, sizeof f);
          writer.WriteFloat(key.c_str(), f);
          break;
        }
        case 3:
          // Dividing by 7 mostly gives values without an exact short form, which tests how numbers
          // are stored.
          writer.WriteDouble(key.c_str(), static_cast<double>(mInput.Int()) / 7.0);
          break;
        case 4:
          // A byte whose low three bits are zero stores a null string, so readers also meet that
          // case. The temporary text lives until the call returns.
          writer.WriteString(key.c_str(), (mInput.Byte() & 7) == 0 ? nullptr : mInput.Text().c_str());
          break;
        case 5: {
          const std::string bytes = mInput.Text();
          writer.WriteData(key.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<int>(bytes.size()));
          break;
        }
        case 6:
          // Bounds the recursion, since a long input could otherwise nest until the stack is used
          // up. At the limit the key is consumed but nothing is written.
          if (mDepth < 300) writer.WriteObject(key.c_str(), CBuilder(mInput, mDepth + 1));
          break;
        case 7:
          // A fixed text that random bytes would hardly ever form; it can land under any key, type
          // included.
          writer.WriteString(key.c_str(), "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}");
          break;
      }
    }
    return true;
  }

 private:
  CInput& mInput;
  int mDepth;
};

// Tries every kind of read on each entry, whatever kind was stored, so mismatched conversions are
// covered. Results are ignored because a failed read is allowed.
void ReadEverything(const CMemDataObject& data, int depth) {
  for (auto* e = data.First(); e != nullptr; e = data.Next(e)) {
    bool b;
    int i;
    float f;
    double d;
    // Both pointers start as null so that the deletes below are harmless when a read fails; on
    // success the arrays belong to this function.
    char* text = nullptr;
    unsigned char* bytes = nullptr;
    int size = 0;
    data.ReadBool(e->key, b);
    data.ReadInt(e->key, i);
    data.ReadFloat(e->key, f);
    data.ReadDouble(e->key, d);
    if (data.ReadString(e->key, text) && text != nullptr) {
      int decoded = 0;
      // The decoded array is also the caller's, so it is released at once.
      delete[] Orvel::Core::Base64Decode(text, decoded);
    }
    delete[] text;
    data.ReadData(e->key, bytes, size);
    delete[] bytes;
    CMemDataObject nested;
    // Stored trees can nest deeper than this walk follows; levels beyond the limit are left unread
    // to bound the recursion.
    if (depth < 64 && data.ReadObject(e->key, nested)) ReadEverything(nested, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CInput input(data, size);
  CMemDataObject stored;
  CBuilder(input, 0).Serialize(stored);

  CMemDataObject read;
  read.DeSerialize(stored);
  ReadEverything(read, 0);

  // What was read saves and reads back.
  CMemDataObject saved;
  read.Serialize(saved);
  CMemDataObject again;
  // Whatever was accepted once must survive saving and loading with the same number of top-level
  // entries. Values are not compared.
  if (!again.DeSerialize(saved) || again.GetCount() != read.GetCount()) __builtin_trap();

  CDataBuffer buffer;
  // The same stored tree now goes to readers that expect other layouts. They may refuse it, so
  // their results are ignored.
  buffer.DeSerialize(stored);
  TRuntimeDeSerializer<CDataBuffer> member;
  member.DeSerialize(stored);
  // Get hands over the object without freeing it later, so it is deleted here; deleting null does
  // nothing.
  delete member.Get();

  Orvel::Containers::CNamedAttributes attributes;
  CNamedAttributesDeSerializer(attributes).DeSerialize(stored);
  Orvel::Core::TDynamicVector<double> values;
  TDynamicVectorDeSerializer<Orvel::Core::TDynamicVector<double>>(values, "value").DeSerialize(stored);
  return 0;
}
