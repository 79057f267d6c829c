/*
 * Writes a single MIDI assignment in the nesting that CAudioPluginState uses: the side's settings
 * object, then one indexed item, then the channel and number. The whole form adds the enabled flag
 * and the side's follows-defaults flag; otherwise both keys are left out.
 */
#include "plugin/state/CLearnedAssignment.h"

#include "core/serialization/ContainerKeys.h"
#include "core/serialization/IDataStream.h"
#include "plugin/state/CAudioPluginState.h"

namespace Orvel::Audio::Plugin {

namespace {

class CChannelAndNumber : public virtual Serialization::ISerialize {
 public:
  // The enabled flag is borrowed and must outlive the object; null leaves "midiEnabled" out of the
  // item.
  CChannelAndNumber(int channel, int number, const bool* enabled)
      : mChannel(channel), mNumber(number), mEnabled(enabled) {}
  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    bool ok = writer.WriteInt("channel", mChannel);
    ok = writer.WriteInt("number", mNumber) && ok;
    if (mEnabled != nullptr) ok = writer.WriteBool("midiEnabled", *mEnabled) && ok;
    return ok;
  }

 private:
  int mChannel;
  int mNumber;
  const bool* mEnabled;
};

// Supplies the middle level of the nesting, since each WriteObject call needs an object for its
// content.
class COneItem : public virtual Serialization::ISerialize {
 public:
  COneItem(int channel, int number, const bool* enabled, int index) : mItem(channel, number, enabled), mIndex(index) {}
  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    // Index 5 gives the key "setting5", so the item keeps its place without the ones before it
    // being written.
    Serialization::CItemKeyBuilder keys(CAudioPluginState::kMIDISettingItem);
    return writer.WriteObject(keys.Item(mIndex), mItem);
  }

 private:
  CChannelAndNumber mItem;
  int mIndex;
};

}  // namespace

bool CLearnedAssignment::Serialize(Serialization::IWriteDataStream& writer) const {
  const COneItem item(mChannel, mNumber, mWhole ? &mEnabled : nullptr, mIndex);
  bool ok = writer.WriteObject(
      mOutput ? CAudioPluginState::kMIDIOutputSettingsKey : CAudioPluginState::kMIDIInputSettingsKey, item);
  if (mWhole)
    ok = writer.WriteBool(mOutput ? CAudioPluginState::kMIDIOutputDefaultKey : CAudioPluginState::kMIDIInputDefaultKey,
                          mFollowsDefaults) &&
         ok;
  return ok;
}

}  // namespace Orvel::Audio::Plugin
