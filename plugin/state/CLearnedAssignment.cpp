#include "plugin/state/CLearnedAssignment.h"

#include "core/serialization/ContainerKeys.h"
#include "core/serialization/IDataStream.h"
#include "plugin/state/CAudioPluginState.h"

namespace Orvel::Audio::Plugin {

namespace {

class CChannelAndNumber : public virtual Serialization::ISerialize {
 public:
  explicit CChannelAndNumber(const IMIDICCSetting& setting) : mSetting(setting) {}
  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    const bool ok = writer.WriteInt("channel", mSetting.GetChannel());
    return writer.WriteInt("number", mSetting.GetNumber()) && ok;
  }

 private:
  const IMIDICCSetting& mSetting;
};

class COneItem : public virtual Serialization::ISerialize {
 public:
  COneItem(const IMIDICCSetting& setting, int index) : mItem(setting), mIndex(index) {}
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
  const COneItem item(mSetting, mIndex);
  return writer.WriteObject(
      mOutput ? CAudioPluginState::kMIDIOutputSettingsKey : CAudioPluginState::kMIDIInputSettingsKey, item);
}

}  // namespace Orvel::Audio::Plugin
