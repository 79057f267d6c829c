/*
 * Builds a complete effect from the linked build's own factory functions, with settings kept in
 * this process. MakeBuildPlug initialises the library once, points the shared settings at the two
 * preset folders, fills a plug-in definition and passes it to CreateVSTPlug together with a host
 * callback and an engine maker. The engine maker hands those same settings to each engine, so all
 * effects made here share one configuration and the folders must be set before the effect is
 * created.
 */
#include "tools/presetwriter/BuildPlug.h"

#include <cstring>

#include "plugin/engine/CAudioPluginInternals.h"
#include "plugin/init/LibraryInit.h"
#include "plugin/paths/CAudioPluginFilePathsBase.h"
#include "plugin/settings/CAudioPluginDefaultSettings.h"
#include "plugin/settings/IStaticSettings.h"
#include "pluginhost/HostedClasses.h"
#include "vst/abi/VstAbi.h"
#include "vst/entry/PluginDefinitionCallbacks.h"
#include "vst/plug/CreateVSTPlug.h"

namespace PresetWriter {

namespace {

using Orvel::Audio::Plugin::CAudioPluginDefaultSettings;
using Orvel::Audio::Plugin::IAudioPluginDataPath;

class CPresetPaths final : public Orvel::Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  void Set(const std::string& factoryFolder, const std::string& userFolder) {
    mFactoryPresetsFolder = factoryFolder.c_str();
    mUserPresetsFolder = userFolder.c_str();
  }
};

// Settings that read and write no file, so what a preset holds does not depend on who builds it.
class CPresetSettings final : public virtual Orvel::Audio::Plugin::IStaticSettings {
 public:
  CPresetSettings() : mSettings(&mPaths) {}
  void Init(const ParamInfos& inputs, const ParamInfos& outputs) override {
    // Only the first call passes its parameter descriptions on. Later calls change nothing, which
    // matters because several engines share this object.
    if (!mInitialised) mSettings.SetParamInfos(inputs, outputs);
    mInitialised = true;
  }
  CAudioPluginDefaultSettings* GetDefaultSettings() override { return &mSettings; }
  const IAudioPluginDataPath* GetDataPath() const override { return &mPaths; }
  CPresetPaths& Paths() { return mPaths; }

 private:
  // Declared before mSettings, which receives its address, so the paths are constructed first and
  // destroyed last.
  CPresetPaths mPaths;
  CAudioPluginDefaultSettings mSettings;
  bool mInitialised = false;
};

// One instance for the whole process, made on first use. A later MakeBuildPlug call replaces the
// folders in this same object.
CPresetSettings& Settings() {
  static CPresetSettings settings;
  return settings;
}

std::unique_ptr<OrvelExt::VSTPlugin::CVSTPlug::Engine> MakeEngine(
    const Orvel::Audio::Plugin::PluginDefinition& definition) {
  return std::make_unique<Orvel::Audio::Plugin::CAudioPluginInternals>(definition, &Settings());
}

// Answers the version query with 2400, which stands for VST 2.4, and every other request with 0.
intptr_t Host(Vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == Vst::audioMasterVersion ? 2400 : 0;
}

}  // namespace

std::unique_ptr<OrvelExt::VSTPlugin::CVSTPlug> MakeBuildPlug(const std::string& factoryFolder,
                                                             const std::string& userFolder) {
  namespace Build = OrvelExt::VSTPlugin;
  // The comma operator runs InstallHostedClasses first and keeps only InitializeLibrary's result.
  // Being static, this happens once, so after a failure every later call returns null as well.
  static const bool initialised =
      (Orvel::Audio::PluginHost::InstallHostedClasses(), Orvel::Audio::Plugin::InitializeLibrary());
  if (!initialised) return nullptr;
  Settings().Paths().Set(factoryFolder, userFolder);
  Orvel::Audio::Plugin::PluginDefinition definition;
  definition.filter = Build::CreatePluginFilter();
  definition.editor = Build::CreatePluginGUI();
  definition.productInfo = Build::GetPluginObjectInfo();
  definition.packageInfo = Build::GetPluginPackageInfo();
  definition.outputRefreshRate = Build::GetDefaultOutputRefreshRate();
  std::memcpy(definition.options, Build::GetPluginOptionFlags(), Build::kPluginOptionCount);
  definition.model = Build::CreatePluginModel();
  return std::unique_ptr<Build::CVSTPlug>(
      Build::CreateVSTPlug(&Host, Build::GetPluginUniqueID(), definition, &MakeEngine));
}

}  // namespace PresetWriter
