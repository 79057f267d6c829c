/*
 * Keeps the plug-in's global defaults (skin file, controller settings of inputs and outputs,
 * output refresh rate) in memory and exchanges them with an XML file. SetParamInfos gives the
 * controller lists their length and factory values. Load puts everything back to factory values
 * and then reads the file over them, while Save writes the whole state. The skin, the inputs and
 * the outputs each have their own lock, and the rate is atomic. mKeepFile links Load, Save and the
 * setters: it stops Save from replacing a file that could not be read until a setting changes.
 */
#include "plugin/settings/CAudioPluginDefaultSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/files/CFilePath.h"
#include "core/files/FileSystem.h"
#include "core/serialization/IDataStream.h"
#include "core/serialization/TVectorSerializer.h"
#include "core/xml/CXmlDataObject.h"
#include "plugin/paths/PluginFolders.h"

namespace Orvel::Audio::Plugin {

namespace {

using Core::CAutoLock;
using Text = std::unique_ptr<char[]>;
using SettingsVector = std::remove_cvref_t<decltype(std::declval<CMIDICCSettings&>().GetVector())>;

constexpr const char* kItemKey = "item";

// Channel 1-16 and controller 0-127 in turn, the channel wrapping back to 1 after 16.
void Advance(int& channel, int& number) {
  // From channel 1, number 127 the next pair is channel 2, number 0; from channel 16, number 127
  // it is channel 1, number 0. Pairs therefore repeat after 16 * 128 = 2048 steps.
  if (++number == 128) {
    number = 0;
    if (++channel == 17) channel = 1;
  }
}

// MIDI starts disabled, yet channel and number are filled in, so a setting enabled later already
// has an assignment. The range is the parameter's full range.
void ApplyDefault(IMIDICCSetting& setting, const DataModel::Objects::IConstParamInfo& info, int channel, int number,
                  bool automation) {
  setting.SetChannel(channel);
  setting.SetMIDIEnabled(false);
  setting.SetAutomationEnabled(automation);
  setting.SetNumber(number);
  setting.SetMin(info.GetMin());
  setting.SetMax(info.GetMax());
}

}  // namespace

// mDataPath must be set before the body runs, because GetDefaultSkinFile reads it; when it is null
// the skin starts empty. Text frees the copies both calls return. The data folder is the base for
// the relative skin path in the file.
CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* dataPath) : mDataPath(dataPath) {
  Text skin(GetDefaultSkinFile());
  mSkinFile = skin.get();
  Text data(GetPluginDataFolder());
  mDataFolder = data.get();
}

// Refuses NaN, infinities, zero and negative rates, whether they come from a caller or from the
// file.
bool CAudioPluginDefaultSettings::IsUsableRefreshRate(double rate) {
  return std::isfinite(rate) && rate > 0.0;
}

// Both callers hold the lock that guards the destination.
void CAudioPluginDefaultSettings::CopyInfos(const ParamInfos& source, ParamInfoCollection& destination) {
  destination.SetSize(source.GetCount(), true);
  for (int i = 0; i < source.GetCount(); ++i) destination.GetVector()[i] = source.Get(i);
}

void CAudioPluginDefaultSettings::SetParamInfos(const ParamInfos& inputs, const ParamInfos& outputs) {
  {
    // ResetInputCCSettings takes mInputLock again while it is held here, so the lock must allow
    // the same thread to enter twice. The scope ends before mOutputLock is taken, so the two are
    // not held together.
    CAutoLock lock(mInputLock);
    CopyInfos(inputs, mInputInfos);
    mInputCCSettings.SetSize(inputs.GetCount(), true);
    ResetInputCCSettings(mInputCCSettings);
  }
  CAutoLock lock(mOutputLock);
  CopyInfos(outputs, mOutputInfos);
  mOutputCCSettings.SetSize(outputs.GetCount(), true);
  ResetOutputCCSettings(mOutputCCSettings);
}

void CAudioPluginDefaultSettings::ResetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const {
  CAutoLock lock(mInputLock);
  // Only entries that have both a setting and a parameter are touched. The numbering scheme below
  // also depends on this smaller count, not on the number of parameters alone.
  const int n = std::min(settings.GetCount(), mInputInfos.GetCount());
  // Up to 128 inputs share channel 0 and use their index as number, so input 127 gets number 127.
  // With 129 inputs the channels count from 1: input 127 gets channel 1, number 127, and input 128
  // gets channel 2, number 0.
  int channel = n <= 128 ? 0 : 1;
  int number = 0;
  for (int i = 0; i < n; ++i) {
    if (n <= 128) number = i;
    ApplyDefault(settings.Get(i), mInputInfos.Get(i), channel, number, true);
    if (n > 128) Advance(channel, number);
  }
}

void CAudioPluginDefaultSettings::ResetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const {
  CAutoLock lock(mOutputLock);
  const int n = std::min(settings.GetCount(), mOutputInfos.GetCount());
  // Outputs always count through the channels and begin at number 1: output 0 gets channel 1,
  // number 1, output 126 gets number 127, and output 127 moves on to channel 2, number 0.
  int channel = 1;
  int number = 1;
  for (int i = 0; i < n; ++i) {
    ApplyDefault(settings.Get(i), mOutputInfos.Get(i), channel, number, false);
    Advance(channel, number);
  }
}

// Fires none of the change events and leaves mKeepFile as it is.
void CAudioPluginDefaultSettings::ResetToFactory() {
  {
    Text skin(GetDefaultSkinFile());
    CAutoLock lock(mSkinLock);
    mSkinFile = skin.get();
  }
  ResetInputCCSettings(mInputCCSettings);
  ResetOutputCCSettings(mOutputCCSettings);
  mOutputRefreshRate.store(GetDefaultOutputRefreshRate(), std::memory_order_relaxed);
}

void CAudioPluginDefaultSettings::Load() {
  const char* path = mDataPath != nullptr ? mDataPath->GetGlobalSettingsFilePath() : "";
  // Without a path nothing is reset either; the current settings stay.
  if (path[0] == '\0') return;
  ResetToFactory();
  // Cleared before the existence check, so a missing file leaves Save free to write one. Only a
  // file that exists but cannot be read raises the flag again.
  mKeepFile.store(false, std::memory_order_relaxed);
  if (!System::FileExists(path)) return;
  Serialization::CXmlDataObject document("GlobalSettings", 0);
  if (!document.LoadFromFile(path)) {
    mKeepFile.store(true, std::memory_order_relaxed);
    if (mLog != nullptr) {
      Core::CCharString message("The global settings file \"");
      message.Append(path);
      message.Append(
          "\" could not be read; the factory settings are used and the file is kept until a setting "
          "is changed.");
      mLog->AddMessage(Core::kMessageWarning, message.GetText());
    }
    return;
  }
  // The result is not needed: a skin or rate entry that cannot be read keeps the factory value set
  // above, which is why the reset comes first.
  DeSerialize(document);
}

void CAudioPluginDefaultSettings::Save() {
  const char* path = mDataPath != nullptr ? mDataPath->GetGlobalSettingsFilePath() : "";
  if (path[0] == '\0' || mKeepFile.load(std::memory_order_relaxed)) return;
  Serialization::CXmlDataObject document("GlobalSettings", 0);
  // A document that could not be filled completely is not written, so the file on disk stays as it
  // was.
  if (Serialize(document)) document.SaveToFile(path);
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& writer) const {
  // Each write below stands before "&& result", so it is still tried after an earlier one failed.
  // The locks are taken one after another, so a setter may run between two groups.
  bool result = writer.WriteInt("version", kVersion);
  {
    CAutoLock lock(mSkinLock);
    // Inside the data folder the path is kept relative, so the settings survive moving the plug-in.
    System::CFilePath skin(mSkinFile.GetText());
    skin.Normalize();
    skin.MakeRelative(mDataFolder.GetText());
    result = writer.WriteString("skinFile", skin.GetText()) && result;
  }
  {
    CAutoLock lock(mInputLock);
    Serialization::TVectorSerializer<SettingsVector> items(mInputCCSettings.GetVector(), kItemKey);
    result = writer.WriteObject("inputCCSettings", items) && result;
  }
  {
    CAutoLock lock(mOutputLock);
    Serialization::TVectorSerializer<SettingsVector> items(mOutputCCSettings.GetVector(), kItemKey);
    result = writer.WriteObject("outputCCSettings", items) && result;
  }
  return writer.WriteDouble("outputRefreshRate", GetOutputRefreshRate()) && result;
}

bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& reader) {
  int version = 0;
  bool result = reader.ReadInt("version", version);

  char* text = nullptr;
  if (reader.ReadString("skinFile", text)) {
    // An empty name is no file (made absolute it would name the data folder): the factory skin, quietly.
    System::CFilePath skin(text != nullptr ? text : "");
    if (skin.GetText()[0] != '\0') skin.MakeAbsolute(mDataFolder.GetText());
    CAutoLock lock(mSkinLock);
    mSkinFile = skin.GetText();
  } else {
    result = false;
  }
  // Still null when the reader supplied no text, and deleting null does nothing.
  delete[] text;

  {
    CAutoLock lock(mInputLock);
    Serialization::TVectorDeSerializer<SettingsVector> items(mInputCCSettings.GetVector(), kItemKey);
    result = reader.ReadObject("inputCCSettings", items) && result;
  }
  {
    CAutoLock lock(mOutputLock);
    Serialization::TVectorDeSerializer<SettingsVector> items(mOutputCCSettings.GetVector(), kItemKey);
    result = reader.ReadObject("outputCCSettings", items) && result;
  }

  // A complete document of version 2 or lower takes the default rate without counting as a
  // failure; one of version 3 without a usable rate keeps the current rate and fails. A partial
  // stream may carry the rate but no version, which leaves version at 0, hence the second test.
  if (version > 2 || reader.IsPartial()) {
    double rate = 0.0;
    if (reader.ReadDouble("outputRefreshRate", rate) && IsUsableRefreshRate(rate))
      mOutputRefreshRate.store(rate, std::memory_order_relaxed);
    else
      result = false;
  } else {
    mOutputRefreshRate.store(GetDefaultOutputRefreshRate(), std::memory_order_relaxed);
  }
  // A partial stream may leave out whatever did not change, so missing entries are no failure
  // there.
  return result || reader.IsPartial();
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path) {
  CAutoLock lock(mSkinLock);
  // Compared before the assignment: setting the same path again is no change and leaves an
  // unreadable file protected.
  if (mSkinFile != path) mKeepFile.store(false, std::memory_order_relaxed);
  mSkinFile = path;
}

char* CAudioPluginDefaultSettings::GetSkinFile() const {
  CAutoLock lock(mSkinLock);
  return mSkinFile.Duplicate();
}

char* CAudioPluginDefaultSettings::GetDefaultSkinFile() const {
  return System::DuplicateText(mDataPath != nullptr ? mDataPath->GetDefaultSkinFilePath() : "");
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source) {
  CAutoLock lock(mInputLock);
  // Unlike the skin setter, this counts every call as a change, even with equal settings. The
  // event is raised with the lock still held.
  mKeepFile.store(false, std::memory_order_relaxed);
  CopyMIDICCSettings(source, mInputCCSettings);
  mInputCCEvent.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source) {
  CAutoLock lock(mOutputLock);
  mKeepFile.store(false, std::memory_order_relaxed);
  CopyMIDICCSettings(source, mOutputCCSettings);
  mOutputCCEvent.Notify();
}

// Copied under the lock, so the destination cannot mix entries from before and after a concurrent
// SetInputCCSettings.
void CAudioPluginDefaultSettings::GetInputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const {
  CAutoLock lock(mInputLock);
  CopyMIDICCSettings(mInputCCSettings, destination);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const {
  CAutoLock lock(mOutputLock);
  CopyMIDICCSettings(mOutputCCSettings, destination);
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double rate) {
  const double current = GetOutputRefreshRate();
  // An unusable or equal rate ends here, without an event and without releasing a kept file. The
  // new rate is stored before the event is raised, so a listener that asks for it gets the new
  // value.
  if (!IsUsableRefreshRate(rate) || !(rate < current || rate > current)) return;
  mOutputRefreshRate.store(rate, std::memory_order_relaxed);
  mKeepFile.store(false, std::memory_order_relaxed);
  mRefreshRateEvent.Notify();
}

// The current rate does not change and no event is raised.
void CAudioPluginDefaultSettings::SetDefaultOutputRefreshRate(double rate) {
  mDefaultOutputRefreshRate.store(rate, std::memory_order_relaxed);
}

}  // namespace Orvel::Audio::Plugin
