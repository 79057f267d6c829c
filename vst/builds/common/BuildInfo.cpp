#include "vst/builds/common/BuildInfo.h"

#include "vst/entry/PluginDefinitionCallbacks.h"

#if ORVEL_BUILD_HAS_EDITOR
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/model/CAudioPluginModel.h"
#endif

namespace OrvelExt::VSTPlugin {

namespace {
constexpr const char kVendor[] = "Corvane Audio";
constexpr const char kVersion[] = "5.02";
constexpr const char kCopyright[] = "Copyright (c) Corvane Audio. All rights reserved.";
// Product category 3: reported to hosts as a mastering effect.
constexpr int kCategory = 3;
constexpr const char kPackageProduct[] = "Corvane's Tovra EQ 5";
// Every build sets the first three bytes; only kStateSavingOption acts.
constexpr unsigned char kOptions[kPluginOptionCount] = {1, 1, 1, 0, 0};
static_assert(kOptions[kStateSavingOption] != 0, "every build saves its state");
}  // namespace

Orvel::Audio::DSP::CFilterProductInfo MakeBuildProductInfo(const char* name, const char* shortName) {
  return Orvel::Audio::DSP::CFilterProductInfo(kVendor, name, kVersion, kCopyright, "", kCategory, shortName);
}

Orvel::Audio::Plugin::CPackageInfo MakeBuildPackageInfo(const char* flavour) {
  return Orvel::Audio::Plugin::CPackageInfo(kVendor, kPackageProduct, flavour);
}

// A build without the GUI libraries (a 32-bit one on a system without them) has neither: the effect then
// announces no editor, and hosts never ask for one.
Orvel::Audio::Plugin::IPluginGUI* CreatePluginGUI() {
#if ORVEL_BUILD_HAS_EDITOR
  return new Orvel::Audio::Plugin::CAudioPluginSkinGUI();
#else
  return nullptr;
#endif
}

Orvel::Audio::Plugin::IEngineModel* CreatePluginModel() {
#if ORVEL_BUILD_HAS_EDITOR
  return new Orvel::Audio::Plugin::CAudioPluginModel();
#else
  return nullptr;
#endif
}

double GetDefaultOutputRefreshRate() {
  return 50.0;
}

const unsigned char* GetPluginOptionFlags() {
  return kOptions;
}

}  // namespace OrvelExt::VSTPlugin
