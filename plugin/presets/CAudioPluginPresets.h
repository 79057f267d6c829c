#pragma once
// The presets of one plug-in instance: the factory list (files of the data folder or the filter's
// built-in presets), the user list rescanned from the user's folder, a folder tree over each, the
// current preset, the program name and the default preset. Everything is guarded by one recursive
// lock; the audio thread never takes it.
#include <memory>
#include <string>

#include "core/events/CMTEventProvider.h"
#include "core/string/CCharString.h"
#include "core/threads/CCriticalSection.h"
#include "plugin/presets/CXMLPresetFile.h"
#include "plugin/presets/IPresetsHost.h"
#include "plugin/presets/IPresetsManager.h"
#include "plugin/presets/PresetFolders.h"

namespace Orvel::Audio::DSP {
class ILegacyPresets;
}
namespace Orvel::Serialization {
class CXmlDataObject;
}

namespace Orvel::Audio::Plugin {

class CAudioPluginPresets : public virtual IPresetsManager {
 public:
  static constexpr const char* kDefaultPresetName = "Default";
  static constexpr const char* kDefaultPresetFile = "Default.preset";
  static constexpr const char* kPresetRoot = "Preset";

  explicit CAudioPluginPresets(IPresetsHost& host);
  ~CAudioPluginPresets() override;
  CAudioPluginPresets(const CAudioPluginPresets&) = delete;
  CAudioPluginPresets& operator=(const CAudioPluginPresets&) = delete;

  // Once, while the engine is built: the filter's built-in presets when it has any, otherwise the
  // preset files below factoryFolder. The legacy list must outlive this object.
  void InitFactoryPresets(const DSP::ILegacyPresets* legacy, const char* factoryFolder);
  // Where user presets live; RefreshPresets reads it.
  void SetUserPresetsFolder(const char* folder);

  Containers::IVector<IPreset>& GetFactoryPresets() override;
  Containers::IFolder<int>& GetFactoryPresetsTree() override;
  Containers::IVector<IPreset>& GetUserPresets() override { return mUserPresets; }
  Containers::IFolder<int>& GetUserPresetsTree() override;
  void RefreshPresets() override;
  char* GetProgramName() const override;
  void PreviousPreset() override { Step(-1); }
  void NextPreset() override { Step(+1); }
  Core::IEventProvider& GetProgramChangedEvent() override { return mProgramChanged; }
  bool SavePresetFile(const char* path) override;
  bool LoadPresetFile(const char* path) override;
  bool SaveDefaultPreset() override;
  bool LoadDefaultPreset() override;
  void DeleteDefaultPreset() override;
  std::string GetLastFileProblem() const override;

  // Stores index as the current preset, takes the program name from the lists and notifies.
  void SetCurrentPreset(int index);
  // Reads the preset document at path and only then selects index and applies the document.
  bool LoadPresetAt(int index, const char* path);

  // For the state reader and writer, which take the lock around them.
  System::CCriticalSection& GetPresetsLock() const { return mLock; }
  const char* GetProgramNameText() const { return mProgramName.GetText(); }
  void SetProgramName(const char* name);
  void NotifyProgramChanged() { mProgramChanged.Notify(); }

  IPresetsHost& GetHost() { return mHost; }
  const DSP::ILegacyPresets* GetLegacyPresets() const { return mLegacy; }

 private:
  friend struct CAudioPluginPresetsTestAccess;
  void Step(int delta);
  // A folder path joined with the default preset's file name; false when no folder is known.
  bool DefaultPresetPath(Core::CCharString& path) const;
  // Reads the document at path whole; false with the problem noted when it is no readable preset.
  bool ReadDocument(const char* path, Serialization::CXmlDataObject& document);
  void SetLastFileProblem(std::string problem);

  IPresetsHost& mHost;
  mutable System::CCriticalSection mLock;
  System::CMTEventProvider mProgramChanged;
  Core::CCharString mProgramName;
  int mCurrentPreset = -1;
  const DSP::ILegacyPresets* mLegacy = nullptr;
  std::unique_ptr<Containers::IVector<IPreset>> mFactoryPresets;
  CPresetFolder mFactoryTree;
  CXMLPresetFiles mUserPresets;
  CPresetFolder mUserTree;
  Core::CCharString mUserFolder;
  // The folder the lists were last read from and what that read saw of its folders.
  Core::CCharString mScannedUserFolder;
  CPresetFolderStamps mUserStamps;
  // How often RefreshPresets has read the user's folder (it reads it only when something there changed).
  int mUserScans = 0;
  // The preset named "Default", or null.
  IPreset* mDefaultPreset = nullptr;
  std::string mLastFileProblem;
};

}  // namespace Orvel::Audio::Plugin
