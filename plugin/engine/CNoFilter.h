#pragma once
// Stands for the filter while the engine has none (never given, or deleted at teardown): no
// inputs, no outputs, and every getter answers with an empty object.
#include "dsp/filter/CBaseCoreDSPFilter.h"

namespace Orvel::Audio::Plugin {

// The one shared instance; it never changes.
const DSP::IFilter& GetNoFilter();

}  // namespace Orvel::Audio::Plugin
