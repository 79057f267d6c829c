#pragma once
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "plugin/paths/IPackageInfo.h"

namespace Orvel::Audio::Plugin {

// The paths of a plug-in library: its data folder beside the library, the preferences folder
// (<config>/<company>/<library name>) and the user data folder (<documents>/<company>/<product>/
// <flavour> with "Presets" and "Skins"). The user's folders are created, owner-only, at once.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase {
 public:
  // packageInfo may be null.
  explicit CAudioPluginDllFilePaths(const IPackageInfo* packageInfo);
  ~CAudioPluginDllFilePaths() override = default;
};

}  // namespace Orvel::Audio::Plugin
