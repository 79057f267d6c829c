// The Dual build: two channels as left/right or mid/side, every band once per channel.
#include "filters/dual/CDualTovraEQ.h"
#include "vst/builds/common/BuildInfo.h"
#include "vst/entry/PluginDefinitionCallbacks.h"

namespace OrvelExt::VSTPlugin {

namespace {
const Orvel::Audio::DSP::CFilterProductInfo gProductInfo =
    MakeBuildProductInfo("Corvane's Tovra EQ 5(Dual)", "TQ Tovra EQ 5(Dual)");
const Orvel::Audio::Plugin::CPackageInfo gPackageInfo = MakeBuildPackageInfo("Dual");
}  // namespace

int32_t GetPluginUniqueID() {
  return MakeUniqueID("f4n5");
}

Orvel::Audio::DSP::IFilter* CreatePluginFilter() {
  return new PluginsFilters::CDualTovraEQ();
}

const Orvel::Audio::DSP::IConstFilterProductInfo* GetPluginObjectInfo() {
  return &gProductInfo;
}

const Orvel::Audio::Plugin::IPackageInfo* GetPluginPackageInfo() {
  return &gPackageInfo;
}

}  // namespace OrvelExt::VSTPlugin
