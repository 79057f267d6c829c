// The Stereo build: two channels through one set of parameters.
#include "filters/tovraeqstereo/CTovraEQStereo.h"
#include "vst/builds/common/BuildInfo.h"
#include "vst/entry/PluginDefinitionCallbacks.h"

namespace OrvelExt::VSTPlugin {

namespace {
// Built during static initialization from constexpr strings in BuildInfo.cpp, so the values passed
// on do not depend on which file initializes first.
const Orvel::Audio::DSP::CFilterProductInfo gProductInfo =
    MakeBuildProductInfo("Corvane's Tovra EQ 5(Stereo)", "TQ Tovra EQ 5(Stereo)");
// The same flavour as the Mono build passes, so both describe one package; the product names still
// differ.
const Orvel::Audio::Plugin::CPackageInfo gPackageInfo = MakeBuildPackageInfo("Mono-Stereo");
}  // namespace

int32_t GetPluginUniqueID() {
  return MakeUniqueID("4e5k");
}

Orvel::Audio::DSP::IFilter* CreatePluginFilter() {
  return new PluginsFilters::CTovraEQStereo();
}

const Orvel::Audio::DSP::IConstFilterProductInfo* GetPluginObjectInfo() {
  return &gProductInfo;
}

const Orvel::Audio::Plugin::IPackageInfo* GetPluginPackageInfo() {
  return &gPackageInfo;
}

}  // namespace OrvelExt::VSTPlugin
