/*
 * Saves and loads each list element through its own serialization interface, reached by a
 * cross-cast, and folds the results into one bool.
 */
#include "plugin/state/CMIDICCSettingsSerializer.h"

#include "core/serialization/ContainerKeys.h"
#include "core/serialization/IDataStream.h"

namespace Orvel::Audio::Plugin {

bool CMIDICCSettingsSerializer::Serialize(Serialization::IWriteDataStream& writer) const {
  Serialization::CItemKeyBuilder keys(mItemKey);
  bool ok = writer.WriteInt(keys.Count(), mSettings.GetCount());
  for (int i = 0; i < mSettings.GetCount(); ++i) {
    const auto* item = dynamic_cast<const Serialization::ISerialize*>(&mSettings.Get(i));
    // With ok tested last, a failure at item 0 still lets item 1 be written; an element that can't
    // be cast is skipped and fails the whole result.
    ok = item != nullptr && writer.WriteObject(keys.Item(i), *item) && ok;
  }
  return ok;
}

bool CMIDICCSettingsSerializer::DeSerialize(const Serialization::IReadDataStream& reader) {
  Serialization::CItemKeyBuilder keys(mItemKey);
  bool all = true;
  for (int i = 0; i < mSettings.GetCount(); ++i) {
    auto* item = dynamic_cast<Serialization::IDeSerialize*>(&mSettings.Get(i));
    all = item != nullptr && reader.ReadObject(keys.Item(i), *item) && all;
  }
  return all || reader.IsPartial();
}

}  // namespace Orvel::Audio::Plugin
