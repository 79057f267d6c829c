#pragma once
// Writers and readers of a dynamic vector as one nested object: the count under the item key
// followed by "Count", element i under the item key followed by i. Elements are doubles or
// serializable objects.

#include <type_traits>

#include "core/serialization/ContainerKeys.h"
#include "core/serialization/IDataStream.h"

namespace Orvel::Serialization {

namespace VectorDetail {
inline bool WriteItem(IWriteDataStream& writer, const char* key, const double& value) {
  return writer.WriteDouble(key, value);
}
inline bool WriteItem(IWriteDataStream& writer, const char* key, const ISerialize& item) {
  return writer.WriteObject(key, item);
}
inline bool ReadItem(const IReadDataStream& reader, const char* key, double& value) {
  return reader.ReadDouble(key, value);
}
inline bool ReadItem(const IReadDataStream& reader, const char* key, IDeSerialize& item) {
  return reader.ReadObject(key, item);
}
}  // namespace VectorDetail

template <class Vector>
class TVectorSerializer : public virtual ISerialize {
 public:
  TVectorSerializer(const Vector& vector, const char* itemKey) : mVector(vector), mItemKey(itemKey) {}

  bool Serialize(IWriteDataStream& writer) const override {
    CItemKeyBuilder keys(mItemKey);
    bool result = writer.WriteInt(keys.Count(), mVector.GetCount());
    for (int i = 0; i < mVector.GetCount(); ++i) {
      result = VectorDetail::WriteItem(writer, keys.Item(i), mVector[i]) && result;
    }
    return result;
  }

 private:
  const Vector& mVector;
  const char* mItemKey;
};

// Reads the elements at the vector's current size; an element that cannot be read keeps its value.
template <class Vector>
class TVectorDeSerializer : public virtual IDeSerialize {
 public:
  TVectorDeSerializer(Vector& vector, const char* itemKey) : mVector(vector), mItemKey(itemKey) {}

  bool DeSerialize(const IReadDataStream& reader) override {
    CItemKeyBuilder keys(mItemKey);
    bool result = true;
    for (int i = 0; i < mVector.GetCount(); ++i) {
      result = VectorDetail::ReadItem(reader, keys.Item(i), mVector[i]) && result;
    }
    return result || reader.IsPartial();
  }

 private:
  Vector& mVector;
  const char* mItemKey;
};

// Resizes the vector to the stored count first. A negative count or one above kMaxStoredCount
// is refused, leaving the vector as it was.
template <class Vector>
class TDynamicVectorDeSerializer : public virtual IDeSerialize {
 public:
  TDynamicVectorDeSerializer(Vector& vector, const char* itemKey) : mVector(vector), mItemKey(itemKey) {}

  bool DeSerialize(const IReadDataStream& reader) override {
    CItemKeyBuilder keys(mItemKey);
    int count = 0;
    if (!reader.ReadInt(keys.Count(), count)) {
      if (reader.IsPartial()) TVectorDeSerializer<Vector>(mVector, mItemKey).DeSerialize(reader);
      return false;
    }
    if (count < 0 || count > kMaxStoredCount) return false;
    const int kept = mVector.GetCount();
    mVector.SetSize(count, true);
    // New plain elements start uninitialised: give those the reads may miss a defined value.
    for (int i = kept; i < count; ++i) mVector[i] = std::remove_cvref_t<decltype(mVector[i])>();
    return TVectorDeSerializer<Vector>(mVector, mItemKey).DeSerialize(reader);
  }

 private:
  Vector& mVector;
  const char* mItemKey;
};

}  // namespace Orvel::Serialization
