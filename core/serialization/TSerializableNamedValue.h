#pragma once
// A serializable pair of a name and a typed value, written as "name" then "value".

#include "core/serialization/IDataStream.h"
#include "core/string/CCharString.h"

namespace Orvel::Serialization {

namespace NamedValueDetail {
inline bool ReadName(const IReadDataStream& reader, Core::CCharString& name) {
  char* text = nullptr;
  if (!reader.ReadString("name", text)) return false;
  name.Adopt(text);
  return true;
}
inline bool WriteValue(IWriteDataStream& writer, const double& value) {
  return writer.WriteDouble("value", value);
}
inline bool WriteValue(IWriteDataStream& writer, const int& value) {
  return writer.WriteInt("value", value);
}
inline bool ReadValue(const IReadDataStream& reader, double& value) {
  return reader.ReadDouble("value", value);
}
inline bool ReadValue(const IReadDataStream& reader, int& value) {
  return reader.ReadInt("value", value);
}
}  // namespace NamedValueDetail

// Name and number (double or int). A new pair has an empty name and 0. Reading replaces the name and the
// value each only when it was read; true only when both were.
template <class T>
class TSerializableNamedValue : public virtual ISerializable {
 public:
  TSerializableNamedValue() = default;
  TSerializableNamedValue(const char* name, T value) : mName(name), mValue(value) {}
  TSerializableNamedValue(const TSerializableNamedValue& other) : mName(other.mName), mValue(other.mValue) {}
  TSerializableNamedValue& operator=(const TSerializableNamedValue& other) {
    mName = other.mName;
    mValue = other.mValue;
    return *this;
  }

  bool Serialize(IWriteDataStream& writer) const override {
    const bool name = writer.WriteString("name", mName.GetText());
    const bool value = NamedValueDetail::WriteValue(writer, mValue);
    return name && value;
  }

  bool DeSerialize(const IReadDataStream& reader) override {
    const bool name = NamedValueDetail::ReadName(reader, mName);
    const bool value = NamedValueDetail::ReadValue(reader, mValue);
    return name && value;
  }

  Core::CCharString mName;
  T mValue = T();
};

// Name and value both texts; the item of named-value lists.
template <>
class TSerializableNamedValue<char*> : public virtual ISerializable {
 public:
  TSerializableNamedValue() = default;
  TSerializableNamedValue(const char* name, const char* value) : mName(name), mValue(value) {}
  TSerializableNamedValue(const TSerializableNamedValue& other) : mName(other.mName), mValue(other.mValue) {}
  TSerializableNamedValue& operator=(const TSerializableNamedValue& other) {
    mName = other.mName;
    mValue = other.mValue;
    return *this;
  }

  bool Serialize(IWriteDataStream& writer) const override {
    const bool name = writer.WriteString("name", mName.GetText());
    const bool value = writer.WriteString("value", mValue.GetText());
    return name && value;
  }

  // A value that cannot be read keeps its current text (see IReadDataStream::IsPartial).
  bool DeSerialize(const IReadDataStream& reader) override {
    const bool name = ReadInto(reader, "name", mName);
    const bool value = ReadInto(reader, "value", mValue);
    return (name && value) || reader.IsPartial();
  }

  Core::CCharString mName;
  Core::CCharString mValue;

 private:
  static bool ReadInto(const IReadDataStream& reader, const char* key, Core::CCharString& target) {
    char* text = nullptr;
    if (!reader.ReadString(key, text)) return false;
    target.Adopt(text);
    return true;
  }
};

}  // namespace Orvel::Serialization
