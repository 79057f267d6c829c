#pragma once
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/CProcessInfo.h"

namespace PluginsFilters {

// Shared by every mono equalizer; built on first use, safely from any thread, and kept until unload.
const Orvel::Audio::DSP::CFilterProductInfo& TovraEQProductInfo();
// One input and one output.
const Orvel::Audio::DSP::CProcessInfo& TovraEQProcessInfo();

}  // namespace PluginsFilters
