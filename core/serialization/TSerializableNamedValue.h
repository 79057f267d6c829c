#pragma once
// A serializable pair of a name and a typed value, written as "name" then "value".

#include "core/serialization/IDataStream.h"
#include "core/string/CCharString.h"

namespace Orvel::Serialization {

template <class T>
class TSerializableNamedValue;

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
