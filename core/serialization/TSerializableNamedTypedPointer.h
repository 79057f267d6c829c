#pragma once
// A serializable pair of a name and a pointer to a polymorphic object, written as "name" then "value" (the
// object with its class identifier). The pair never deletes the object on its own: whoever keeps the pairs owns
// the objects. Reading is the exception: an object that the read replaces or turns into null is deleted.

#include "core/serialization/CTypeSerializer.h"
#include "core/serialization/IDataStream.h"
#include "core/serialization/TRuntimeDeSerializer.h"
#include "core/serialization/TSerializableNamedValue.h"
#include "core/string/CCharString.h"

namespace Orvel::Serialization {

template <class I>
class TSerializableNamedTypedPointer : public virtual ISerializable {
 public:
  TSerializableNamedTypedPointer() = default;
  TSerializableNamedTypedPointer(const char* name, I* value) : mName(name), mValue(value) {}
  // Copies share the object.
  TSerializableNamedTypedPointer(const TSerializableNamedTypedPointer& other)
      : mName(other.mName), mValue(other.mValue) {}
  TSerializableNamedTypedPointer& operator=(const TSerializableNamedTypedPointer& other) {
    mName = other.mName;
    mValue = other.mValue;
    return *this;
  }

  bool Serialize(IWriteDataStream& writer) const override {
    const bool name = writer.WriteString("name", mName.GetText());
    const CTypeSerializer value(mValue);
    const bool written = writer.WriteObject("value", value);
    return name && written;
  }

  // The object is refilled when the stored class is its own, else replaced by one of the stored class. A value
  // that cannot be read leaves null on a complete stream and the object as it was on a partial one.
  bool DeSerialize(const IReadDataStream& reader) override {
    const bool name = NamedValueDetail::ReadName(reader, mName);
    I* const held = mValue;
    TRuntimeDeSerializer<I> slot(&mValue);
    const bool value = reader.ReadObject("value", slot);
    if (!value) mValue = reader.IsPartial() ? held : nullptr;
    if (held != nullptr && mValue != held) delete held;
    return (name && value) || reader.IsPartial();
  }

  Core::CCharString mName;
  I* mValue = nullptr;
};

// Lists of pairs give up their objects with the pairs they drop (see TStdContainerDeSerializer).
template <class I>
void DisposeListItem(TSerializableNamedTypedPointer<I>& item) {
  delete item.mValue;
  item.mValue = nullptr;
}

}  // namespace Orvel::Serialization
