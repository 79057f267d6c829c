#pragma once
// Data paths of editor tests: one that names only the factory skin, and one over a whole data folder.
#include <string>

#include "plugin/paths/CAudioPluginFilePathsBase.h"

namespace OrvelTest {

class CDefaultSkinPath : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  explicit CDefaultSkinPath(const std::string& skin) { mDefaultSkinFile = Orvel::Core::CCharString(skin.c_str()); }
};

// The factory skin in "data/Skins", the about box's skin in "data/About", "data/Legal", "user" and "global.pref".
class CEditorDataPath : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  explicit CEditorDataPath(const std::string& root) {
    mLegal = Orvel::Core::CCharString((root + "/data/Legal").c_str());
    mDefaultSkinFile = Orvel::Core::CCharString((root + "/data/Skins/default.xml").c_str());
    mAboutSkinFile = Orvel::Core::CCharString((root + "/data/About/about.xml").c_str());
    mUserDataFolder = Orvel::Core::CCharString((root + "/user").c_str());
    mGlobalSettingsFile = Orvel::Core::CCharString((root + "/global.pref").c_str());
  }
};

}  // namespace OrvelTest
