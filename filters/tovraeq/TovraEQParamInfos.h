#pragma once
#include "datamodel/objects/CParamInfo.h"

namespace PluginsFilters {

// Describes input parameter `index` of the mono equalizer (0 "Gain" to 12 "Analysis"): type, name, unit,
// range, default, owned text conversion; every one maps linearly. Indices out of range are left alone.
void SetupTovraEQParamInfo(int index, Orvel::DataModel::Objects::CParamInfo& info);

}  // namespace PluginsFilters
