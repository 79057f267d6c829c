#pragma once
// A list of MIDI assignments as one object: "<item>Count", then each assignment under the item key
// and its index. Reading visits the current assignments only, whatever count was stored.
#include "core/containers/IVector.h"
#include "core/serialization/ISerializable.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

class CMIDICCSettingsSerializer : public virtual Serialization::ISerializable {
 public:
  CMIDICCSettingsSerializer(Containers::IVector<IMIDICCSetting>& settings, const char* itemKey)
      : mSettings(settings), mItemKey(itemKey) {}

  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // True when every assignment was read, else whether the stream is partial.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

 private:
  Containers::IVector<IMIDICCSetting>& mSettings;
  const char* mItemKey;
};

}  // namespace Orvel::Audio::Plugin
