/*
 * Checks how plug-in file paths are derived from the library's location, the package texts and the
 * user's configuration and documents folders. Expected strings are composed by hand and compared
 * with what the path functions return. Folder modes are read back from the file system, so the
 * tests also prove that the user folders were really created. Tests that create folders first
 * redirect the environment to a temporary tree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/files/CModuleInfo.h"
#include "plugin/paths/CAudioPluginDllFilePaths.h"
#include "plugin/paths/CPackageInfo.h"
#include "plugin/paths/PluginFolders.h"
#include "tests/engine-settings/TempUserFolders.h"

namespace {

using namespace Orvel::Audio::Plugin;

// Takes ownership of a new[] text and frees it on return. Null becomes "<null>", so a null result
// cannot pass for an empty text.
std::string Take(char* text) {
  std::unique_ptr<char[]> owned(text);
  return owned != nullptr ? std::string(owned.get()) : std::string("<null>");
}

// Returns the permission bits, or -1 when the path is missing or is not a folder. Expecting 0700
// therefore also proves that the folder exists.
int ModeOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return -1;
  return static_cast<int>(info.st_mode & 0777);
}

// The library these tests run in is the test program itself.
std::string LibraryName() {
  return Take(PathDetail::GetLibraryName(Orvel::System::CModuleInfo::LocateModule()->GetPath()));
}

TEST(PluginPaths, DataFolderLiesBesideTheLibrary) {
  // Only the last extension is dropped: "a.b.so" gives "a.b", while "Tovra.EQ" loses ".EQ" because
  // any final dot counts. A name without a dot stays whole.
  struct Case {
    const char* module;
    const char* name;
    const char* data;
  } cases[] = {
      {"/usr/lib/vst/TovraEQDual.so", "TovraEQDual", "/usr/lib/vst/TovraEQDual data"},
      {"/F/TovraEQDual", "TovraEQDual", "/F/TovraEQDual data"},
      {"/F/Tovra.EQ", "Tovra", "/F/Tovra data"},
      {"/F/a.b.so", "a.b", "/F/a.b data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    EXPECT_EQ(Take(PathDetail::GetLibraryName(c.module)), c.name);
    EXPECT_EQ(Take(PathDetail::GetDataFolderOf(c.module)), c.data);
  }
  // Beside the library's real file, whatever path it was loaded by.
  const std::string module = std::filesystem::canonical(Orvel::System::CModuleInfo::LocateModule()->GetPath());
  EXPECT_EQ(Take(GetPluginDataFolder()), Take(PathDetail::GetDataFolderOf(module.c_str())));
}

TEST(PluginPaths, UserFoldersFollowThePackageAndAreCreatedOwnerOnly) {
  // Both the name and the data folder depend on the running module and not on the package, so they
  // are computed once for all cases.
  const std::string name = LibraryName();
  const std::string data = Take(GetPluginDataFolder());
  struct Case {
    const char* label;
    bool hasPackage;
    const char* company;
    const char* product;
    const char* flavour;
    const char* prefsUnderConfig;  // "" stands for <company>/<library>
    // Null and empty differ: null expects the fallback folder named after the library, empty
    // expects no user folder at all.
    const char* userUnderDocs;     // empty: no user folder
  } cases[] = {
      {"Dual", true, "Corvane Audio", "Corvane's Tovra EQ 5", "Dual", "Corvane Audio/",
       "Corvane Audio/Corvane's Tovra EQ 5/Dual"},
      {"Stereo", true, "Corvane Audio", "Corvane's Tovra EQ 5", "Mono-Stereo", "Corvane Audio/",
       "Corvane Audio/Corvane's Tovra EQ 5/Mono-Stereo"},
      {"empty flavour", true, "Corvane Audio", "Corvane's Tovra EQ 5", "", "Corvane Audio/",
       "Corvane Audio/Corvane's Tovra EQ 5/"},
      {"empty company skips a level", true, "", "P", "F", "", "P/F"},
      {"empty product: no user folders", true, "C", "", "F", "C/", ""},
      {"no package information", false, nullptr, nullptr, nullptr, "Corvane Audio/", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Made anew for each case, so folders created by one case cannot satisfy the mode checks of
    // the next. It must stand before the paths object, which has to resolve its folders under the
    // temporary root.
    TempUserFolders folders;
    CPackageInfo package(c.company, c.product, c.flavour);
    CAudioPluginDllFilePaths paths(c.hasPackage ? &package : nullptr);

    EXPECT_EQ(std::string(paths.GetModelFilePath()), data + "/Model/model.model");
    EXPECT_EQ(std::string(paths.GetSharedModelFilePath()), data + "/Model/shared.model");
    EXPECT_EQ(std::string(paths.GetGlobalModelFilePath()), data + "/Model/global.model");
    EXPECT_EQ(std::string(paths.GetManualFilePath()), data + "/manual.pdf");
    EXPECT_EQ(std::string(paths.GetAboutSkinFilePath()), data + "/About/about.xml");
    EXPECT_EQ(std::string(paths.GetDefaultSkinFilePath()), data + "/Skins/default.xml");
    EXPECT_EQ(std::string(paths.GetFactoryPresetsFolder()), data + "/Presets");
    EXPECT_EQ(std::string(paths.GetLegalFolder()), data + "/Legal");

    // The prefix carries its own slash: "C/" gives config/C/<library>, and "" gives
    // config/<library> without a doubled separator.
    const std::string prefs = folders.config + "/" + c.prefsUnderConfig + name;
    EXPECT_EQ(std::string(paths.GetPreferencesFolder()), prefs);
    EXPECT_EQ(std::string(paths.GetGlobalSettingsFilePath()), prefs + "/global.pref");
    // The temporary tree holds only its root at first, so this mode shows that the configuration
    // folder itself was created, owner-only, on the way to the preferences folder.
    EXPECT_EQ(ModeOf(folders.config), 0700);
    EXPECT_EQ(ModeOf(prefs), 0700);

    std::string user = c.userUnderDocs == nullptr   ? folders.documents + "/Corvane Audio/" + name + "/"
                       : c.userUnderDocs[0] != '\0' ? folders.documents + "/" + c.userUnderDocs
                                                    : std::string();
    EXPECT_EQ(std::string(paths.GetUserDataFolder()), user);
    // Without a user folder the two folders below it must be empty as well, not relative names
    // such as "Presets", and there is nothing to stat.
    if (user.empty()) {
      EXPECT_STREQ(paths.GetUserPresetsFolder(), "");
      EXPECT_STREQ(paths.GetUserSkinsFolder(), "");
      continue;
    }
    // An empty flavour leaves a trailing slash on the user folder, so a second one must not be
    // added before "Presets".
    const std::string base = user.back() == '/' ? user : user + "/";
    EXPECT_EQ(std::string(paths.GetUserPresetsFolder()), base + "Presets");
    EXPECT_EQ(std::string(paths.GetUserSkinsFolder()), base + "Skins");
    // The documents folder is included because it too did not exist before: missing parents need
    // the same mode as the leaf.
    for (const std::string& folder : {user, base + "Presets", base + "Skins", folders.documents}) {
      SCOPED_TRACE(folder);
      EXPECT_EQ(ModeOf(folder), 0700);
    }
  }
}

TEST(PluginPaths, PackageInfoCopiesAllThreeTextsFromAnyPackage) {
  // Another implementation of the interface, whose texts live elsewhere.
  struct CFixed : IPackageInfo {
    const char* GetCompany() const override { return "Corvane Audio"; }
    const char* GetProduct() const override { return "Tovra EQ"; }
    const char* GetFlavour() const override { return ""; }
  } fixed;
  // Starts with three non-empty texts that differ from the source, so a field skipped by the copy
  // would show.
  CPackageInfo package("c", "p", "Dual");
  package.CopyFrom(fixed);
  EXPECT_STREQ(package.GetCompany(), "Corvane Audio");
  EXPECT_STREQ(package.GetProduct(), "Tovra EQ");
  EXPECT_STREQ(package.GetFlavour(), "") << "an empty text replaces a set one";
  const CPackageInfo other(nullptr, "Other", "Mono-Stereo");
  package.CopyFrom(other);
  // The null company of the source reads as an empty text after the copy and replaces the earlier
  // one.
  EXPECT_STREQ(package.GetCompany(), "");
  EXPECT_STREQ(package.GetFlavour(), "Mono-Stereo");
  package.CopyFrom(package);
  EXPECT_STREQ(package.GetProduct(), "Other") << "copied from itself, unchanged";
}

TEST(PluginPaths, MakeUserFolderJoinsAndCreatesEachLevel) {
  TempUserFolders folders;
  const std::string base = folders.root + "/base";
  EXPECT_EQ(Take(MakeUserFolder(base.c_str(), "mid", "leaf")), base + "/mid/leaf");
  EXPECT_EQ(ModeOf(base + "/mid/leaf"), 0700);
  // A null middle level is skipped together with its separator, giving base/other.
  EXPECT_EQ(Take(MakeUserFolder(base.c_str(), nullptr, "other")), base + "/other");
  // An empty leaf still brings its separator, so the result is "base/". This is the trailing slash
  // seen with an empty flavour above.
  EXPECT_EQ(Take(MakeUserFolder(base.c_str(), "", "")), base + "/");
  // Without a base there is no user folder, and nothing is created in the working folder.
  EXPECT_EQ(Take(MakeUserFolder("", "mid", "leaf")), "");
  // The result is an empty text and not null, which Take would turn into "<null>".
  EXPECT_EQ(Take(MakeUserFolder(nullptr, "mid", "leaf")), "");
}

}  // namespace
