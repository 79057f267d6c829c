/*
 * Holds the library's single configuration object in a function-local static, so racing first
 * calls still build it only once.
 */
#include "plugin/settings/AudioPluginConfig.h"

#include "plugin/paths/CAudioPluginDllFilePaths.h"
#include "plugin/settings/TAudioPluginConfig.h"

namespace Orvel::Audio::Plugin {

IStaticSettings* GetAudioPluginConfig(const IPackageInfo* packageInfo) {
  static TAudioPluginConfig<CAudioPluginDllFilePaths> config(packageInfo);
  return &config;
}

}  // namespace Orvel::Audio::Plugin
