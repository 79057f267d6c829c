#include "plugin/state/CLearnedAssignment.h"

#include "core/serialization/ContainerKeys.h"
#include "core/serialization/IDataStream.h"
#include "plugin/state/CAudioPluginState.h"

namespace Orvel::Audio::Plugin {

namespace {

class CChannelAndNumber : public virtual Serialization::ISerialize {
 public:
  CChannelAndNumber(int channel, int number) : mChannel(channel), mNumber(number) {}
  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    const bool ok = writer.WriteInt("channel", mChannel);
    return writer.WriteInt("number", mNumber) && ok;
  }

 private:
  int mChannel;
  int mNumber;
};

class COneItem : public virtual Serialization::ISerialize {
 public:
  COneItem(int channel, int number, int index) : mItem(channel, number), mIndex(index) {}
  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    Serialization::CItemKeyBuilder keys(CAudioPluginState::kMIDISettingItem);
    return writer.WriteObject(keys.Item(mIndex), mItem);
  }

 private:
  CChannelAndNumber mItem;
  int mIndex;
};

}  // namespace

bool CLearnedAssignment::Serialize(Serialization::IWriteDataStream& writer) const {
  const COneItem item(mChannel, mNumber, mIndex);
  return writer.WriteObject(
      mOutput ? CAudioPluginState::kMIDIOutputSettingsKey : CAudioPluginState::kMIDIInputSettingsKey, item);
}

}  // namespace Orvel::Audio::Plugin
