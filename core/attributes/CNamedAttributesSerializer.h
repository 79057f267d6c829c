#pragma once
// Named attributes saved as the object "namedValues": a list of ("name", "value") pairs under
// "itemCount" and "item" + i, numbered in ascending byte order of the names.

#include "core/attributes/INamedAttributes.h"
#include "core/serialization/ISerializable.h"

namespace Orvel::Serialization {

class CNamedAttributesSerializer : public virtual ISerialize {
 public:
  explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes& attributes) : mAttributes(attributes) {}
  bool Serialize(IWriteDataStream& writer) const override;

 private:
  const Containers::IConstNamedAttributes& mAttributes;
};

// On a complete stream the target ends up holding exactly the stored pairs (empty, with false,
// when none could be read); on a partial stream stored pairs update the current ones.
class CNamedAttributesDeSerializer : public virtual IDeSerialize {
 public:
  explicit CNamedAttributesDeSerializer(Containers::INamedAttributes& attributes) : mAttributes(attributes) {}
  bool DeSerialize(const IReadDataStream& reader) override;

 private:
  Containers::INamedAttributes& mAttributes;
};

}  // namespace Orvel::Serialization
