#pragma once
// What the three builds have in common: maker, version and the definition callbacks that agree.
#include "dsp/info/CFilterProductInfo.h"
#include "plugin/paths/CPackageInfo.h"

namespace OrvelExt::VSTPlugin {

// The product information of a build with these names; vendor, version, copyright and category shared.
Orvel::Audio::DSP::CFilterProductInfo MakeBuildProductInfo(const char* name, const char* shortName);
// The package information of a build of this flavour.
Orvel::Audio::Plugin::CPackageInfo MakeBuildPackageInfo(const char* flavour);

}  // namespace OrvelExt::VSTPlugin
