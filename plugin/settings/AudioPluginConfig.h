#pragma once
#include "plugin/paths/IPackageInfo.h"
#include "plugin/settings/IStaticSettings.h"

namespace Orvel::Audio::Plugin {

// The configuration of this plug-in library, built by the first call (with its package
// information, which may be null) and destroyed when the library is unloaded; later calls
// return the same object and ignore their argument.
IStaticSettings* GetAudioPluginConfig(const IPackageInfo* packageInfo);

}  // namespace Orvel::Audio::Plugin
