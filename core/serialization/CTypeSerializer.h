#pragma once
// Writes a polymorphic member as "isNull", "type" (its class identifier) and its content under
// the content key of that class.

#include <string>

#include "core/serialization/ISerializable.h"

namespace Orvel::Serialization {

// Base64 of "content" followed by the class identifier (60 characters for a braced GUID).
std::string MakeContentKey(const char* classId);
// The key that older data used for the content.
inline constexpr const char* kPlainContentKey = "content";

class CTypeSerializer : public virtual ISerialize {
 public:
  // Without an object it writes the null marker; vectors of writers start that way.
  explicit CTypeSerializer(const ITypeSerializable* object = nullptr) : mObject(object) {}
  bool Serialize(IWriteDataStream& writer) const override;

 private:
  const ITypeSerializable* mObject;  // not owned; may be null
};

// Reads an object's content under the content key of classId, else under "content".
bool ReadTypedContent(const IReadDataStream& reader, const char* classId, IDeSerialize& object);

}  // namespace Orvel::Serialization
