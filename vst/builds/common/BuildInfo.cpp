#include "vst/builds/common/BuildInfo.h"

#include "vst/entry/PluginDefinitionCallbacks.h"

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

// No build has an editor object yet: the effect then announces no editor, and hosts never ask for one.
Orvel::Audio::Plugin::IPluginGUI* CreatePluginGUI() {
  return nullptr;
}

double GetDefaultOutputRefreshRate() {
  return 50.0;
}

const unsigned char* GetPluginOptionFlags() {
  return kOptions;
}

}  // namespace OrvelExt::VSTPlugin
