/*
 * Holds one value as a kind plus raw bytes, or as a nested memory object when the kind is object.
 * Setters drop the old value and store the new one under its kind; getters and comparisons succeed
 * only when the kind matches, with no conversion. Serialize writes the kind and then the value,
 * and DeSerialize rebuilds both without checking that the length suits the kind, which is left to
 * the scalar getters.
 */
#include "core/serialization/CDataBuffer.h"

#include <cstring>

#include "core/runtime/TObjectFactory.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/IDataStream.h"

namespace Orvel::Serialization {

namespace {
const Runtime::TObjectFactoryRegistration<CDataBuffer, CDataBuffer> gRegistration;
}

CDataBuffer::CDataBuffer(int size) {
  if (size > 0) {
    mBytes = new unsigned char[size];
    mSize = static_cast<std::uint64_t>(size);
  }
}

CDataBuffer::~CDataBuffer() {
  Free();
}

// Leaves mKind alone, so a caller that changes the value sets the kind itself. The pointers are
// nulled so that a second call does nothing.
void CDataBuffer::Free() {
  delete[] mBytes;
  mBytes = nullptr;
  delete mObject;
  mObject = nullptr;
  mSize = 0;
}

bool CDataBuffer::SetBytes(int kind, const void* bytes, std::uint64_t size) {
  // The old value goes first, so bytes must not point into this holder's own storage.
  Free();
  mKind = kind;
  if (size != 0) {
    mBytes = new unsigned char[size];
    std::memcpy(mBytes, bytes, size);
    mSize = size;
  }
  return true;
}

template <class T>
bool CDataBuffer::GetScalar(int kind, T& value) const {
  // A stored block can have the right kind and a wrong length, such as three bytes for an int; it
  // is refused and value stays as it was.
  if (mKind != kind || mSize != sizeof(T) || mBytes == nullptr) return false;
  std::memcpy(&value, mBytes, sizeof(T));
  return true;
}

template <class T>
bool CDataBuffer::IsEqualScalar(int kind, T value) const {
  T stored;
  return GetScalar(kind, stored) && stored == value;
}

bool CDataBuffer::GetBool(bool& value) const {
  // Read as a byte, since stored data may hold something other than 0 or 1; a 7 reads as true.
  unsigned char byte;
  if (!GetScalar(kValueBool, byte)) return false;
  value = byte != 0;
  return true;
}
bool CDataBuffer::GetInt(int& value) const {
  return GetScalar(kValueInt, value);
}
bool CDataBuffer::GetFloat(float& value) const {
  return GetScalar(kValueFloat, value);
}
bool CDataBuffer::GetDouble(double& value) const {
  return GetScalar(kValueDouble, value);
}

bool CDataBuffer::GetString(char*& text) const {
  if (mKind != kValueString) return false;
  // No bytes means a null text. That differs from "", which is stored as one NUL byte and comes
  // back as an empty copy.
  if (mBytes == nullptr) {
    text = nullptr;
    return true;
  }
  // Stored data may come from outside: make sure the copy is terminated.
  char* copy = new char[mSize + 1];
  std::memcpy(copy, mBytes, mSize);
  copy[mSize] = '\0';
  text = copy;
  return true;
}

bool CDataBuffer::GetData(unsigned char*& bytes, int& size) const {
  if (mKind != kValueData) return false;
  if (mBytes == nullptr) {
    bytes = nullptr;
    size = 0;
    return true;
  }
  bytes = new unsigned char[mSize];
  std::memcpy(bytes, mBytes, mSize);
  size = static_cast<int>(mSize);
  return true;
}

bool CDataBuffer::GetObject(IDeSerialize& target) const {
  if (mKind != kValueObject || mSize == 0 || mObject == nullptr) return false;
  return target.DeSerialize(*mObject);
}

bool CDataBuffer::SetBool(const bool& value) {
  const unsigned char byte = value ? 1 : 0;
  return SetBytes(kValueBool, &byte, 1);
}
bool CDataBuffer::SetInt(const int& value) {
  return SetBytes(kValueInt, &value, sizeof value);
}
bool CDataBuffer::SetFloat(const float& value) {
  return SetBytes(kValueFloat, &value, sizeof value);
}
bool CDataBuffer::SetDouble(const double& value) {
  return SetBytes(kValueDouble, &value, sizeof value);
}

bool CDataBuffer::SetString(const char* text) {
  if (text == nullptr) return SetBytes(kValueString, nullptr, 0);
  return SetBytes(kValueString, text, std::strlen(text) + 1);
}

bool CDataBuffer::SetData(const unsigned char* bytes, int size) {
  if (size < 0 || (bytes == nullptr && size != 0)) {
    // Refused input still replaces the old value: the holder ends as an empty data block.
    Free();
    mKind = kValueData;
    return false;
  }
  return SetBytes(kValueData, bytes, static_cast<std::uint64_t>(size));
}

bool CDataBuffer::SetObject(const ISerialize& source) {
  Free();
  mKind = kValueObject;
  mObject = new CMemDataObject;
  // Marks the nested object as present and is not a byte count; GetObject refuses a size of 0.
  mSize = 1;
  source.Serialize(*mObject);
  return true;
}

bool CDataBuffer::IsEqual(bool value) const {
  unsigned char byte;
  return GetScalar(kValueBool, byte) && (byte != 0) == value;
}
bool CDataBuffer::IsEqual(int value) const {
  return IsEqualScalar(kValueInt, value);
}
bool CDataBuffer::IsEqual(float value) const {
  return IsEqualScalar(kValueFloat, value);
}
bool CDataBuffer::IsEqual(double value) const {
  return IsEqualScalar(kValueDouble, value);
}

bool CDataBuffer::IsEqual(const char* text) const {
  if (mKind != kValueString) return false;
  if (text == nullptr || mBytes == nullptr) return text == nullptr && mBytes == nullptr;
  const std::size_t length = std::strlen(text) + 1;
  return length == mSize && std::memcmp(text, mBytes, length) == 0;
}

bool CDataBuffer::IsEqual(const unsigned char* bytes, int size) const {
  if (mKind != kValueData) return false;
  if (bytes == nullptr && mBytes == nullptr) return true;
  if (size < 0 || static_cast<std::uint64_t>(size) != mSize) return false;
  return size == 0 || (bytes != nullptr && mBytes != nullptr && std::memcmp(bytes, mBytes, mSize) == 0);
}

bool CDataBuffer::Serialize(IWriteDataStream& writer) const {
  const bool typed = writer.WriteInt("type", mKind);
  // The value is written even when writing the kind failed. An object kind without an object
  // writes an empty one, so that the key is there to read.
  if (mKind != kValueObject) return writer.WriteData("value", mBytes, static_cast<int>(mSize)) && typed;
  // The nested object's own result is not part of ours.
  if (mObject != nullptr)
    writer.WriteObject("value", *mObject);
  else
    writer.WriteObject("value", CMemDataObject());
  return typed;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& reader) {
  Free();
  // Starts from the current kind, which stays if the reader fails without setting it; the value is
  // still read, but the result is false.
  int kind = mKind;
  bool result = reader.ReadInt("type", kind);
  mKind = kind;
  if (mKind != kValueObject) {
    unsigned char* bytes = nullptr;
    int size = 0;
    if (!reader.ReadData("value", bytes, size)) return false;
    if (size <= 0) {
      delete[] bytes;
    } else if (bytes != nullptr) {
      // Takes over the reader's new[] block instead of copying it; Free deletes it later.
      mBytes = bytes;
      mSize = static_cast<std::uint64_t>(size);
    }
    return result;
  }
  auto* object = new CMemDataObject;
  const bool read = reader.ReadObject("value", *object);
  // With a partial reader a failed read keeps the object and whatever it received, while the
  // result is still false.
  if (read || reader.IsPartial()) {
    mObject = object;
    mSize = 1;
  } else {
    delete object;
  }
  return result && read;
}

const char* CDataBuffer::GetClassId() const {
  return ClassId;
}

}  // namespace Orvel::Serialization
