#pragma once
// The process-wide default and global settings, kept in "global.pref" (root "GlobalSettings") in
// the user's preferences folder.
#include <atomic>

#include "core/containers/TDynamicCollection.h"
#include "core/events/CMTEventProvider.h"
#include "core/log/IMessageLog.h"
#include "core/serialization/ISerializable.h"
#include "core/string/CCharString.h"
#include "core/threads/CCriticalSection.h"
#include "datamodel/objects/CParamInfo.h"
#include "plugin/midi/MIDICCSettingsCollections.h"
#include "plugin/paths/IAudioPluginDataPath.h"
#include "plugin/settings/IAudioPluginDefaultSettings.h"

namespace Orvel::Audio::Plugin {

class CAudioPluginDefaultSettings : public virtual Serialization::ISerializable,
                                    public virtual IAudioPluginDefaultSettings {
 public:
  using ParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;

  static constexpr int kVersion = 3;
  static constexpr double kFactoryRefreshRate = 50.0;

  // dataPath is not owned and must outlive the settings.
  explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath* dataPath);
  ~CAudioPluginDefaultSettings() override = default;

  // Takes copies of the parameter descriptions, sizes the settings to them and gives every
  // setting its factory default.
  void SetParamInfos(const ParamInfos& inputs, const ParamInfos& outputs);
  // Where Load reports a settings file it could not read; may be null (the default).
  void SetMessageLog(Core::IMessageLog* log) { mLog = log; }

  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

  // A file that exists but cannot be read leaves the factory defaults, reports a warning and is
  // kept as it is: Save does not overwrite it until a setter changes something.
  void Load() override;
  void Save() override;
  void SetSkinFile(const char* path) override;
  void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source) override;
  void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& source) override;
  // Rates that are NaN, infinite or not above 0 are ignored.
  void SetOutputRefreshRate(double rate) override;
  char* GetSkinFile() const override;
  void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const override;
  void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const override;
  double GetOutputRefreshRate() const override { return mOutputRefreshRate.load(std::memory_order_relaxed); }
  char* GetDefaultSkinFile() const override;
  void ResetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const override;
  void ResetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const override;
  // Notifies nothing.
  void SetDefaultOutputRefreshRate(double rate);
  double GetDefaultOutputRefreshRate() const override {
    return mDefaultOutputRefreshRate.load(std::memory_order_relaxed);
  }
  Core::IEventProvider& GetInputCCSettingsChangedEvent() override { return mInputCCEvent; }
  Core::IEventProvider& GetOutputCCSettingsChangedEvent() override { return mOutputCCEvent; }
  Core::IEventProvider& GetSettingsChangedEvent() override { return mSettingsEvent; }
  Core::IEventProvider& GetOutputRefreshRateChangedEvent() override { return mRefreshRateEvent; }

  static bool IsUsableRefreshRate(double rate);

 private:
  using ParamInfoCollection =
      CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo,
                                        Containers::IConstVector<DataModel::Objects::IConstParamInfo>>;

  static void CopyInfos(const ParamInfos& source, ParamInfoCollection& destination);
  void ResetToFactory();

  CMIDICCSettings mInputCCSettings;
  CMIDICCSettings mOutputCCSettings;
  Core::CCharString mSkinFile;
  const IAudioPluginDataPath* mDataPath;
  System::CMTEventProvider mInputCCEvent;
  System::CMTEventProvider mOutputCCEvent;
  System::CMTEventProvider mSettingsEvent;
  System::CMTEventProvider mRefreshRateEvent;
  ParamInfoCollection mInputInfos;
  ParamInfoCollection mOutputInfos;
  mutable System::CCriticalSection mInputLock;
  mutable System::CCriticalSection mOutputLock;
  mutable System::CCriticalSection mSkinLock;
  Core::CCharString mDataFolder;
  std::atomic<double> mOutputRefreshRate{kFactoryRefreshRate};
  std::atomic<double> mDefaultOutputRefreshRate{kFactoryRefreshRate};
  // Set while the file on disk could not be read and nothing has been changed since.
  std::atomic<bool> mKeepFile{false};
  Core::IMessageLog* mLog = nullptr;
};

}  // namespace Orvel::Audio::Plugin
