#pragma once
// Where the plug-in's own files and the user's files are. Every text is owned by the object,
// never null ("" when unknown) and fixed for its lifetime.

namespace Orvel::Audio::Plugin {

class IAudioPluginDataPath {
 public:
  virtual const char* GetModelFilePath() const = 0;
  virtual const char* GetSharedModelFilePath() const = 0;
  virtual const char* GetGlobalModelFilePath() const = 0;
  virtual const char* GetManualFilePath() const = 0;
  virtual const char* GetAboutSkinFilePath() const = 0;
  virtual const char* GetFactoryPresetsFolder() const = 0;
  virtual const char* GetDefaultSkinFilePath() const = 0;
  virtual const char* GetLegalFolder() const = 0;
  virtual const char* GetGlobalSettingsFilePath() const = 0;
  virtual const char* GetPreferencesFolder() const = 0;
  virtual const char* GetUserDataFolder() const = 0;
  virtual const char* GetUserPresetsFolder() const = 0;
  virtual ~IAudioPluginDataPath() = default;
};

}  // namespace Orvel::Audio::Plugin
