/*
 * Works out every path of the plug-in once, in the constructor, and creates the user's folders on
 * the way. Paths under the data folder are joined first, then the user folder is chosen from the
 * package information, and the preferences paths come last. User paths and the settings file stay
 * empty when their parent folder is unknown.
 */
#include "plugin/paths/CAudioPluginDllFilePaths.h"

#include <memory>

#include "core/files/CFilePath.h"
#include "core/files/FileSystem.h"
#include "plugin/paths/PluginFolders.h"

namespace Orvel::Audio::Plugin {

namespace {

using Text = std::unique_ptr<char[]>;

// The result is built in a local path and assigned at the end; second is left out when null, as
// for a file directly under base.
void Join(Core::CCharString& out, const char* base, const char* first, const char* second = nullptr) {
  System::CFilePath path(base);
  path.Append(first);
  if (second != nullptr) path.Append(second);
  out = path.GetText();
}

}  // namespace

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const IPackageInfo* packageInfo) {
  Text dataFolder(GetPluginDataFolder());
  const char* company = packageInfo != nullptr ? packageInfo->GetCompany() : kDefaultCompany;
  Text preferences(GetPluginPreferencesFolder(company));

  const char* data = dataFolder.get();
  Join(mModelFile, data, "Model", "model.model");
  Join(mSharedModelFile, data, "Model", "shared.model");
  Join(mGlobalModelFile, data, "Model", "global.model");
  Join(mManualFile, data, "manual.pdf");
  Join(mAboutSkinFile, data, "About", "about.xml");
  Join(mLegal, data, "Legal");
  Join(mDefaultSkinFile, data, "Skins", "default.xml");
  Join(mFactoryPresetsFolder, data, "Presets");

  Text userFolder;
  const char* subFolder = "";
  if (packageInfo != nullptr) {
    // An empty product leaves userFolder null, so no user folder is created and the three user
    // paths stay empty. GetProduct must not return null, since its first character is read.
    if (packageInfo->GetProduct()[0] != '\0') userFolder.reset(MakeDocumentsFolder(company, packageInfo->GetProduct()));
    subFolder = packageInfo->GetFlavour();
  } else {
    // Without package information the default company's documents folder is used and subFolder
    // stays empty.
    userFolder.reset(GetPluginDocumentsFolder(company));
  }
  if (userFolder != nullptr && userFolder[0] != '\0') {
    System::CFilePath user(userFolder.get());
    user.Append(subFolder);
    mUserDataFolder = user.GetText();
    // The parent is created before "Skins" and "Presets", which lie inside it.
    System::CreateFolder(mUserDataFolder.GetText());
    Join(mUserSkinsFolder, mUserDataFolder.GetText(), "Skins");
    System::CreateFolder(mUserSkinsFolder.GetText());
    Join(mUserPresetsFolder, mUserDataFolder.GetText(), "Presets");
    System::CreateFolder(mUserPresetsFolder.GetText());
  }

  // Without a preferences folder a bare "global.pref" would land in the host's working folder.
  if (preferences != nullptr && preferences[0] != '\0') Join(mGlobalSettingsFile, preferences.get(), "global.pref");
  mPreferencesFolder = preferences.get();
}

}  // namespace Orvel::Audio::Plugin
