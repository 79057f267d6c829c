/*
 * Stores each path as a text member and answers the path interface from those members. A derived
 * class writes them directly, as CAudioPluginDllFilePaths does in its constructor, and the getters
 * then only read. There is no lock, so filling must be finished before other threads read.
 */
#pragma once
#include "core/string/CCharString.h"
#include "plugin/paths/IAudioPluginDataPath.h"

namespace Orvel::Audio::Plugin {

// The paths as plain texts, all empty until a derived class fills them.
class CAudioPluginFilePathsBase : public virtual IAudioPluginDataPath {
 public:
  CAudioPluginFilePathsBase() = default;
  ~CAudioPluginFilePathsBase() override = default;

  // The getters hand out plain pointers, not copies the caller owns, so do not keep one beyond
  // this object's life or across a change of its member.
  const char* GetModelFilePath() const override { return mModelFile.GetText(); }
  const char* GetSharedModelFilePath() const override { return mSharedModelFile.GetText(); }
  const char* GetGlobalModelFilePath() const override { return mGlobalModelFile.GetText(); }
  const char* GetManualFilePath() const override { return mManualFile.GetText(); }
  const char* GetAboutSkinFilePath() const override { return mAboutSkinFile.GetText(); }
  const char* GetFactoryPresetsFolder() const override { return mFactoryPresetsFolder.GetText(); }
  const char* GetDefaultSkinFilePath() const override { return mDefaultSkinFile.GetText(); }
  const char* GetLegalFolder() const override { return mLegal.GetText(); }
  const char* GetGlobalSettingsFilePath() const override { return mGlobalSettingsFile.GetText(); }
  const char* GetPreferencesFolder() const override { return mPreferencesFolder.GetText(); }
  const char* GetUserDataFolder() const override { return mUserDataFolder.GetText(); }
  const char* GetUserPresetsFolder() const override { return mUserPresetsFolder.GetText(); }
  // Not part of the interface: only the editor's skin choice looks there.
  const char* GetUserSkinsFolder() const { return mUserSkinsFolder.GetText(); }

 protected:
  Core::CCharString mModelFile;
  Core::CCharString mSharedModelFile;
  Core::CCharString mGlobalModelFile;
  Core::CCharString mManualFile;
  Core::CCharString mAboutSkinFile;
  Core::CCharString mDefaultSkinFile;
  Core::CCharString mFactoryPresetsFolder;
  Core::CCharString mLegal;
  // Empty when the library's preferences folder is unknown, so test it before opening the file.
  Core::CCharString mGlobalSettingsFile;
  Core::CCharString mPreferencesFolder;
  // CAudioPluginDllFilePaths fills the three user folders together or leaves them all empty. Test
  // for an empty text before appending a name, or the result is a relative path.
  Core::CCharString mUserDataFolder;
  Core::CCharString mUserPresetsFolder;
  Core::CCharString mUserSkinsFolder;
};

}  // namespace Orvel::Audio::Plugin
