/*
 * Saves an object with its class identifier and derives the key of its content from that
 * identifier, so reader and writer must agree on the class to meet at the same key. Reading tries
 * that key first and then the plain one.
 */
#include "core/serialization/CTypeSerializer.h"

#include <cstring>
#include <memory>

#include "core/serialization/Base64.h"
#include "core/serialization/IDataStream.h"

namespace Orvel::Serialization {

std::string MakeContentKey(const char* classId) {
  std::string source = "content";
  if (classId != nullptr) source += classId;
  // For a 38-character GUID text the source has 7 + 38 = 45 bytes, which encode without padding.
  const std::unique_ptr<char[]> key(Core::Base64Encode(source.data(), source.size()));
  return key ? std::string(key.get()) : std::string();
}

bool CTypeSerializer::Serialize(IWriteDataStream& writer) const {
  const bool isNull = mObject == nullptr;
  if (!writer.WriteBool("isNull", isNull)) return false;
  if (isNull) return true;
  const char* id = mObject->GetClassId();
  // Without an identifier just the false "isNull" is written, and that counts as success.
  if (id == nullptr) return true;
  if (!writer.WriteString("type", id)) return false;
  return writer.WriteObject(MakeContentKey(id).c_str(), *mObject);
}

bool ReadTypedContent(const IReadDataStream& reader, const char* classId, IDeSerialize& object) {
  if (reader.ReadObject(MakeContentKey(classId).c_str(), object)) return true;
  return reader.ReadObject(kPlainContentKey, object);
}

}  // namespace Orvel::Serialization
