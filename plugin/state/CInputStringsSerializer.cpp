/*
 * Stores the input strings by index and reads them back over the strings that exist now, using the
 * stored count only as a sign that the section is present. Both directions treat an empty
 * collection as success and leave the stream untouched.
 */
#include "plugin/state/CInputStringsSerializer.h"

#include "core/serialization/ContainerKeys.h"
#include "core/serialization/IDataStream.h"

namespace Orvel::Audio::Plugin {

bool CInputStringsSerializer::Serialize(Serialization::IWriteDataStream& writer) const {
  const int count = mStrings.GetCount();
  if (count < 1) return true;
  bool ok = writer.WriteInt("count", count);
  Serialization::CItemKeyBuilder keys("s");
  for (int i = 0; i < count; ++i) {
    // CreateValue hands over a new[] text, which is freed here once it has been written.
    char* text = mStrings.Get(i).CreateValue();
    ok = writer.WriteString(keys.Item(i), text) && ok;
    delete[] text;
  }
  return ok;
}

bool CInputStringsDeSerializer::DeSerialize(const Serialization::IReadDataStream& reader) {
  const int count = mStrings.GetCount();
  if (count < 1) return true;
  int storedCount = 0;
  const bool countFound = reader.ReadInt("count", storedCount);
  Serialization::CItemKeyBuilder keys("s");
  for (int i = 0; i < count; ++i) {
    auto& string = mStrings.Get(i);
    // Reset to null for each string, so the delete[] below is harmless when nothing was read.
    char* text = nullptr;
    if (reader.ReadString(keys.Item(i), text)) {
      string.SetValue(text);
    } else if (!reader.IsPartial()) {
      string.SetValue(string.GetInfo().GetDefaultText());
    }
    delete[] text;
  }
  return countFound || reader.IsPartial();
}

}  // namespace Orvel::Audio::Plugin
