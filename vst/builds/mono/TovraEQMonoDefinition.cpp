// The Mono build: one channel through the equalizer.
#include "filters/tovraeq/CTovraEQ.h"
#include "vst/builds/common/BuildInfo.h"
#include "vst/entry/PluginDefinitionCallbacks.h"

namespace OrvelExt::VSTPlugin {

namespace {
// The callbacks below hand out the addresses of these two objects, so they live at namespace scope
// rather than inside a function.
const Orvel::Audio::DSP::CFilterProductInfo gProductInfo =
    MakeBuildProductInfo("Corvane's Tovra EQ 5(Mono)", "TQ Tovra EQ 5(Mono)");
const Orvel::Audio::Plugin::CPackageInfo gPackageInfo = MakeBuildPackageInfo("Mono-Stereo");
}  // namespace

int32_t GetPluginUniqueID() {
  // Differs from the ids of the Dual and Stereo builds, which lets a host tell the three apart.
  return MakeUniqueID("2b63");
}

Orvel::Audio::DSP::IFilter* CreatePluginFilter() {
  return new PluginsFilters::CTovraEQ();
}

const Orvel::Audio::DSP::IConstFilterProductInfo* GetPluginObjectInfo() {
  return &gProductInfo;
}

const Orvel::Audio::Plugin::IPackageInfo* GetPluginPackageInfo() {
  return &gPackageInfo;
}

}  // namespace OrvelExt::VSTPlugin
