/*
 * Stores each named value in its own CDataBuffer, with the hash table mapping the name to a holder
 * that this object owns. Reads find the holder and let it check the kind; writes replace the
 * holder with a fresh one and fill it. Serialize numbers the entries and writes each as a name and
 * a nested object, and DeSerialize rebuilds the table from those pairs. Nested memory objects come
 * back through the same DeSerialize, which is why it counts its depth.
 */
#include "core/serialization/CMemDataObject.h"

#include <charconv>
#include <cstring>

#include "core/serialization/CDataBuffer.h"

namespace Orvel::Serialization {

namespace {

// "prefix" followed by index in decimal.
struct CIndexedKey {
  // The prefix must leave room for the digits and the NUL in 32 characters: "ItemName", the
  // longest used here, takes 8 and an int at most 11. ("ItemName", 12) gives "ItemName12".
  CIndexedKey(const char* prefix, int index) {
    const std::size_t length = std::strlen(prefix);
    std::memcpy(text, prefix, length);
    char* end = std::to_chars(text + length, text + sizeof text - 1, index).ptr;
    *end = '\0';
  }
  char text[32];
};

// Depth of the DeSerialize calls open on this thread. Nested calls arrive through the reader and
// the holders, whose signatures carry no depth.
thread_local int tNesting = 0;

// Counts up for its lifetime, so each return from DeSerialize counts down again.
struct CNestingGuard {
  CNestingGuard() { ++tNesting; }
  ~CNestingGuard() { --tNesting; }
  // The current call is already counted: 256 levels pass and the 257th is refused.
  bool TooDeep() const { return tNesting > CMemDataObject::kMaxNesting; }
};

}  // namespace

CMemDataObject::~CMemDataObject() {
  // In a destructor this virtual call runs this class's Clear, not an override.
  Clear();
}

bool CMemDataObject::IsPartial() const {
  return false;
}

const CDataBuffer* CMemDataObject::GetHolder(const char* key) const {
  if (key == nullptr) return nullptr;
  const Entry* e = mTable.Find(key);
  return e != nullptr ? e->value : nullptr;
}

bool CMemDataObject::ReadBool(const char* key, bool& value) const {
  const CDataBuffer* h = GetHolder(key);
  return h != nullptr && h->GetBool(value);
}
bool CMemDataObject::ReadInt(const char* key, int& value) const {
  const CDataBuffer* h = GetHolder(key);
  return h != nullptr && h->GetInt(value);
}
bool CMemDataObject::ReadFloat(const char* key, float& value) const {
  const CDataBuffer* h = GetHolder(key);
  return h != nullptr && h->GetFloat(value);
}
bool CMemDataObject::ReadDouble(const char* key, double& value) const {
  const CDataBuffer* h = GetHolder(key);
  return h != nullptr && h->GetDouble(value);
}
bool CMemDataObject::ReadString(const char* key, char*& text) const {
  const CDataBuffer* h = GetHolder(key);
  return h != nullptr && h->GetString(text);
}
bool CMemDataObject::ReadData(const char* key, unsigned char*& bytes, int& size) const {
  const CDataBuffer* h = GetHolder(key);
  return h != nullptr && h->GetData(bytes, size);
}
bool CMemDataObject::ReadObject(const char* key, IDeSerialize& target) const {
  const CDataBuffer* h = GetHolder(key);
  return h != nullptr && h->GetObject(target);
}

bool CMemDataObject::HasValue(const char* key) const {
  return GetHolder(key) != nullptr;
}

CDataBuffer* CMemDataObject::NewHolder(const char* key) {
  // Deletes the holder already under key, so a pointer from GetHolder does not outlive a write to
  // the same key.
  RemoveValue(key);
  auto* holder = new CDataBuffer(0);
  mTable.Insert(key, holder);
  return holder;
}

bool CMemDataObject::WriteBool(const char* key, const bool& value) {
  return key != nullptr && NewHolder(key)->SetBool(value);
}
bool CMemDataObject::WriteInt(const char* key, const int& value) {
  return key != nullptr && NewHolder(key)->SetInt(value);
}
bool CMemDataObject::WriteFloat(const char* key, const float& value) {
  return key != nullptr && NewHolder(key)->SetFloat(value);
}
bool CMemDataObject::WriteDouble(const char* key, const double& value) {
  return key != nullptr && NewHolder(key)->SetDouble(value);
}
bool CMemDataObject::WriteString(const char* key, const char* text) {
  return key != nullptr && NewHolder(key)->SetString(text);
}
bool CMemDataObject::WriteData(const char* key, const unsigned char* bytes, int size) {
  return key != nullptr && NewHolder(key)->SetData(bytes, size);
}
bool CMemDataObject::WriteObject(const char* key, const ISerialize& source) {
  return key != nullptr && NewHolder(key)->SetObject(source);
}

// True also for a null or missing key, so the result does not tell whether something was removed.
bool CMemDataObject::RemoveValue(const char* key) {
  CDataBuffer* holder = nullptr;
  if (key != nullptr && mTable.Remove(key, &holder)) delete holder;
  return true;
}

void CMemDataObject::Clear() {
  mTable.Clear([](CDataBuffer*& holder) { delete holder; });
}

bool CMemDataObject::Serialize(IWriteDataStream& writer) const {
  bool result = writer.WriteInt("ItemsCount", mTable.GetCount());
  int i = 0;
  for (const Entry* e = mTable.First(); e != nullptr; e = mTable.Next(e), ++i) {
    // The write stands left of && so that it runs even after an earlier failure.
    result = writer.WriteString(CIndexedKey("ItemName", i).text, e->key) && result;
    result = writer.WriteObject(CIndexedKey("Item", i).text, *e->value) && result;
  }
  return result;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& reader) {
  // Comes before the checks, so a refused read leaves the object empty.
  Clear();
  const CNestingGuard guard;
  if (guard.TooDeep()) return false;
  int count = 0;
  if (!reader.ReadInt("ItemsCount", count)) return false;
  if (count < 0 || count > kMaxItems) return false;

  bool result = true;
  // With a stored count of 5 and two pairs present, i = 2 finds neither part: the result turns
  // false, the loop ends and the two entries stay.
  for (int i = 0; i < count; ++i) {
    auto* holder = new CDataBuffer(0);
    const bool itemRead = reader.ReadObject(CIndexedKey("Item", i).text, *holder);
    char* name = nullptr;
    const bool nameRead = reader.ReadString(CIndexedKey("ItemName", i).text, name);
    if (itemRead && nameRead && name != nullptr && mTable.Find(name) == nullptr) {
      mTable.Insert(name, holder);
    } else {
      delete holder;
      // A repeated name keeps its first holder and is not a failure.
      if (!(itemRead && nameRead && name != nullptr)) result = false;
    }
    delete[] name;
    // A writer numbers its items without gaps: past the last pair present the stored count lies.
    if (!itemRead && !nameRead) break;
  }
  return result;
}

}  // namespace Orvel::Serialization
